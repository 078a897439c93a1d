// The bounded reader under every reader of outside data: little-endian values, and a read past
// the end that takes nothing, yields zeros and leaves the failure set for the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ByteReader.h"
#include "engine/Log.h"
#include "platform/Files.h"

namespace {

TEST(ByteReaderTest, ReadsLittleEndianRecordsInOrder) {
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 'a', 'b'};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.U8(), 0x01);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.S16(), -2);
    char text[2];
    EXPECT_TRUE(in.Bytes(text, 2));
    EXPECT_EQ(std::string(text, 2), "ab");
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Left(), 0u);
}

TEST(ByteReaderTest, AReadPastTheEndFailsForGoodAndYieldsZeros) {
    const uint8_t bytes[] = {0xAA, 0xBB, 0xCC};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.U16(), 0xBBAA);
    EXPECT_EQ(in.U32(), 0u) << "two bytes short: nothing is taken";
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 2u);
    EXPECT_EQ(in.U8(), 0) << "the failure stays set although a byte is left";
    uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_FALSE(in.Bytes(out, 4));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 0));
}

TEST(ByteReaderTest, SeeksAndViewsStayInsideTheBytes) {
    const uint8_t bytes[] = {1, 2, 3, 4};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_TRUE(in.Seek(4));
    EXPECT_EQ(in.Take(0), bytes + 4);
    EXPECT_TRUE(in.Seek(1));
    EXPECT_EQ(in.Take(3), bytes + 1);
    EXPECT_TRUE(in.Seek(0));
    EXPECT_FALSE(in.Seek(5));
    EXPECT_TRUE(in.Failed());
    ByteReader huge(bytes, sizeof bytes);
    EXPECT_EQ(huge.Take(SIZE_MAX), nullptr) << "a count near the size limit does not wrap";
    ByteReader none(nullptr, 10);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U8(), 0);
    EXPECT_TRUE(none.Failed());
}

std::vector<std::string> g_logged;

TEST(LogTest, AFaultNamesItsChannelTheFileAndWhy) {
    g_logged.clear();
    SetLogSink([](LogChannel channel, const std::string& line) {
        g_logged.push_back(std::string(LogChannelName(channel)) + " " + line);
    });
    LogFault(LogChannel::Archive, "TOWNDAT.BIN", "a member runs past the end of the file");
    LogFault(LogChannel::Save, "", "no slot");
    SetLogSink(nullptr);
    EXPECT_EQ(g_logged, (std::vector<std::string>{"archive TOWNDAT.BIN: a member runs past the end of the file",
                                                  "save no slot"}));
}

// The game joins its paths with backslashes; a log line names the file the way a user here
// would type it, so that it can be pasted into a shell.
TEST(LogTest, GamePathsAreNamedAsThisSystemWritesThem) {
    platform::SetProgramFolder("/games/velmorand");
    struct Case {
        const char* file;
        const char* shown;
    } cases[] = {
        {"\\TOWNDAT.BIN", "/games/velmorand/TOWNDAT.BIN"},                 // the program folder
        {"\\SE\\HIT.WAV", "/games/velmorand/SE/HIT.WAV"},
        {"SAVE\\SAVE0.DAT", "SAVE/SAVE0.DAT"},                             // from the current folder
        {"/tmp/velmorand-replay-7-0\\OPENING.AVI", "/tmp/velmorand-replay-7-0/OPENING.AVI"},
        {"SCEN007.BIN MAP01.MAP", "SCEN007.BIN MAP01.MAP"},                 // not a path: as it is
    };
    g_logged.clear();
    SetLogSink([](LogChannel, const std::string& line) { g_logged.push_back(line); });
    for (const Case& c : cases) LogFault(LogChannel::Files, c.file, "why");
    SetLogSink(nullptr);
    ASSERT_EQ(g_logged.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(g_logged[i], std::string(cases[i].shown) + ": why");
        EXPECT_EQ(ShownPath(cases[i].file), cases[i].shown);
    }
}

}  // namespace
