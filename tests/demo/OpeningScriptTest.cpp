// The opening script in both forms, loaded from real files by the player: ramps and eases,
// spans and arrays, cels, the text form's quirks and group moves, and damaged scripts.
#include "DemoFixture.h"
#include "datakit/OpeningWriter.h"
#include "demo/OpeningScript.h"

namespace {

using namespace demotest;
using datakit::OpeningScriptWriter;

class OpeningScriptTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        ASSERT_TRUE(player().InitPlayer());
    }
    static OpeningPlayer& player() { return GameOpeningPlayer; }
    std::string Folder() const { return platform::ProgramFolder() + "\\"; }
    bool Load(const Bytes& bytes) {
        EXPECT_TRUE(Program().Write("op_scrWV.bin", std::string(bytes.begin(), bytes.end())));
        return player().LoadScript(Folder() + "op_scrWV.bin", Folder().c_str(), nullptr, nullptr);
    }
    bool Load(const std::string& text) { return Load(Bytes(text.begin(), text.end())); }
    static DemoTrack& Track(int i) { return *player().tracks[static_cast<size_t>(i)]; }
};

TEST(OpeningRamps, LerpAndEaseValues) {
    struct Case {
        int t0, t1, a, b, t, p, q, expected;
    };
    const Case eased[] = {
        {0, 10, 0, 100, 5, 0, 0, 50},
        {0, 10, 0, 100, 2, 0, 0, 10},
        {0, 10, 0, 100, 10, 0, 0, 100},
        {0, 100, 0, 640, 10, -305000, 6, 20},   // divisor 3, speed 6
        {0, 100, 200, 0, 10, 305000, -4, 192},  // divisor 5, speed -4
        {0, 100, 0, 640, 100, -305000, 6, 200}, // a constant rate stops at b only when it passes it
        {0, 10, 0, 50, 10, 1000, 9, 50},        // divisor 0 counts as 1; clamped at b
        {5, 5, 1, 2, 5, 30, 40, 2},
    };
    for (const Case& c : eased) {
        EXPECT_EQ(EaseValue(c.t0, c.t1, c.a, c.b, c.t, c.p, c.q), c.expected) << c.t << " " << c.p;
    }
    for (int t = 0; t <= 37; ++t) {
        EXPECT_EQ(EaseValue(0, 37, -5, 1234, t, 100, 100), LerpValue(0, 37, -5, 1234, t)) << t;
    }
    EXPECT_EQ(LerpValue(0, 30, 0, 300, 15), 150);
    EXPECT_EQ(LerpValue(0, 3, 0, -10, 1), -3) << "truncates toward zero";
    EXPECT_EQ(LerpValue(4, 4, 9, 7, 4), 7);
    EXPECT_EQ(LerpValue(0, 1, INT32_MIN, INT32_MAX, 1), INT32_MAX) << "no overflow on extreme values";
}

