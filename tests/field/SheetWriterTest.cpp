// The data kit's sheet and palette files: the sizes the game's loaders require, and refusal of
// sheets or palettes of the wrong size, so that a fixture cannot quietly be malformed.
#include <gtest/gtest.h>

#include <vector>

#include "datakit/SheetWriter.h"
#include "field/Sheets.h"

namespace {

using datakit::Sheet;
using datakit::TaggedPalette;

// Compares each writer's length with the size its loader needs. A Sheet takes a row count, at 256
// bytes a row, and a palette adds four bytes an entry, so 80 entries give 320 bytes and 48 give
// 192.
TEST(SheetWriterTest, FilesHaveTheSizesTheLoadersRequire) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        size_t size;
    };
    const Case cases[] = {
        {"character", datakit::CharacterFile(Sheet(64), TaggedPalette(96, 1)), kCharacterFileSize},
        {"C_MAGIC", datakit::MagicFile(Sheet(1024), TaggedPalette(25, 1)), kMagicFileSize},
        {"C_MAGIC2", datakit::Magic2File(Sheet(1024)), kMagic2FileSize},
        {"C_STATBAF", datakit::StatusFile(Sheet(512), TaggedPalette(32, 1)), kStatusFileSize},
        {"C_STATnn", datakit::StatFile(Sheet(96), TaggedPalette(15, 1)), kStatFileSize},
        {"sheet half", datakit::SheetHalfFile(Sheet(512)), kSheetHalfFileSize},
        {"map palette", datakit::PaletteFile(TaggedPalette(80, 1)), 320},
        {"object palette", datakit::PaletteFile(TaggedPalette(48, 1)), 192},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bytes.size(), c.size) << c.file;

    // The palette follows the pixels, four bytes an entry.
    std::vector<uint8_t> stat = datakit::StatFile(Sheet(96, 20), TaggedPalette(15, 7));
    EXPECT_EQ(stat[kStatSheetBytes - 1], 20);
    // Entry 14 is the last of fifteen and starts 56 bytes into the palette. Its red holds the tag
    // 7 and its green its own index, so a shifted or reordered palette fails here.
    EXPECT_EQ(stat[kStatSheetBytes + 4 * 14 + 0], 7);
    EXPECT_EQ(stat[kStatSheetBytes + 4 * 14 + 1], 14);
    EXPECT_EQ(stat[kStatSheetBytes + 4 * 14 + 3], 0);
}

// Each call gets one size wrong and keeps any other argument right, such as 63 rows where 64 are
// needed. The refusal is an empty vector.
TEST(SheetWriterTest, WrongSizedSheetsOrPalettesGiveNoFile) {
    EXPECT_TRUE(datakit::CharacterFile(Sheet(63), TaggedPalette(96, 1)).empty());
    EXPECT_TRUE(datakit::CharacterFile(Sheet(64), TaggedPalette(16, 1)).empty());
    EXPECT_TRUE(datakit::MagicFile(Sheet(512), TaggedPalette(25, 1)).empty());
    EXPECT_TRUE(datakit::StatusFile(Sheet(512), TaggedPalette(16, 1)).empty());
    EXPECT_TRUE(datakit::StatFile(Sheet(64), TaggedPalette(15, 1)).empty());
    EXPECT_TRUE(datakit::SheetHalfFile(Sheet(1024)).empty());
}

TEST(SheetWriterTest, CodedCellsDecodeToTheirNumbers) {
    for (datakit::CellCoding coding : {datakit::CellCoding{16, 16, 16, 80},
                                       datakit::CellCoding{32, 48, 16, 16},
                                       datakit::CellCoding{16, 16, 208, 25}}) {
        Sheet sheet(1024);
        datakit::FillCoded(sheet, coding, 0, 1024);
        int perRow = 256 / coding.cellWidth;
        // Picks both ends of the first row, the start of the second, one inside and the last. With
        // 32 x 48 cells there are 8 a row and 21 whole rows in 1024, so the last is 167.
        for (int cell : {0, 1, perRow - 1, perRow, 5 * perRow + 3, (1024 / coding.cellHeight) * perRow - 1}) {
            int x = (cell % perRow) * coding.cellWidth, y = (cell / perRow) * coding.cellHeight;
            EXPECT_EQ(datakit::DecodeCell(&sheet.At(x, y), coding), cell);
            // The far corner of a coded cell is transparent, so the installer tests can check
            // transparency on the same sheet.
            EXPECT_EQ(sheet.At(x + coding.cellWidth - 1, y + coding.cellHeight - 1), 248);
        }
    }
    // Transparent or foreign colours are no code.
    uint8_t foreign[3] = {248, 16, 16};
    EXPECT_EQ(datakit::DecodeCell(foreign, {}), -1);
}

}  // namespace
