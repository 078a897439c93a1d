// The sheet installers and loaders: where each sheet's pixels land, which colours they are moved
// to, which palette entries they bring, and what a missing or malformed member leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/Log.h"
#include "engine/Palette.h"
#include "datakit/SheetWriter.h"
#include "field/AreaParams.h"
#include "field/SheetFixtures.h"
#include "field/Sheets.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"

namespace {

using datakit::ArchiveMember;
using datakit::CellCoding;
using datakit::Sheet;
using fieldtest::SheetTest;

// A sheet whose column x holds stored colour x in every row, so that any pixel of an installed
// sheet shows what its column's colour was moved to.
Sheet ColumnSheet(int rows) {
    Sheet sheet(rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < 256; ++x) sheet.At(x, y) = static_cast<uint8_t>(x);
    }
    return sheet;
}

// Compares red, green and blue only; a difference in any other part of an entry does not count.
bool SameColour(const PaletteEntry& a, const PaletteEntry& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class SheetsTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // With the master palette black, an entry that no loader wrote still has r == 0. The tests
        // rely on this when they look at the entries just outside a loaded range.
        for (PaletteEntry& entry : MasterPalette) entry = PaletteEntry{};
    }

    // Puts the members into TOWNDAT.BIN and makes it the current archive.
    void UseTownArchive(const std::vector<ArchiveMember>& members) {
        WriteArchive("TOWNDAT.BIN", members);
        // Cleared before the archive is opened, because a test may call this twice with different
        // members under the same file name. A failed ASSERT here leaves this helper, not the
        // calling test.
        TownArchiveCurrent = 0;
        ASSERT_TRUE(OpenTownArchive());
    }

    uint8_t* Field(FieldBlock which) { return BlockAs<uint8_t>(which); }

    // Expects `count` master entries from `first` to hold the palette's entries from `from`.
    static void ExpectMaster(int first, int count, const std::vector<PaletteEntry>& palette,
                             size_t from) {
        // For example, first 233, count 7 and from 25 compare master entries 233..239 with palette
        // entries 25..31.
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(SameColour(MasterPalette[first + i], palette[from + i]))
                << "master entry " << first + i;
        }
    }
};

// ---- colour moves

struct MoveCase {
    uint8_t stored;
    uint8_t installed;
};

