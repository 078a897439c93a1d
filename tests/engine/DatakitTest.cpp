// The data kit's BMP reader and writer and its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/ArchiveWriter.h"
#include "datakit/Bmp.h"
#include "datakit/Commands.h"
#include "datakit/FontWriter.h"
#include "datakit/HostFile.h"
#include "datakit/ScenarioWriter.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins four bytes, low byte first: 36 B4 04 00 gives 308278. The top byte is cast before its
// shift, because a value of 0x80 or more moved up 24 bits doesn't fit a signed int. There is no
// bounds check, so at + 3 must lie inside the vector.
uint32_t U32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The reverse of U32: it overwrites four existing bytes in place, so the vector must already reach
// at + 3. The value -3, cast to unsigned, is written as FD FF FF FF.
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Pixels step by 3 along a row and by 17 down a column, modulo 256, so a shifted or flipped row
// shows up in a comparison. Palette entry i is {i, 255 - i, i / 2}; entry 10 is {10, 245, 5},
// which exposes swapped colour channels.
datakit::Bitmap Pattern(int width, int height) {
    datakit::Bitmap bitmap = datakit::MakeBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.At(x, y) = static_cast<uint8_t>(x * 3 + y * 17);
    for (int i = 0; i < 256; ++i)
        bitmap.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
    return bitmap;
}