TEST_F(OpeningScriptTest, BinaryCommandsFillTracksFrameByFrame) {
    OpeningScriptWriter s;
    s.Last(600).Seek(12).Play(2, 5, 9, 7, "bgm");
    s.Object(3).View(10).ColorKey(1, 0, 248).Delete(40).Mode(4).St(1);
    s.MoveTo(0, 30, 0, 0, 300, 150).PowerTo(0, 10, 0, 64).ClipTo(2, 4, 0, 0, 640, 480, 20, 10, 600, 400);
    s.Load(12, 16111, 0, 1, "00002.");
    s.Object(5).View(0).Delete(100).MoveTo2(0, 100, 0, 200, 640, 0, -305000, 506496);
    s.LoadBat2(100, 1, "05000", "", 0, 9, 3).NumberTo(0, 4, 0, 2);
    ASSERT_TRUE(Load(s.Binary()));
    EXPECT_EQ(player().lastFrame, 600u);
    EXPECT_EQ(player().currentFrame, 12u);
    EXPECT_EQ(player().lastTrack, 5);
    EXPECT_EQ(player().cueStart[2], 5);
    EXPECT_EQ(player().cueEnd[2], 9);
    EXPECT_EQ(player().cueName[2], "bgm");
    EXPECT_EQ(player().tracks[242], nullptr) << "sound tracks exist only while loading";

    const DemoTrack& t3 = Track(3);
    EXPECT_EQ(t3.spanStart, 10);
    EXPECT_EQ(t3.spanEnd, 40);
    EXPECT_EQ(t3.x.size(), 31u + 10u);
    EXPECT_EQ(t3.keyed, 1);
    EXPECT_EQ(t3.keyIndex, 248);
    EXPECT_EQ(t3.mode, 4);
    EXPECT_EQ(t3.freeBehind, 1);
    EXPECT_EQ(t3.x[15], 150);
    EXPECT_EQ(t3.y[15], 75);
    EXPECT_EQ(t3.x[30], 300);
    EXPECT_EQ(t3.x[31], 300) << "the frame after a ramp repeats its last value";
    EXPECT_EQ(t3.x[32], 0);
    EXPECT_EQ(t3.power[5], 32);
    EXPECT_EQ(t3.power[11], 64);
    EXPECT_EQ(t3.power[12], 64) << "default power";
    EXPECT_EQ(t3.clipLeft[3], 10);
    EXPECT_EQ(t3.clipBottom[4], 400);
    EXPECT_EQ(t3.clipRight[1], 640);
    EXPECT_EQ(t3.celStart[0], 12);
    EXPECT_EQ(t3.celParameter, 16111);
    EXPECT_EQ(t3.celTypes[0], kCelMemory);
    EXPECT_EQ(t3.celNames[0], "00002.");
    EXPECT_EQ(t3.celCount, 1u);

    const DemoTrack& t5 = Track(5);
    EXPECT_EQ(t5.x[10], 20);
    EXPECT_EQ(t5.y[10], 192);
    EXPECT_EQ(t5.x[100], 640);
    EXPECT_EQ(t5.y[100], 0);
    EXPECT_EQ(t5.batch, 1u);
    EXPECT_EQ(t5.celCount, 10u);
    EXPECT_EQ(t5.celNames[0], "05000.");
    EXPECT_EQ(t5.celNames[9], "05009.");
    EXPECT_EQ(t5.celStart[9], 127);
    EXPECT_EQ(t5.pathSlots[9], 1);
    EXPECT_EQ(t5.pictureNumber[3], 1);
}

// The same command list in both forms gives the same tracks.
TEST_F(OpeningScriptTest, TextAndBinaryFormsAgree) {
    OpeningScriptWriter s;
    s.Device(1, "Movie").Last(90).Play(0, 0, 0, 1, "bgm");
    s.Object(0).View(0).Delete(45).Load(0, 1254, 0, 10, "00000.").PowerTo2(0, 14, 0, 64, 0, 0);
    s.Object(7).View(5).Loop(1).Delete(44).NumberTo2(0, 3, 0, 3, 100, 100).ClipTo2(0, 9, 0, 0, 640, 480, 100, 50, 540, 430, 0, 0);
    s.LoadBat2(5, 1, "10010", "1%04d.", 10, 13, 2);
    auto dump = [](const DemoTrack& t) {
        std::vector<int> out = {t.spanStart, t.spanEnd, t.mode, int(t.celCount), int(t.batch), t.celParameter};
        for (auto* a : {&t.x, &t.y, &t.clipTop, &t.clipBottom, &t.clipLeft, &t.clipRight}) out.insert(out.end(), a->begin(), a->end());
        out.insert(out.end(), t.power.begin(), t.power.end());
        out.insert(out.end(), t.pictureNumber.begin(), t.pictureNumber.end());
        for (uint32_t c = 0; c < t.celCount; ++c) out.insert(out.end(), {t.celStart[c], t.celTypes[c], t.pathSlots[c], int(std::hash<std::string>{}(t.celNames[c]) & 0xFFFF)});
        return out;
    };
    ASSERT_TRUE(Load(s.Binary()));
    const auto binary0 = dump(Track(0)), binary7 = dump(Track(7));
    EXPECT_EQ(player().directories[1], "Movie\\");
    EXPECT_TRUE(Track(0).x.empty()) << "palette tracks keep only power and numbers";
    EXPECT_EQ(Track(7).pictureNumber[4], 0) << "the number ramp repeats every 4 frames";
    EXPECT_EQ(Track(7).pictureNumber[7], 3);
    EXPECT_EQ(Track(7).celNames[13], "10013.");
    player().ShutdownPlayer();
    ASSERT_TRUE(player().InitPlayer());
    ASSERT_TRUE(Load(s.Text()));
    EXPECT_EQ(dump(Track(0)), binary0);
    EXPECT_EQ(dump(Track(7)), binary7);
    EXPECT_EQ(player().lastFrame, 90u);
    EXPECT_EQ(player().cueStart[0], 0);
}