TEST_F(SheetsTest, EachInstallerMovesItsColoursIntoItsRange) {
    // One 512-row sheet serves the tile, object and status installers in turn, so the test depends
    // on an installer leaving its source pixels unchanged.
    Sheet half = ColumnSheet(512);
    Sheet magic = ColumnSheet(1024);
    Sheet stat = ColumnSheet(96);
    Sheet character = ColumnSheet(64);
    ASSERT_TRUE(InstallTileSheet(half.pixels.data(), 0));
    ASSERT_TRUE(InstallObjectSheet(half.pixels.data(), 1));
    ASSERT_TRUE(InstallMagicSheetLow(magic.pixels.data()));
    ASSERT_TRUE(InstallStatusSheet(half.pixels.data()));
    ASSERT_TRUE(InstallStatSheet(stat.pixels.data()));
    ASSERT_TRUE(InstallCharacterSheet(character.pixels.data(), 3));

    struct Table {
        const char* sheet;
        // Because file column x holds colour x, row[c] is what stored colour c became.
        const uint8_t* row;  // a block row holding file columns 0..255 at x 0..255
        std::vector<MoveCase> cases;
    };
    const uint8_t* panel = SharedBlock(PanelSheetBlock);
    // The moves the cases pin, by the ends of each range: tiles add 112 to 0..127 and take 16 from
    // 128..239; the foreground copy keeps 128..239 alone and makes the rest transparent (248).
    // Objects add 64 to 16..63. Magic adds 192 to 0..127 modulo 256, so 127 gives 319 - 256 = 63.
    // Status adds 224 to 16..30 but sends 31 and 255 to 238. Stat takes 15 from 16..31, and a
    // character slot adds 16 times its number, 48 for slot 3.
    const Table tables[] = {
        {"tile", Field(FieldBlock::TileSheet) + 5 * 256,
         {{0, 112}, {20, 132}, {127, 239}, {128, 112}, {150, 134}, {239, 223}, {240, 240},
          {248, 248}, {255, 255}}},
        {"foreground", Field(FieldBlock::ForegroundSheet) + 5 * 256,
         {{0, 248}, {20, 248}, {127, 248}, {128, 112}, {150, 134}, {239, 223}, {240, 248},
          {255, 248}}},
        {"object", Field(FieldBlock::ObjectSheet) + (512 + 5) * 256,
         {{15, 15}, {16, 80}, {63, 127}, {64, 64}, {248, 248}}},
        {"magic", Field(FieldBlock::MagicSheet) + 700 * 256,
         {{0, 192}, {16, 208}, {40, 232}, {127, 63}, {128, 128}, {224, 224}, {232, 232},
          {248, 248}}},
        // Piece 34,816 is a whole 256-wide row of the file sheet.
        {"status", panel + 34816,
         {{15, 15}, {16, 240}, {30, 254}, {31, 238}, {32, 32}, {248, 248}, {255, 238}}},
        {"stat", SharedBlock(FontSheetBlock) + 95 * 256,
         {{15, 15}, {16, 1}, {31, 16}, {32, 32}, {248, 248}}},
        {"character slot 3", Field(FieldBlock::CharacterSheets) + (48 * 3 + 10) * 256,
         {{15, 15}, {16, 64}, {31, 79}, {32, 32}, {248, 248}}},
    };
    for (const Table& table : tables) {
        for (const MoveCase& c : table.cases) {
            // The colour is cast to int because a uint8_t would print as a character.
            EXPECT_EQ(table.row[c.stored], c.installed) << table.sheet << " colour " << int(c.stored);
        }
    }
}

// ---- where the pixels land

TEST_F(SheetsTest, TileSheetHalvesLandWhereTheirTileNumbersSay) {
    // Ordinary pixels in 16..95; tile 88 of the second half (tile 600) carries foreground pixels.
    CellCoding coding{16, 16, 16, 80};
    // Both halves carry the same codes, so a tile in the second half decodes to its number less
    // 512.
    Sheet first(512), second(512);
    datakit::FillCoded(first, coding, 0, 512);
    datakit::FillCoded(second, coding, 0, 512);
    // Tile 88 is column 8 of tile row 5, so the box starts at (132, 84). Starting four pixels into
    // the cell spares the code pixels in its top-left corner.
    second.FillRect((88 % 16) * 16 + 4, (88 / 16) * 16 + 4, 8, 8, 150);
    ASSERT_TRUE(InstallTileSheet(first.pixels.data(), 0));
    ASSERT_TRUE(InstallTileSheet(second.pixels.data(), 1));

    const uint8_t* tiles = Field(FieldBlock::TileSheet);
    const uint8_t* front = Field(FieldBlock::ForegroundSheet);
    CellCoding moved{16, 16, 128, 80};
    for (int tile : {0, 37, 511, 512, 600, 1023}) {
        // Byte offset of a tile's top-left pixel in a sheet 16 tiles wide: tile 600 is tile row
        // 37, column 8, hence pixel row 592 and column 128.
        size_t at = static_cast<size_t>((tile / 16) * 16) * 256 + (tile % 16) * 16;
        EXPECT_EQ(datakit::DecodeCell(tiles + at, moved), tile % 512) << "tile " << tile;
        // The code colours are ordinary ones, so the foreground sheet is transparent there even in
        // tile 600, which has foreground pixels elsewhere.
        EXPECT_EQ(front[at], 248) << "tile " << tile;
        EXPECT_EQ(tiles[at + 15 * 256 + 15], 248) << "transparent stays transparent";
    }
    size_t marked = static_cast<size_t>((600 / 16) * 16 + 4) * 256 + (600 % 16) * 16 + 4;
    // Colour 150 is a foreground colour and becomes 134 in both sheets; the pixel just left of the
    // box is transparent in the foreground sheet.
    EXPECT_EQ(tiles[marked], 134);
    EXPECT_EQ(front[marked], 134);
    EXPECT_EQ(front[marked - 1], 248);
}