TEST(Bmp, ScreenSizedPictureHasTheScreenshotLayout) {
    Bytes file = datakit::WriteBmp(Pattern(640, 480));
    // 54 bytes of headers, 256 * 4 bytes of colour table and 640 * 480 pixels make 308278. The
    // pixels start at 54 + 1024 = 1078, and a row of 640 needs no padding because it is a multiple
    // of 4.
    ASSERT_EQ(file.size(), 308278u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(U32(file, 2), 308278u);
    EXPECT_EQ(U32(file, 10), 1078u);
    EXPECT_EQ(U32(file, 34), 307200u);
    EXPECT_EQ(U32(file, 46), 256u);
    // Bottom-up: the file's first row is the picture's last.
    EXPECT_EQ(file[1078 + 5], static_cast<uint8_t>(5 * 3 + 479 * 17));
    // Colour table as blue, green, red, 0.
    EXPECT_EQ(file[54 + 4 * 10], 5);
    EXPECT_EQ(file[54 + 4 * 10 + 2], 10);
}

TEST(Bmp, RoundTripWithRowPadding) {
    // File rows are filled up to a multiple of 4 bytes. Width 1 needs 3 bytes of padding, 2 needs
    // 2, 3 needs 1, and 5 and 13 need 3, so each possible padding is met. The height of 7 makes a
    // wrong row length add up over several rows.
    for (int width : {1, 2, 3, 5, 13}) {
        datakit::Bitmap original = Pattern(width, 7);
        datakit::Bitmap read;
        ASSERT_TRUE(datakit::ReadBmp(datakit::WriteBmp(original), read)) << width;
        EXPECT_EQ(read.width, width);
        EXPECT_EQ(read.height, 7);
        EXPECT_EQ(read.bitsPerPixel, 8);
        EXPECT_EQ(read.pixels, original.pixels);
        EXPECT_EQ(read.palette, original.palette);
    }
}

TEST(Bmp, ReadsTopDownAndTwentyFourBitPictures) {
    Bytes topDown = datakit::WriteBmp(Pattern(4, 3));
    // Offset 22 holds the height, and a negative one means that rows are stored from the top. The
    // rows themselves stay as written, so the first one still holds the pattern's row 2, whose
    // first pixel is 2 * 17 = 34.
    PutU32(topDown, 22, static_cast<uint32_t>(-3));
    datakit::Bitmap read;
    ASSERT_TRUE(datakit::ReadBmp(topDown, read));
    EXPECT_EQ(read.At(0, 0), Pattern(4, 3).At(0, 2)) << "the file's first row is now the top";

    // 2x2, 24-bit, bottom-up, rows padded to 8 bytes: bottom row red, green; top row blue, white.
    Bytes rgb(54, 0);
    rgb[0] = 'B';
    rgb[1] = 'M';
    // Pixels follow the headers directly at 54, since a 24-bit picture here has no colour table.
    // The file size and image size fields stay 0, so the reader has to work from the dimensions
    // and the real length of the data.
    PutU32(rgb, 10, 54);
    PutU32(rgb, 14, 40);
    PutU32(rgb, 18, 2);
    PutU32(rgb, 22, 2);
    rgb[26] = 1;
    rgb[28] = 24;
    Bytes rows = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    rgb.insert(rgb.end(), rows.begin(), rows.end());
    ASSERT_TRUE(datakit::ReadBmp(rgb, read));
    EXPECT_EQ(read.bitsPerPixel, 24);
    // In memory the rows run from the top, the channels are red, green, blue, and the two padding
    // bytes per row are gone: 12 bytes for 2x2 pixels.
    EXPECT_EQ(read.pixels, (Bytes{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
}

TEST(Bmp, DamagedFilesAreRefused) {
    const Bytes good = datakit::WriteBmp(Pattern(8, 8));
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // Each case spoils one field of an otherwise good file of 1078 + 64 = 1142 bytes. A pixel
    // offset of 2000 is beyond that end, and one of 154 leaves 100 bytes where the colour table
    // needs 1024. The huge width is the largest signed 32-bit number, so rounding it up to a row
    // length would overflow in that type.
    const Case cases[] = {
        {"pixels past the end", 10, 2000},       {"huge width", 18, 0x7FFFFFFF},
        {"zero width", 18, 0},                   {"zero height", 22, 0},
        {"four bits per pixel", 28, 4},          {"RLE compression", 30, 1},
        {"too many colours", 46, 257},           {"colour table over the pixels", 10, 54 + 100},
        {"info header too small", 14, 12},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // The bit count is a 16-bit field with the compression field right behind it at 30, so a
        // 32-bit write would reach into the next field.
        if (c.at == 28) {
            bad[28] = static_cast<uint8_t>(c.value);
        } else {
            PutU32(bad, c.at, c.value);
        }
        // The bitmap and the message are new for each case, so a message left by an earlier case
        // can't satisfy the check below.
        datakit::Bitmap read;
        std::string error;
        EXPECT_FALSE(datakit::ReadBmp(bad, read, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    datakit::Bitmap read;
    // The first cut loses one pixel byte, the second ends inside the headers. Neither call passes
    // an error string, so the reader must also refuse a file when nobody asks for the reason.
    EXPECT_FALSE(datakit::ReadBmp(Bytes(good.begin(), good.end() - 1), read));
    EXPECT_FALSE(datakit::ReadBmp(Bytes(good.begin(), good.begin() + 20), read));
}

// ---- the command line

class DatakitCommandTest : public ::testing::Test {
protected:
    // Calls the command code in this process and returns its exit code: 0 for success, 1 for a
    // failure, 2 for wrong usage. Both streams are emptied first, so out_ and err_ describe the
    // latest call; copy their text before the next Run if it is still needed.
    int Run(const datakit::Args& args) {
        static const datakit::Command kCommands[] = {
            {"list", "", "", datakit::ListCommand},     {"extract", "", "", datakit::ExtractCommand},
            {"add", "", "", datakit::AddCommand},       {"pack", "", "", datakit::PackCommand},
            {"unpack", "", "", datakit::UnpackCommand}, {"scenario", "", "", datakit::ScenarioCommand},
        };
        out_.str("");
        err_.str("");
        return datakit::RunCommand(kCommands, std::size(kCommands), args, out_, err_);
    }
    std::string Path(const std::string& name) const { return dir_.File(name); }
    Bytes Read(const std::string& name) const {
        std::string text = dir_.Read(name);
        return Bytes(text.begin(), text.end());
    }
    // A failed ASSERT leaves just this helper, not the test that called it, and the macro needs a
    // function returning void.
    void Write(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(dir_.Write(name, std::string(bytes.begin(), bytes.end())));
    }

    testsupport::TempDir dir_;
    std::ostringstream out_, err_;
};

// In each stretch of 251 bytes the first 120 hold i / 64, which gives runs, and the rest climb by
// 7 per byte. Byte 100 is 1 and byte 130 is 910 modulo 256, or 142. The packers thus meet both
// repeated and changing data, and tests can rebuild the expected bytes from the size alone.
Bytes Sample(size_t size) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i % 251 < 120 ? i / 64 : i * 7);
    return data;
}

TEST_F(DatakitCommandTest, AddListAndExtract) {
    Write("raw.bin", Sample(1000));
    Write("pic.bin", Sample(20000));
    const std::string archive = Path("OUT/TOWNDAT.BIN");
    // No step of this test makes the OUT folder or an empty archive, so the first add has to start
    // from nothing.
    ASSERT_EQ(Run({"add", archive, "RAW.DAT", Path("raw.bin")}), 0) << err_.str();
    ASSERT_EQ(Run({"add", archive, "TOKEN.DAT", Path("pic.bin"), "--pack", "token"}), 0) << err_.str();
    // The option is tried before the other arguments and joined with an equals sign, where the
    // call above puts it last as two words.
    ASSERT_EQ(Run({"add", "--pack=flag", archive, "FLAG.DAT", Path("pic.bin")}), 0) << err_.str();
    ASSERT_EQ(Run({"add", archive, "RAW.DAT", Path("pic.bin")}), 0) << "replaces the member";

    ASSERT_EQ(Run({"list", archive}), 0) << err_.str();
    const std::string listing = out_.str();
    EXPECT_NE(listing.find("TOKEN.DAT"), std::string::npos);
    EXPECT_NE(listing.find("FLAG.DAT"), std::string::npos);
    EXPECT_NE(listing.find("3 members"), std::string::npos) << listing;

    for (const char* member : {"RAW.DAT", "TOKEN.DAT", "FLAG.DAT"}) {
        ASSERT_EQ(Run({"extract", archive, member, Path(std::string("x_") + member)}), 0) << member;
        EXPECT_EQ(Read(std::string("x_") + member), Sample(20000)) << member;
    }
    std::vector<datakit::StoredMember> members;
    ASSERT_TRUE(datakit::ReadArchive(Read("OUT/TOWNDAT.BIN"), members));
    // RAW.DAT was replaced where it stood, so it is still member 0, and being added without --pack
    // it is stored plain. ReadArchive gives the stored form, which lets the test see that
    // TOKEN.DAT really shrank; extract would hide that.
    EXPECT_EQ(members[0].packedFlag, 0u);
    EXPECT_NE(members[1].packedFlag, 0u);
    EXPECT_LT(members[1].stored.size(), 20000u);

    EXPECT_EQ(Run({"extract", archive, "raw.dat", Path("none")}), 1) << "names match exactly";
    EXPECT_NE(err_.str().find("no member"), std::string::npos);
}

// The scenario command follows the start record and every door to the maps an archive holds, and
// names what is missing or damaged.
TEST_F(DatakitCommandTest, ScenarioPrintsTheStartAndEveryMapReachedThroughDoors) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs("丘の上");
    init.firstMap = "A.MAP";
    datakit::MapMemberSpec a, b;
    // The expected listing below shows the order of the fields: the door's cell 10,20, its size
    // 2x4, one value that isn't checked, then the arrival cell 3,25 and the target's name.
    a.doors.push_back({10, 20, 2, 4, 0, 3, 25, "B.MAP"});
    b.doors.push_back({0, 20, 2, 4, 0, 255, 255, "TOWN"});
    b.doors.push_back({4, 20, 2, 4, 0, 1, 1, "GONE.MAP"});
    std::vector<datakit::ArchiveMember> members = {{"SCENINIT.SIN", datakit::ScenInitFile(init)},
                                                   {"A.MAP", datakit::MapMemberFile(a)},
                                                   {"B.MAP", datakit::MapMemberFile(b), true},
                                                   {"TILES.DAT", Bytes(100, 1)}};
    Write("SCEN007.BIN", datakit::MakeArchive(members));
    // A missing map makes the exit code 1 but doesn't cut the report short: the title, the maps
    // and even TILES.DAT, which no door leads to, are still expected in the output.
    EXPECT_EQ(Run({"scenario", Path("SCEN007.BIN")}), 1) << "GONE.MAP is missing";
    const std::string text = out_.str();
    EXPECT_NE(text.find("title: 丘の上"), std::string::npos) << text;
    EXPECT_NE(text.find("first map A.MAP"), std::string::npos) << text;
    EXPECT_NE(text.find("B.MAP (map)"), std::string::npos) << text;
    EXPECT_NE(text.find("door: cells 10,20 size 2x4 -> B.MAP at 3,25"), std::string::npos) << text;
    EXPECT_NE(text.find("TILES.DAT (100 bytes)"), std::string::npos) << text;
    EXPECT_NE(err_.str().find("GONE.MAP: missing"), std::string::npos) << err_.str();
    std::vector<uint8_t> damaged = datakit::MapMemberFile(a);
    // A.MAP is the first map, so damage there is met at the start of the walk. The rest of the
    // archive is rebuilt unchanged.
    datakit::SetMapOffset(damaged, 0, 60000);
    members[1].data = damaged;
    Write("SCEN008.BIN", datakit::MakeArchive(members));
    EXPECT_EQ(Run({"scenario", Path("SCEN008.BIN")}), 1);
    EXPECT_NE(err_.str().find("area parameters past the end"), std::string::npos) << err_.str();
}

TEST_F(DatakitCommandTest, PackAndUnpackBareStreams) {
    // 70000 bytes is more than 65535, so a size or position kept in 16 bits would wrap and spoil
    // the round trip.
    Write("in.bin", Sample(70000));
    for (const char* method : {"token", "flag"}) {
        ASSERT_EQ(Run({"pack", "--method", method, Path("in.bin"), Path("packed.bin")}), 0) << err_.str();
        // unpack isn't told the method, so it must find it from the stream itself. The second pass
        // also has to replace the longer or shorter files left by the first.
        ASSERT_EQ(Run({"unpack", Path("packed.bin"), Path("out.bin")}), 0) << err_.str();
        EXPECT_EQ(Read("out.bin"), Sample(70000)) << method;
    }
}

TEST_F(DatakitCommandTest, DamagedInputGivesAMessageAndFailure) {
    Write("broken.bin", datakit::MakeBrokenArchive(datakit::ArchiveDamage::NameWithoutNul));
    Write("badpack.bin", datakit::MakeBrokenArchive(datakit::ArchiveDamage::DamagedPackedData));
    Write("stream.bin", {0x05, 0x00, 0x80, 0x01, 0x00});
    Write("file.bin", Sample(10));

    EXPECT_EQ(Run({"list", Path("broken.bin")}), 1);
    EXPECT_NE(err_.str().find("entry 1"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"add", Path("broken.bin"), "NEW.DAT", Path("file.bin")}), 1);
    // The comparison builds the broken archive a second time, which works as long as
    // MakeBrokenArchive gives the same bytes on each call.
    EXPECT_EQ(Read("broken.bin"), datakit::MakeBrokenArchive(datakit::ArchiveDamage::NameWithoutNul))
        << "a damaged archive is left as it was";

    EXPECT_EQ(Run({"list", Path("badpack.bin")}), 1) << "the damaged member is named";
    EXPECT_NE(out_.str().find("damaged"), std::string::npos);
    EXPECT_NE(err_.str().find("SECOND.DAT"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"extract", Path("badpack.bin"), "SECOND.DAT", Path("x")}), 1);
    // Damage to one member's data must not block the others, so FIRST.DAT still comes out of the
    // same archive.
    EXPECT_EQ(Run({"extract", Path("badpack.bin"), "FIRST.DAT", Path("x")}), 0);

    EXPECT_EQ(Run({"unpack", Path("stream.bin"), Path("x")}), 1);
    EXPECT_NE(err_.str().find("before the start"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"list", Path("missing.bin")}), 1);
    EXPECT_NE(err_.str().find("missing.bin"), std::string::npos);
}

// The datakit program itself, given a folder where a file belongs: a message and exit code 1 for
// every command that reads a file, never an abort.
TEST_F(DatakitCommandTest, AFolderInPlaceOfAFileGivesAMessageAndExitCodeOne) {
    ASSERT_TRUE(dir_.MakeFolder("folder"));
    Write("file.bin", Sample(10));
    const std::string kit = std::string(VELMORAND_BINARY_DIR) + "/datakit";
    const std::string folder = "'" + Path("folder") + "'";
    // These run the built program through a shell, so it must exist in the binary folder. That
    // also brings in save, which the table in Run doesn't have. The quotes keep a path with spaces
    // in one argument.
    const std::string calls[] = {
        "list " + folder,
        "add '" + Path("NEW.BIN") + "' M.DAT " + folder,
        "pack --method token " + folder + " '" + Path("x") + "'",
        "unpack " + folder + " '" + Path("x") + "'",
        "save " + folder,
    };
    for (const std::string& call : calls) {
        SCOPED_TRACE(call);
        const std::string command = "'" + kit + "' " + call + " >/dev/null 2>'" + Path("err.txt") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // An abort would appear as a signal or, reported by the shell, as 128 plus the signal
        // number, 134 for SIGABRT. Neither passes as 1.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(dir_.Read("err.txt").find("folder"), std::string::npos) << dir_.Read("err.txt");
    }
}

// Only regular files of a bounded size are read: a named pipe, a device without an end and a
// sparse file of 4 GB give a message naming them and exit code 1, at once.
TEST_F(DatakitCommandTest, APipeADeviceOrAHugeFileGivesAMessageAndExitCodeOne) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    {
        std::ofstream huge(Path("huge.bin"), std::ios::binary);
        ASSERT_TRUE(huge);
    }
    // The stream is closed before the file is stretched. The size is 2^32, which becomes 0 when
    // cut to 32 bits, and the wide type keeps the shift from overflowing an int.
    std::filesystem::resize_file(Path("huge.bin"), uintmax_t{4} << 30);
    const std::string kit = std::string(VELMORAND_BINARY_DIR) + "/datakit";
    for (const std::string& file : {Path("pipe"), std::string("/dev/zero"), Path("huge.bin")}) {
        SCOPED_TRACE(file);
        // Opening a pipe without a writer blocks and /dev/zero has no end, so timeout stops a
        // hanging program after 20 seconds. It then returns 124, which fails the check instead of
        // stalling the tests.
        const std::string command = "timeout 20 '" + kit + "' list '" + file + "' >/dev/null 2>'" + Path("err.txt") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(dir_.Read("err.txt").find(file), std::string::npos) << dir_.Read("err.txt");
    }
}