TEST_F(OpeningScriptTest, TheTextFormRunsALaterKeywordFoundInAnArgument) {
    ASSERT_TRUE(Load(std::string("Play(1,0,5,2,Seek,77)\r\nObject(3)\r\nView(10)\r\nDelete(40)\r\n")));
    EXPECT_EQ(player().currentFrame, 77u) << "the cue name 'Seek' also ran Seek with the token after it";
    EXPECT_EQ(player().cueName[1], "Seek");
    EXPECT_EQ(Track(3).x.size(), 41u);
    // Tabs belong to tokens, spaces vanish, and what is not a keyword is skipped.
    player().ShutdownPlayer();
    ASSERT_TRUE(player().InitPlayer());
    ASSERT_TRUE(Load(std::string("junk\r\nObject ( 4 )\nView(1 0)\n\tDelete(20)\nDelete(30)\nLoadBat(0,0,pic%02d.bmp,0,2)\n")));
    EXPECT_EQ(Track(4).spanStart, 10);
    EXPECT_EQ(Track(4).spanEnd, 30);
    EXPECT_EQ(Track(4).celNames[2], "pic02.bmp");
    EXPECT_EQ(Track(4).celStart[2], 4);
}

// A group marker moves the tracks listed with Matome, clamping their clip rectangles.
TEST_F(OpeningScriptTest, GroupMovesShiftTheListedTracks) {
    OpeningScriptWriter s;
    s.Object(1).View(10).Delete(30);
    s.Object(2).View(0).Delete(30);
    s.Object(3).View(10).Delete(30);
    s.Object(9).Matome({1, 2}).View(10).Delete(30).Load(10, 0, 0, 9, "group").MoveTo(0, 10, 0, 0, 100, -50);
    ASSERT_TRUE(Load(s.Text()));
    EXPECT_EQ(Track(1).x[10], 100);
    EXPECT_EQ(Track(1).y[10], -50);
    EXPECT_EQ(Track(1).clipTop[10], 0) << "clamped at the screen's top";
    EXPECT_EQ(Track(1).clipRight[10], 640) << "clamped at the screen's right";
    EXPECT_EQ(Track(1).clipLeft[10], 100);
    EXPECT_EQ(Track(2).x[20], 100) << "track 2 starts 10 frames earlier";
    EXPECT_EQ(Track(2).x[9], 0);
    EXPECT_EQ(Track(3).x[10], 0) << "not listed";
    EXPECT_EQ(Track(9).x[10], 0) << "the group track's own arrays stay";
}

TEST_F(OpeningScriptTest, ABadOpcodeEndsTheLoadKeepingWhatWasMade) {
    for (uint32_t opcode : {0u, 22u}) {
        player().ShutdownPlayer();
        ASSERT_TRUE(player().InitPlayer());
        Bytes bytes = OpeningScriptWriter().Seek(9).Object(2).View(0).Delete(10).Binary();
        bytes.insert(bytes.end(), {static_cast<uint8_t>(opcode), 0, 0, 0});
        const Bytes after = OpeningScriptWriter().Object(4).View(0).Delete(10).Binary();
        bytes.insert(bytes.end(), after.begin() + 2, after.end());
        EXPECT_FALSE(Load(bytes)) << opcode;
        EXPECT_NE(player().tracks[2], nullptr);
        EXPECT_EQ(player().tracks[4], nullptr);
        EXPECT_EQ(player().currentFrame, 0u) << "the seek frame is not applied";
    }
    // A file that ends inside a command's arguments, or whose string is far too long.
    Bytes cut = OpeningScriptWriter().Object(2).View(0).Delete(10).Binary();
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(Load(cut));
    Bytes longString = OpeningScriptWriter().Play(0, 0, 5, 0, "x").Binary();
    longString[2 + 4 * 5] = 0xFF;
    longString[2 + 4 * 5 + 2] = 0x7F;
    EXPECT_FALSE(Load(longString));
    EXPECT_FALSE(player().LoadScript(Folder() + "missing.bin", nullptr, nullptr, nullptr));
}