TEST_F(SheetsTest, ObjectAndMagicHalvesLandInTheirRows) {
    CellCoding objectCoding{16, 16, 16, 48};
    Sheet objects(512);
    datakit::FillCoded(objects, objectCoding, 0, 512);
    ASSERT_TRUE(InstallObjectSheet(objects.pixels.data(), 1));
    const uint8_t* objectSheet = Field(FieldBlock::ObjectSheet);
    // Only half 1 was installed, and it starts at row 512, so row 0 must still hold the block's
    // zeros.
    EXPECT_EQ(objectSheet[0], 0) << "the first half is untouched";
    EXPECT_EQ(datakit::DecodeCell(objectSheet + 512 * 256 + 16 * 3, {16, 16, 80, 48}), 3);

    CellCoding magicCoding{16, 16, 16, 25};
    Sheet low(1024), high(1024);
    datakit::FillCoded(low, magicCoding, 0, 1024);
    datakit::FillCoded(high, magicCoding, 0, 1024);
    // This overwrites a code pixel of the high half's cell 0, which is why cell 17 is decoded
    // below to show where that half landed.
    high.At(0, 0) = 224;  // a tint code stays a tint code
    ASSERT_TRUE(InstallMagicSheetLow(low.pixels.data()));
    ASSERT_TRUE(InstallMagicSheetHigh(high.pixels.data()));
    const uint8_t* magic = Field(FieldBlock::MagicSheet);
    CellCoding moved{16, 16, 208, 25};
    EXPECT_EQ(datakit::DecodeCell(magic + 16 * 256 * 63 + 16 * 15, moved), 63 * 16 + 15);
    EXPECT_EQ(magic[1024 * 256], 224);
    EXPECT_EQ(datakit::DecodeCell(magic + (1024 + 16) * 256 + 16, moved), 17);
}

TEST_F(SheetsTest, StatusSheetIsRepackedIntoThePanelPieces) {
    // The pieces at the offsets the panel's users address, as the file sheet's rectangles.
    struct Piece {
        uint32_t offset;
        int sourceX, firstRow, rows, width;
    };
    // Each piece starts where the one before it ends, offset + rows * width, so the last ends at
    // 96,256. Inside a piece the row stride is its own width, not the file sheet's 256.
    const Piece pieces[] = {
        {0, 0, 0, 128, 128},      {16384, 128, 0, 128, 128}, {32768, 0, 128, 16, 128},
        {34816, 0, 144, 16, 256}, {38912, 0, 160, 16, 256},  {43008, 0, 176, 64, 256},
        {59392, 0, 240, 16, 256}, {63488, 128, 128, 16, 128}, {65536, 0, 256, 64, 128},
        {73728, 128, 256, 128, 128}, {90112, 0, 320, 16, 128}, {92160, 0, 384, 16, 256},
    };
    // A sheet whose pixels name their file position: cells of 16 x 16 numbered across the sheet.
    CellCoding coding{16, 16, 16, 16};
    Sheet sheet(512);
    datakit::FillCoded(sheet, coding, 0, 512);
    ASSERT_TRUE(InstallStatusSheet(sheet.pixels.data()));
    const uint8_t* panel = SharedBlock(PanelSheetBlock);
    CellCoding moved{16, 16, 240, 16};
    for (const Piece& piece : pieces) {
        for (int row = 0; row < piece.rows; row += 16) {
            for (int x = 0; x < piece.width; x += 16) {
                const uint8_t* cell = panel + piece.offset + row * piece.width + x;
                // The cell number is worked out from the file position. In the piece at 16384, row
                // 32 and x 16 come from file row 32 and column 144: 2 * 16 + 9 = 41.
                int fileCell = ((piece.firstRow + row) / 16) * 16 + (piece.sourceX + x) / 16;
                // Digits of 15 were stored as 31 and turned into 238 on the way.
                uint8_t digits[3];
                // The other digits moved from 16..30 to 240..254, so digit 15 has to read as 255
                // for the decoder's run of sixteen colours from 240.
                for (int i = 0; i < 3; ++i) digits[i] = cell[i] == 238 ? 255 : cell[i];
                EXPECT_EQ(datakit::DecodeCell(digits, moved), fileCell)
                    << "piece " << piece.offset << " at " << x << "," << row;
            }
        }
    }
}