// The font is built from a Unifont file only when it is a regular file: a folder, a pipe or a
// device without an end is refused at once with a message naming it; a file of hex lines gives
// its characters.
TEST_F(DatakitCommandTest, TheFontIsReadOnlyFromARegularFile) {
    ASSERT_EQ(::mkfifo(Path("pipe.hex").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("folder.hex"));
    for (const std::string& file : {Path("folder.hex"), Path("pipe.hex"), std::string("/dev/zero"), Path("none.hex")}) {
        SCOPED_TRACE(file);
        std::vector<uint8_t> font;
        size_t found = 0;
        std::string error;
        EXPECT_FALSE(datakit::FontFromUnifontHex(file, font, &found, &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    // U+3042 (あ) is the Shift-JIS pair 82 A0: row 1, column 95 of the glyph order.
    ASSERT_TRUE(dir_.Write("a.hex", "3042:00000000000000000000000000000000000000000000000000000000FFFF0001\nnot a line\n"));
    std::vector<uint8_t> font;
    size_t found = 0;
    std::string error;
    ASSERT_TRUE(datakit::FontFromUnifontHex(Path("a.hex"), font, &found, &error)) << error;
    // The line that isn't hex data is skipped without an error and isn't counted.
    EXPECT_EQ(found, 1u);
    // A row has 188 glyphs. Lead byte 82 is row 1, and trail byte A0 is 0xA0 - 0x40 - 1 = 95, as
    // 7F is left out of the trail bytes. The glyph's last row, 0001 in the text, is expected low
    // byte first, so its 01 lands at byte 30.
    const size_t glyph = 188 + 95;
    EXPECT_EQ(font[glyph * datakit::kFontGlyphSize + 30], 0x01);
    EXPECT_EQ(font[glyph * datakit::kFontGlyphSize + 29], 0xFF);
}

TEST_F(DatakitCommandTest, WrongUsageShowsHowToCall) {
    // Exit code 2 is due before a file is touched: the names here don't exist, and opening them
    // would give 1. The lists cover no command, an unknown one, missing arguments, an unknown
    // packing, an option without its value and pack without a method.
    const datakit::Args wrong[] = {
        {},
        {"frobnicate"},
        {"list"},
        {"extract", "a", "b"},
        {"add", "a", "b", "c", "--pack", "zip"},
        {"add", "a", "b", "c", "--pack"},
        {"pack", "in", "out"},
        {"unpack", "in"},
    };
    for (const datakit::Args& args : wrong) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "(nothing)" : args[0]);
        EXPECT_NE(err_.str().find("usage"), std::string::npos);
    }
    Write("file.bin", Sample(10));
    // The name has 16 characters, one too many. The call itself is well formed, so this counts as
    // a failure with code 1 and not as wrong usage.
    EXPECT_EQ(Run({"add", Path("a.bin"), "NAME.IS.TOO.LONG", Path("file.bin")}), 1);
    EXPECT_NE(err_.str().find("15 characters"), std::string::npos) << err_.str();
}

}  // namespace