// Numbers at the ends of the 32-bit range wrap to the 16-bit frames and positions they fill
// (the sanitizer build stops on any signed overflow on the way).
TEST_F(OpeningScriptTest, ExtremeNumbersWrapToSixteenBits) {
    OpeningScriptWriter s;
    s.Object(2).View(0).Delete(30).LoadBat2(70000, 0, "00000", "pic%d", 0, 3, 2000000000);
    ASSERT_TRUE(Load(s.Binary()));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Track(2).celStart[i], static_cast<uint16_t>(70000 + int64_t{i} * 2000000000)) << i;
    player().ShutdownPlayer();
    ASSERT_TRUE(player().InitPlayer());
    ASSERT_TRUE(Load(std::string("Object(2)\nView(0)\nDelete(30)\nLoadBat2(-2147483648,0,p%d,0,99,2147483647)\n"
                                 "LoadBat(2147483647,0,p%d,0,99)\n")));
    EXPECT_EQ(Track(2).celStart[99], static_cast<uint16_t>(2147483647 + int64_t{99} * 2));
    OpeningScriptWriter g;
    g.Object(1).View(0).Delete(30).MoveTo(0, 30, 5, -5, 5, -5);
    g.Object(9).Matome({1}).View(0).Delete(30).Load(0, 0, 0, 9, "group").MoveTo(0, 0, 0, 0, 2147483647, -2147483648);
    g.MoveTo2(1, 1, 0, 0, 2147483647, -2147483647, 100, 100);
    player().ShutdownPlayer();
    ASSERT_TRUE(player().InitPlayer());
    ASSERT_TRUE(Load(g.Text()));
    EXPECT_EQ(Track(1).x[0], static_cast<int16_t>(5 + int64_t{2147483647}));
    EXPECT_EQ(Track(1).y[0], static_cast<int16_t>(-5 - int64_t{2147483648}));
    EXPECT_EQ(Track(1).x[1], static_cast<int16_t>(5 + int64_t{2147483647}));
    EXPECT_EQ(Track(1).x[2], 5) << "frames past the moves stay";
}

// Commands naming what does not exist are left out; nothing is written outside the arrays.
TEST_F(OpeningScriptTest, OutOfRangeCommandsAreLeftOut) {
    OpeningScriptWriter s;
    s.Mode(3).MoveTo(0, 5, 0, 0, 1, 1).Load(0, 0, 0, 0, "x");  // before any track
    s.Play(16, 0, 5, 0, "cue").Play(3, 9, 2, 0, "backwards");
    s.Object(240).View(0).Delete(10);
    s.Object(5).View(20).Delete(10);                 // end before start
    s.Object(6).View(0).Delete(70000);               // past the frame numbers
    s.Object(7).View(0).Delete(20).MoveTo(-3, 5, 1, 1, 2, 2).PowerTo(25, 30, 1, 1).ClipTo(0, 900, 0, 0, 1, 1, 5, 5, 9, 9);
    s.Loop(1).NumberTo2(5, 2, 0, 3, 0, 0).Load(0, 0, 7, 0, "slot7").LoadBat2(0, 0, "0x1", "", 0, 3, 1).LoadBat2(0, 0, "01", "", 5, 100, 1);
    s.Device(-1, "A").Device(2, "..\\outside").Device(1, "C:\\Windows");
    ASSERT_TRUE(Load(s.Binary()));
    EXPECT_EQ(player().cueStart[3], 0xFFFF);
    EXPECT_EQ(player().tracks[240], nullptr);
    EXPECT_EQ(player().tracks[5], nullptr);
    EXPECT_EQ(player().tracks[6], nullptr);
    const DemoTrack& t = Track(7);
    EXPECT_EQ(t.x[0], 0) << "t0 below 0";
    EXPECT_EQ(t.power[21], 64) << "t0 past the span";
    EXPECT_EQ(t.clipRight[20], 1) << "a ramp past the span keeps its slope and stops at the span's end";
    EXPECT_EQ(t.clipRight[21], 1);
    EXPECT_EQ(t.clipRight[22], 640);
    EXPECT_EQ(t.celCount, 4u) << "a bad archive name gives cels without names";
    EXPECT_TRUE(t.celNames[0].empty());
    EXPECT_EQ(player().directories[1], "");
    EXPECT_EQ(player().directories[2], "");
}

}  // namespace