// StatusSheetFromPanel has to undo the repacking that InstallStatusSheet does: a pixel set at a
// panel address must come back at that address, with its colour raised by 224.
TEST_F(SheetsTest, StatusSheetAuthoredInPanelLayoutComesBackWhereItWasDrawn) {
    datakit::PanelImage image;
    image.Set(92160, 16 * 3 + 5, 7, 20);  // picture 0xE003
    // Addressed with a stride of 128, row 163 and column 34 are byte 20,898. That lies past the
    // first piece's 16,384 bytes, so this pixel also checks that the first two pieces join into
    // one picture.
    image.SetFlat(128, 32 * 1 + 2, 5 * 32 + 3, 21);  // cursor shape 1
    image.Set(43008, 255, 63, 22);  // the last border tile
    Sheet sheet = datakit::StatusSheetFromPanel(image);
    ASSERT_TRUE(InstallStatusSheet(sheet.pixels.data()));
    const uint8_t* panel = SharedBlock(PanelSheetBlock);
    EXPECT_EQ(panel[92160 + 7 * 256 + 53], 244);
    EXPECT_EQ(panel[(5 * 32 + 3) * 128 + 34], 245);
    EXPECT_EQ(panel[43008 + 63 * 256 + 255], 246);
    // A panel pixel that was never set comes back transparent, not as colour 0.
    EXPECT_EQ(panel[92160], 248);
}

// ---- loaders, palettes and names

std::vector<PaletteEntry> VariantPalettes() {
    // Variant v of the character file: tag 100 + v.
    std::vector<PaletteEntry> entries;
    // Six variants of 16 entries make the 96 that a character file needs.
    for (int v = 0; v < 6; ++v) {
        std::vector<PaletteEntry> variant = datakit::TaggedPalette(16, static_cast<uint8_t>(100 + v));
        entries.insert(entries.end(), variant.begin(), variant.end());
    }
    return entries;
}

ArchiveMember CharacterMember(const std::string& name, uint8_t firstColour = 16) {
    Sheet sprites(64);
    datakit::FillCoded(sprites, {32, 48, firstColour, 16}, 0, 48);
    // Cells are numbered from the top of the sheet, not from the starting row, so the 16 x 16
    // pieces in rows 48..63 are cells 48 to 63.
    datakit::FillCoded(sprites, {16, 16, firstColour, 16}, 48, 16);
    return {name, datakit::CharacterFile(sprites, VariantPalettes())};
}

TEST_F(SheetsTest, CharacterSpritesGoToTheirSlotWithTheVariantOfTheMembersStatus) {
    UseTownArchive({CharacterMember("C_PLAY12.DAT")});
    // Set before the load, which picks the palette variant from this status. The load gets slot 2
    // but member 1, so mixing up the two indexes shows.
    Saved.party[1].status = kStatusCursed;
    ASSERT_EQ(LoadCharacterSprites("C_PLAY12.DAT", 2, 1), 1);

    const uint8_t* block = Field(FieldBlock::CharacterSheets);
    CellCoding poses{32, 48, 48, 16};  // slot 2 moves 16..31 to 48..63
    for (int pose = 0; pose < 8; ++pose) {
        // Slot 2's poses start at row 96, since a slot takes 48 rows.
        EXPECT_EQ(datakit::DecodeCell(block + 96 * 256 + 32 * pose, poses), pose) << pose;
    }
    // The sword pieces (file cells 48 and 49 of 16 x 16) at columns 64..95 of rows 192..207.
    EXPECT_EQ(datakit::DecodeCell(block + 192 * 256 + 64, {16, 16, 48, 16}), 48);
    // The pieces of all slots share rows 192..207, at 32 columns a slot: slot 2 has 64..95 and
    // slot 3 begins at 96.
    EXPECT_EQ(datakit::DecodeCell(block + 192 * 256 + 80, {16, 16, 48, 16}), 49);
    EXPECT_EQ(block[192 * 256 + 96], 0) << "slot 3's pieces untouched";
    EXPECT_EQ(block[48 * 256], 0) << "slot 1 untouched";

    std::vector<PaletteEntry> variants = VariantPalettes();
    for (int v = 0; v < 6; ++v) {
        for (int i = 0; i < 16; ++i) {
            // All six variants are kept for the slot, not just the one shown.
            ASSERT_TRUE(SameColour(StatusPaletteVariants[2][v][i], variants[v * 16 + i]));
        }
    }
    // Slot 2 owns master entries 48..63. The entries on either side, 47 and 64, must stay black.
    ExpectMaster(48, 16, variants, kVariantCursed * 16);
    EXPECT_EQ(MasterPalette[47].r, 0);
    EXPECT_EQ(MasterPalette[64].r, 0);
    // The shown status is filed under the party member, not under the slot.
    EXPECT_EQ(PartyStatusShown[1], kStatusCursed);
}

TEST_F(SheetsTest, CharacterFileNamesFollowThePortrait) {
    struct Case {
        uint32_t portrait;
        const char* name;
    };
    // The first digit is the portrait divided by 6 and the second is the remainder: 8 gives 1 and
    // 2, 47 gives 7 and 5. Portrait 59 is the last whose first part is a single digit.
    const Case cases[] = {{0, "C_PLAY00.DAT"}, {3, "C_PLAY03.DAT"}, {5, "C_PLAY05.DAT"},
                          {6, "C_PLAY10.DAT"}, {8, "C_PLAY12.DAT"}, {47, "C_PLAY75.DAT"},
                          {59, "C_PLAY95.DAT"}};
    for (const Case& c : cases) {
        char name[kSheetNameSize] = {};
        ASSERT_TRUE(CharacterFileName(c.portrait, name)) << c.portrait;
        EXPECT_STREQ(name, c.name) << c.portrait;
    }
    char name[kSheetNameSize] = "unchanged";
    EXPECT_FALSE(CharacterFileName(60, name)) << "C_PLAY100.DAT does not fit a member name";
    EXPECT_FALSE(CharacterFileName(0xFFFFFFFF, name));
    // A refused portrait leaves the caller's buffer as it was.
    EXPECT_STREQ(name, "unchanged");
}

TEST_F(SheetsTest, MagicGraphicsBringTheirPaletteToEntry208) {
    Sheet low(1024), high(1024);
    datakit::FillCoded(low, {16, 16, 16, 25}, 0, 1024);
    datakit::FillCoded(high, {16, 16, 16, 25}, 0, 1024);
    std::vector<PaletteEntry> palette = datakit::TaggedPalette(25, 7);
    UseTownArchive({{"C_MAGIC.DAT", datakit::MagicFile(low, palette)},
                    {"C_MAGIC2.DAT", datakit::Magic2File(high)}});
    ASSERT_EQ(LoadMagicGraphics(), 1);
    ExpectMaster(208, 25, palette, 0);
    // The 25 entries fill 208..232. Entry 233 is where the status palette begins, so an overrun
    // would damage that one.
    EXPECT_EQ(MasterPalette[207].r, 0);
    EXPECT_EQ(MasterPalette[233].r, 0);
    // This is row 2032, column 240: the last cell of the high half, 63 * 16 + 15 = 1023.
    EXPECT_EQ(datakit::DecodeCell(Field(FieldBlock::MagicSheet) + 2047 * 256 - 15 * 256 + 240,
                                  {16, 16, 208, 25}),
              1023);
}

TEST_F(SheetsTest, StatusGraphicsPutEntries0To15At240And25To31At233) {
    Sheet sheet(512);
    std::vector<PaletteEntry> palette = datakit::TaggedPalette(32, 9);
    UseTownArchive({{"C_STATBAF.DAT", datakit::StatusFile(sheet, palette)}});
    ASSERT_EQ(LoadStatusGraphics(), 1);
    ExpectMaster(240, 16, palette, 0);
    ExpectMaster(233, 7, palette, 25);
    // Entry 232 is also the last of the magic palette, which a status load must not disturb.
    EXPECT_EQ(MasterPalette[232].r, 0) << "entries 16..24 are not used";
}

TEST_F(SheetsTest, StatGraphicsAreReadOnlyWhenTheirNameChanges) {
    Sheet frames(96);
    datakit::FillCoded(frames, {16, 16, 16, 16}, 0, 96);
    std::vector<PaletteEntry> first = datakit::TaggedPalette(15, 1);
    std::vector<PaletteEntry> third = datakit::TaggedPalette(15, 3);
    UseTownArchive({{"C_STAT00.DAT", datakit::StatFile(frames, first)},
                    {"C_STAT03.DAT", datakit::StatFile(frames, third)}});
    ASSERT_EQ(LoadStatGraphics(0), 1);
    ExpectMaster(1, 15, first, 0);
    EXPECT_EQ(MasterPalette[0].r, 0);
    EXPECT_EQ(MasterPalette[16].r, 0);
    // Row 80 and column 240 hold the last of the sheet's 96 cells.
    EXPECT_EQ(datakit::DecodeCell(SharedBlock(FontSheetBlock) + 80 * 256 + 240, {16, 16, 1, 16}),
              95);

    int opens = platform::headless::OpenCount("TOWNDAT.BIN");
    ASSERT_EQ(LoadStatGraphics(0), 1);
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT.BIN"), opens) << "the same set is not read again";
    ASSERT_EQ(LoadStatGraphics(3), 1);
    ExpectMaster(1, 15, third, 0);
    ForgetStatGraphics();
    // Counted afresh, because loading set 3 opened the archive since the last count. The check
    // below asks only for more opens, not for an exact number.
    opens = platform::headless::OpenCount("TOWNDAT.BIN");
    ASSERT_EQ(LoadStatGraphics(3), 1);
    EXPECT_GT(platform::headless::OpenCount("TOWNDAT.BIN"), opens) << "read again after a reset";
}

// ---- failures

TEST_F(SheetsTest, MissingOrMisfitMembersLeaveTargetsAndNamesAlone) {
    Sheet sheet(512);
    std::vector<uint8_t> longStatus = datakit::StatusFile(sheet, datakit::TaggedPalette(32, 9));
    longStatus.push_back(0);
    std::vector<uint8_t> shortStat(kStatFileSize - 1, 16);
    ArchiveMember shortCharacter = CharacterMember("C_PLAY01.DAT");
    shortCharacter.data.resize(kCharacterFileSize - 4);
    UseTownArchive({{"C_STATBAF.DAT", longStatus},
                    {"C_STAT01.DAT", shortStat},
                    shortCharacter,
                    {"C_MAGIC.DAT", datakit::MagicFile(Sheet(1024), datakit::TaggedPalette(25, 7))}});

    EXPECT_EQ(LoadStatusGraphics(), 0);
    EXPECT_EQ(LoadStatGraphics(1), 0);
    EXPECT_EQ(LoadCharacterSprites("C_PLAY01.DAT", 0, 0), 0);
    EXPECT_EQ(LoadCharacterSprites("C_PLAY02.DAT", 0, 0), 0);
    // Static so that the log sink's lambda can append to it without a capture, and cleared because
    // it would keep its text if the test ran again in the same process.
    static std::string logged;
    logged.clear();
    SetLogSink([](LogChannel, const std::string& line) { logged += line + "\n"; });
    // The first magic member is present and well formed, so the missing second one alone makes the
    // load fail. What the magic sheet holds afterwards is not pinned here.
    EXPECT_EQ(LoadMagicGraphics(), 0) << "C_MAGIC2.DAT is missing";
    SetLogSink(nullptr);
    EXPECT_NE(logged.find("C_MAGIC2.DAT"), std::string::npos) << "and the log says so";

    EXPECT_EQ(SharedBlock(PanelSheetBlock)[34816], 0);
    EXPECT_EQ(SharedBlock(FontSheetBlock)[0], 0);
    EXPECT_EQ(Field(FieldBlock::CharacterSheets)[0], 0);
    // Entries 240, 1 and 16 are the first that the status, stat and slot 0 character palettes
    // would have filled.
    EXPECT_EQ(MasterPalette[240].r, 0);
    EXPECT_EQ(MasterPalette[1].r, 0);
    EXPECT_EQ(MasterPalette[16].r, 0);
    // The set that failed is tried again next time.
    UseTownArchive({{"C_STAT01.DAT", datakit::StatFile(Sheet(96), datakit::TaggedPalette(15, 2))}});
    // If the failed load had recorded its name, this call would count as a repeat and skip the
    // read.
    EXPECT_EQ(LoadStatGraphics(1), 1);
}

TEST_F(SheetsTest, SlotsAndHalvesPastTheirBlocksAreRefused) {
    UseTownArchive({CharacterMember("C_PLAY00.DAT")});
    Sheet pixels(512, 20);
    int opens = platform::headless::OpenCount("TOWNDAT.BIN");
    // Slots and members both run from 0 to 3. The index is refused before the archive is opened,
    // as the open count shows.
    EXPECT_EQ(LoadCharacterSprites("C_PLAY00.DAT", 4, 0), 0);
    EXPECT_EQ(LoadCharacterSprites("C_PLAY00.DAT", -1, 0), 0);
    EXPECT_EQ(LoadCharacterSprites("C_PLAY00.DAT", 0, 4), 0);
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT.BIN"), opens) << "nothing read";
    EXPECT_FALSE(InstallCharacterSheet(pixels.pixels.data(), 4));
    EXPECT_FALSE(InstallTileSheet(pixels.pixels.data(), 2));
    EXPECT_FALSE(InstallTileSheet(pixels.pixels.data(), -1));
    EXPECT_FALSE(InstallObjectSheet(pixels.pixels.data(), 2));
    // The set number has two digits in the member name, so 99 is the highest that fits.
    EXPECT_EQ(LoadStatGraphics(100), 0);
    EXPECT_EQ(LoadStatGraphics(-1), 0);
    // A field map or panel block too small for its sheet is left alone.
    Map().Block(FieldBlock::TileSheet)->Allocate(kSheetHalfBytes);
    // The block now holds one half sheet, so half 1 would start exactly at its end.
    EXPECT_FALSE(InstallTileSheet(pixels.pixels.data(), 1));
    // 92,160 bytes is where the last panel piece starts, so every piece but that one would fit.
    // The first byte must still be 0, which shows that the size is checked before anything is
    // copied.
    PanelSheetBlock->Allocate(92160);
    EXPECT_FALSE(InstallStatusSheet(pixels.pixels.data()));
    EXPECT_EQ(SharedBlock(PanelSheetBlock)[0], 0);
}

// ---- the staged object sheet

class StagedObjectSheetTest : public SheetsTest {
protected:
    void SetUp() override {
        SheetsTest::SetUp();
        Sheet half(512);
        // Both members hold the same pixels, so a test tells the halves apart by where the codes
        // appear. Colours 16..63 are staged as 80..127, as for a direct object sheet install.
        datakit::FillCoded(half, {16, 16, 16, 48}, 0, 512);
        WriteArchive("SCEN/SCEN001.BIN", {{"OBJ_A.DAT", datakit::SheetHalfFile(half)},
                                           {"OBJ_B.DAT", datakit::SheetHalfFile(half)}});
        ASSERT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
        // With no names on record, the first load finds both halves changed.
        std::memset(LoadedNames, 0, sizeof LoadedNames);
    }
    static void Name(int slot, const char* name) {
        // The whole field is zeroed first so that no tail of a longer name stays behind the
        // terminator. A name has to be shorter than kAreaNameSize.
        std::memset(CurrentAreaParams.names[slot], 0, kAreaNameSize);
        std::strcpy(CurrentAreaParams.names[slot], name);
    }
};

TEST_F(StagedObjectSheetTest, StagesChangedHalvesAndLeavesTheRestTransparent) {
    Name(kSlotObjectSheetLow, "OBJ_A.DAT");
    // The text "NULL" stands for no sheet: nothing is read for this half and it stays transparent,
    // yet the name is recorded as loaded.
    Name(kSlotObjectSheetHigh, "NULL");
    ASSERT_EQ(LoadStagedObjectSheet(), 1);
    const uint8_t* staged = StagedObjectSheet();
    // Tile row 2, column 5 is cell 2 * 16 + 5 = 37.
    EXPECT_EQ(datakit::DecodeCell(staged + 16 * 256 * 2 + 16 * 5, {16, 16, 80, 48}), 37);
    EXPECT_EQ(staged[kSheetHalfBytes], 248);
    EXPECT_EQ(staged[2 * kSheetHalfBytes - 1], 248);
    EXPECT_STREQ(LoadedNames[kSlotObjectSheetLow], "OBJ_A.DAT");
    EXPECT_STREQ(LoadedNames[kSlotObjectSheetHigh], "NULL");
    EXPECT_EQ(Field(FieldBlock::ObjectSheet)[16 * 5], 0) << "the object sheet waits for the dissolve";

    // The same names again: nothing new, so nothing would change in the dissolve.
    int opens = platform::headless::OpenCount("SCEN001.BIN");
    ASSERT_EQ(LoadStagedObjectSheet(), 1);
    EXPECT_EQ(platform::headless::OpenCount("SCEN001.BIN"), opens);
    // The staging area is made transparent again on every load, so the pixels of the first load
    // are gone. The pointer taken earlier is used throughout, which needs the area to stay at one
    // address.
    EXPECT_EQ(staged[16 * 5], 248);

    // Only the high half's name changes now, so the low half must be transparent while the high
    // half carries the new sheet.
    Name(kSlotObjectSheetHigh, "OBJ_B.DAT");
    ASSERT_EQ(LoadStagedObjectSheet(), 1);
    EXPECT_EQ(staged[0], 248) << "an unchanged half stays out of the dissolve";
    EXPECT_EQ(datakit::DecodeCell(staged + kSheetHalfBytes + 16 * 7, {16, 16, 80, 48}), 7);
}

// The halves load in order and each records its name as it succeeds. A failure in the high half
// therefore returns 0 but does not take back the low half's new name, while the high half keeps
// its old one.
TEST_F(StagedObjectSheetTest, AMissingHalfStopsTheLoadAndKeepsItsOldName) {
    std::strcpy(LoadedNames[kSlotObjectSheetHigh], "OLD.DAT");
    Name(kSlotObjectSheetLow, "OBJ_A.DAT");
    Name(kSlotObjectSheetHigh, "GONE.DAT");
    EXPECT_EQ(LoadStagedObjectSheet(), 0);
    EXPECT_STREQ(LoadedNames[kSlotObjectSheetLow], "OBJ_A.DAT");
    EXPECT_STREQ(LoadedNames[kSlotObjectSheetHigh], "OLD.DAT");
}

}  // namespace
