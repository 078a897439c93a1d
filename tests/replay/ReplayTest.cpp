// The replay tool as testers use it: the real binary over the demo data, its pictures read back
// by the data kit's own BMP reader, its figures and its exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datakit/Bmp.h"
#include "replay/ShotBmp.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs velmorand-replay over `data` with `script`, pictures into `shots` of the work folder.
Outcome Replay(const TempDir& work, const std::string& data, const std::string& script,
               const std::string& extra = "") {
    Outcome outcome;
    if (!work.Write("script.txt", script)) return outcome;
    const std::string command = Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay") + " " +
                                Quoted(data) + " " + Quoted(work.File("script.txt")) + " --out " +
                                Quoted(work.File("shots")) + " " + extra + " >" + Quoted(work.File("out.txt")) +
                                " 2>" + Quoted(work.File("err.txt"));
    const int status = std::system(command.c_str());
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = work.Read("out.txt");
    outcome.err = work.Read("err.txt");
    return outcome;
}

bool ReadPicture(const TempDir& work, const std::string& name, datakit::Bitmap& picture) {
    const std::string bytes = work.Read("shots/" + name + ".bmp");
    return datakit::ReadBmp(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), picture);
}

TEST(ReplayPicture, ReadsBackPixelForPixelWithRowsAndColoursInPlace) {
    // An odd width needs row padding; every pixel differs in all three channels.
    constexpr int kWidth = 7, kHeight = 3;
    std::vector<uint32_t> argb;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            argb.push_back(0xFF000000u | uint32_t(x * 30 + 1) << 16 | uint32_t(y * 80 + 2) << 8 | uint32_t(x + y * 7 + 3));
        }
    }
    const std::vector<uint8_t> file = replay::EncodeBmp24(argb.data(), kWidth, kHeight);
    datakit::Bitmap picture;
    std::string error;
    ASSERT_TRUE(datakit::ReadBmp(file, picture, &error)) << error;
    ASSERT_EQ(picture.bitsPerPixel, 24);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* rgb = picture.pixels.data() + i * 3;
        EXPECT_EQ(uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2], argb[i] & 0xFFFFFF) << "pixel " << i;
    }
}

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string maker = std::string(VELMORAND_BINARY_DIR) + "/make-demo-data";
        ASSERT_EQ(std::system((Quoted(maker) + " " + Quoted(demo_.Path())).c_str()), 0);
    }
    TempDir demo_, work_;
};

TEST_F(ReplayRun, PlaysTheDemoWritesItsPicturesAndReportsEachModeSeen) {
    const Outcome run = Replay(work_, demo_.Path(),
                               "# the game starts in the opening\n"
                               "expect-mode 1\n"
                               "shot first\n"
                               "press Enter\n"
                               "down Shift\n"
                               "mouse 320 240\n"
                               "click left\n"
                               "frames 3\n"
                               "up Shift\n"
                               "dblclick left\n"
                               "click right\n"
                               "frames 2\n"
                               "shot second\n"
                               "quit\n"
                               "frames 1000\n",
                               "--set FrameSkip=1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name : {"first", "second"}) {
        datakit::Bitmap picture;
        ASSERT_TRUE(ReadPicture(work_, name, picture)) << name;
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 480);
        EXPECT_EQ(picture.bitsPerPixel, 24);
    }
    // One line per mode; together they account for the five turns before the quit.
    const std::regex line(R"(mode (\d+) \(\w+\): (\d+) frames(, work per frame median [0-9.]+ ms, max [0-9.]+ ms \(frame \d+\))?(, (\d+) turns without a frame)?)");
    std::istringstream lines(run.out);
    std::string text;
    int turns = 0;
    bool opening = false;
    while (std::getline(lines, text)) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
        EXPECT_EQ(parts[3].matched, std::stoi(parts[2]) > 0) << text;
        turns += std::stoi(parts[2]) + (parts[5].matched ? std::stoi(parts[5]) : 0);
        opening = opening || parts[1] == "1";
    }
    EXPECT_TRUE(opening) << run.out;
    EXPECT_EQ(turns, 5) << run.out;
}

TEST_F(ReplayRun, FailedExpectationNamesItsFrameAndStopsTheScript) {
    const Outcome run = Replay(work_, demo_.Path(), "frames 4\nexpect-mode 6\nshot after\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(":2: expect-mode 6 failed at frame 4"), std::string::npos) << run.err;
    EXPECT_FALSE(work_.Exists("shots/after.bmp"));
}

// Without --out the pictures go beside the tool, into shots/ and the script's own name, never into
// the folder the tool was started from (where they would end up committed with the sources).
TEST_F(ReplayRun, PicturesWithoutOutGoBesideTheToolNotIntoTheCurrentFolder) {
    const std::string name = "default-out-" + std::to_string(::getpid());
    ASSERT_TRUE(work_.Write(name + ".txt", "shot first\nquit\n"));
    const std::filesystem::path folder = std::filesystem::path(VELMORAND_BINARY_DIR) / "shots" / name;
    const std::string command = "cd " + Quoted(work_.Path()) + " && " +
                                Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay") + " " +
                                Quoted(demo_.Path()) + " " + name + ".txt >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    std::error_code fault;
    const bool written = std::filesystem::is_regular_file(folder / "first.bmp", fault);
    std::filesystem::remove_all(folder, fault);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << work_.Read("err.txt");
    EXPECT_TRUE(written) << work_.Read("err.txt");
    EXPECT_NE(work_.Read("err.txt").find(folder.string()), std::string::npos) << "the tool says where they went";
    EXPECT_EQ(work_.List(), (std::vector<std::string>{name + ".txt", "err.txt", "out.txt"}));
}

TEST(ReplayScript, BadLineStopsBeforeTheGameWithItsNumber) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"frames", "expected: frames N"},
        {"frames 0", "is not a frame count"},
        {"frames 2x", "is not a frame count"},
        {"expect-mode -1", "is not a mode number"},
        {"press Hyper", "unknown key 'Hyper'"},
        {"down", "expected: down KEY"},
        {"mouse 640 10", "0..639, 0..479"},
        {"mouse 10", "expected: mouse X Y"},
        {"click middle", "expected: click left|right"},
        {"dblclick right", "expected: dblclick left"},
        {"shot ../outside", "plain file name"},
        {"quit now", "expected: quit"},
        {"expect colour 3", "unknown value 'colour'"},
        {"expect gold 10 5", "is not an index of gold"},
        {"expect mode", "expected: expect NAME [INDEX] VALUE"},
        {"print flag", "expected: print NAME [INDEX]"},
        {"press Z", "already acts at this frame"},  // Z was pressed on line 2 with no frame between
    };
    const TempDir data, work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome run = Replay(work, data.Path(), std::string("# header\npress z\n\n") + c.line + "\nframes 1\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("script.txt:4: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << "the game never started";
    }
}

TEST(ReplayScript, BadCommandLinesAndSettingsAreRefused) {
    const TempDir data, work;
    const std::string script = "frames 1\n";
    EXPECT_EQ(Replay(work, data.Path(), script, "--set NoSuchSetting=1").exitCode, 2);
    EXPECT_EQ(Replay(work, data.Path(), script, "--set FrameSkip=many").exitCode, 2);
    EXPECT_EQ(Replay(work, data.File("missing"), script).exitCode, 2);
    EXPECT_EQ(Replay(work, data.Path(), script, "--speed 2").exitCode, 2);
    EXPECT_EQ(Replay(work, data.Path(), script, "--time 2024-13-01T10:00").exitCode, 2);
    EXPECT_EQ(Replay(work, data.Path(), script, "--time yesterday").exitCode, 2);
}

// Only a regular file is a script: a folder, a named pipe with no writer and a device without an
// end are refused at once, each named with the reason, before the game starts.
TEST(ReplayScript, AScriptThatIsNoRegularFileIsRefused) {
    const TempDir data, work;
    ASSERT_TRUE(work.Write("folder/x.txt", "frames 1\n"));
    ASSERT_EQ(::mkfifo(work.File("pipe.txt").c_str(), 0600), 0);
    for (const std::string& script : {work.File("folder"), work.File("pipe.txt"), std::string("/dev/zero")}) {
        SCOPED_TRACE(script);
        const std::string command = "timeout 20 " + Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay") +
                                    " " + Quoted(data.Path()) + " " + Quoted(script) + " >" +
                                    Quoted(work.File("out.txt")) + " 2>" + Quoted(work.File("err.txt"));
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = work.Read("err.txt");
        EXPECT_NE(err.find("cannot read " + script + ": it is not a regular file"), std::string::npos) << err;
        EXPECT_TRUE(work.Read("out.txt").empty()) << "the game never started";
    }
}

// Values are read and compared as the game holds them; a save made during the replay lands in
// the copy of the data folder, never in the folder itself.
TEST_F(ReplayRun, ExpectAndPrintReadTheGamesValuesOverACopyOfTheData) {
    const std::string before = demo_.Read("SAVE/SAVE0.DAT");
    const Outcome run = Replay(work_, demo_.Path(),
                               "expect mode 1\nprint party\nprint gold 0\nexpect flag 31 0\nframes 1\n"
                               "expect mode 2\n",
                               "--time 2024-05-06T07:08");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("frame 0: party = 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("frame 0: gold 0 = 0"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(":6: expect mode 2 failed at frame 1: it is 1"), std::string::npos) << run.err;
    EXPECT_EQ(demo_.Read("SAVE/SAVE0.DAT"), before);
}

// The copy the game plays over holds the data folder's folders and regular files; a named pipe
// and a sparse file beyond any game file are left out, each named, and the game plays all the
// same.
TEST_F(ReplayRun, TheCopyLeavesOutPipesAndHugeFiles) {
    ASSERT_EQ(::mkfifo(demo_.File("SAVE/PIPE.DAT").c_str(), 0600), 0);
    {
        std::ofstream huge(demo_.File("HUGE.BIN"), std::ios::binary);
        ASSERT_TRUE(huge);
    }
    std::filesystem::resize_file(demo_.File("HUGE.BIN"), uintmax_t{4} << 30);
    const Outcome run = Replay(work_, demo_.Path(), "expect mode 1\nframes 2\n", "--keep " + Quoted(work_.File("kept")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("PIPE.DAT is left out of the copy"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("HUGE.BIN is left out of the copy"), std::string::npos) << run.err;
    EXPECT_FALSE(work_.Exists("kept/HUGE.BIN"));
    EXPECT_FALSE(work_.Exists("kept/SAVE/PIPE.DAT"));
    EXPECT_TRUE(work_.Exists("kept/TOWNDAT.BIN"));
    EXPECT_TRUE(work_.Exists("kept/SAVE/SAVE0.DAT"));
}

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(VELMORAND_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every example script of tools/replay/examples plays through over the demo data with the options
// its header names, each in its own case so that a broken road names itself and the long ones run side by side.
std::vector<std::string> ExampleScripts() {
    std::vector<std::string> names;
    const std::filesystem::path examples = std::filesystem::path(VELMORAND_SOURCE_DIR) / "tools/replay/examples";
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ReplayExample : public ReplayRun, public ::testing::WithParamInterface<std::string> {};

// The options an example documents on its own command line ("#   velmorand-replay DATA
// tools/replay/examples/NAME.txt OPTIONS"), so that it plays here as its header says; the test
// keeps its own picture folder.
std::string DocumentedOptions(const std::string& script, const std::string& name) {
    std::istringstream lines(script);
    const std::string path = "examples/" + name + ".txt";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#", 0) != 0 || line.find("velmorand-replay") == std::string::npos) continue;
        const size_t at = line.find(path);
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at + path.size()));
        std::string options;
        for (std::string word; words >> word;) {
            if (word == "--out") {
                words >> word;
                continue;
            }
            options += (options.empty() ? "" : " ") + Quoted(word);
        }
        return options;
    }
    return "";
}

TEST_P(ReplayExample, PlaysThrough) {
    const std::string script = ReadSource("tools/replay/examples/" + GetParam() + ".txt");
    const Outcome run = Replay(work_, demo_.Path(), script, DocumentedOptions(script, GetParam()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Examples, ReplayExample, ::testing::ValuesIn(ExampleScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The demo opening without a key: its pictures are not black, show the dither fade where the
// script fades a picture in, and come out the same on a second run; the title follows.
TEST_F(ReplayRun, TheDemoOpeningPlaysAlikeEachTimeAndEndsInTheTitle) {
    const std::string script = ReadSource("tools/replay/examples/opening.txt");
    const char* shots[] = {"opening-010", "opening-035", "opening-070", "opening-110", "opening-130", "opening-165"};
    std::vector<std::vector<uint8_t>> first;
    for (int run = 0; run < 2; ++run) {
        const TempDir work;
        const Outcome outcome = Replay(work, demo_.Path(), script);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err.find("velmorand [opening]"), std::string::npos) << "the demo opening reads cleanly: " << outcome.err;
        EXPECT_EQ(outcome.err.find("velmorand [video]"), std::string::npos) << outcome.err;
        for (size_t i = 0; i < std::size(shots); ++i) {
            datakit::Bitmap picture;
            ASSERT_TRUE(ReadPicture(work, shots[i], picture)) << shots[i];
            if (run == 0) {
                first.push_back(picture.pixels);
                size_t lit = 0;
                for (size_t p = 0; p + 2 < picture.pixels.size(); p += 3) lit += picture.pixels[p] + picture.pixels[p + 1] + picture.pixels[p + 2] > 60 ? 1 : 0;
                EXPECT_GT(lit, picture.pixels.size() / 3 / 2) << shots[i] << " is mostly lit";
            } else {
                EXPECT_TRUE(picture.pixels == first[i]) << shots[i] << " differs between runs";
            }
        }
    }
    for (size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(first[i] == first[i - 1]) << shots[i];
    // The picture after 70 frames is frame 69: the checker fading in at level 19 shows 4 of
    // every 16 pixels, the rest black.
    const std::vector<uint8_t>& fade = first[2];
    size_t black = 0, total = 0;
    for (int y = 260; y < 340; ++y) {
        for (int x = 240; x < 340; ++x) {
            const uint8_t* rgb = fade.data() + (static_cast<size_t>(y) * 640 + x) * 3;
            black += rgb[0] + rgb[1] + rgb[2] == 0 ? 1 : 0;
            ++total;
        }
    }
    EXPECT_EQ(black * 16, total * 12);
}

// The way back: the replay departs, comes home with loot and saves in slot 2 of the data copy it
// keeps; the data kit reads that save back with the loot, the shares of gold and experience and
// the year that passed.
TEST_F(ReplayRun, TheWayBackSavesTheLootGoldExperienceAndAgeInTheKeptCopy) {
    const std::string kept = work_.File("kept");
    const Outcome run = Replay(work_, demo_.Path(), ReadSource("tools/replay/examples/way-back.txt"),
                               "--time 2024-04-01T12:00 --keep " + Quoted(kept));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string command = Quoted(std::string(VELMORAND_BINARY_DIR) + "/datakit") + " save " +
                                Quoted(kept + "/SAVE/SAVE2.DAT") + " >" + Quoted(work_.File("save.txt")) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << work_.Read("save.txt");
    const std::string save = work_.Read("save.txt");
    for (const char* line : {"saved: 2024-04-01 12:00", "place: the town", "party: 2 members, in order 3 0",
                             "age 25 (young", "GOLD 1360, EXP 4000", "5 carried 銀の剣 (type 0, races 1",
                             "age 131 (adult", "GOLD 1471, EXP 4003", "5 carried 古い地図 (type 3",
                             "warehouse: 3 items"}) {
        EXPECT_NE(save.find(line), std::string::npos) << line << "\n" << save;
    }
    // The robe went to the warehouse, not to a member; the slot the game was loaded from is as it was.
    EXPECT_EQ(save.find("魔法の衣"), std::string::npos) << save;
    EXPECT_EQ(work_.Read("kept/SAVE/SAVE0.DAT"), demo_.Read("SAVE/SAVE0.DAT"));
}

// With the SAVE folder read-only the field's save is refused and leaves no file behind; once the
// replay is over the kept copy's folder takes files again, so that it can be cleared away.
TEST_F(ReplayRun, AReadOnlySaveFolderRefusesTheFieldSaveAndIsWritableAgainAfterwards) {
    const std::string kept = work_.File("kept");
    const Outcome run = Replay(work_, demo_.Path(), ReadSource("tools/replay/examples/field-save-refused.txt"),
                               "--time 2024-04-01T12:00 --read-only-save --keep " + Quoted(kept));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("message box \"ヴェルモランド\": ゲームをセーブできませんでした。"), std::string::npos)
        << run.err;
    EXPECT_EQ(work_.List("kept/SAVE"), demo_.List("SAVE"));
    EXPECT_EQ(work_.Read("kept/SAVE/SAVE9.DAT"), demo_.Read("SAVE/SAVE9.DAT"));
    EXPECT_TRUE(work_.Write("kept/SAVE/after.txt", "written"));
    EXPECT_TRUE(work_.Write("kept/SAVE/SAVE9.DAT", "written"));
}

// Several scripts in one process: the options after a script are its own, and a setting one of
// them changed reaches neither the game of the next nor its settings store.
TEST_F(ReplayRun, ScriptsInARowTakeTheOptionsThatFollowThem) {
    ASSERT_TRUE(work_.Write("a.txt", "expect run-type 2\nexpect status-style 0\nframes 3\n"));
    ASSERT_TRUE(work_.Write("b.txt", "expect run-type 0\nexpect status-style 1\nexpect mode 1\nframes 3\n"));
    const std::string tool = Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay");
    const std::string command = tool + " " + Quoted(demo_.Path()) + " " + Quoted(work_.File("a.txt")) +
                                " --set RunType=2 " + Quoted(work_.File("b.txt")) + " --set StatusStyle=1 >" +
                                Quoted(work_.File("out.txt")) + " 2>" + Quoted(work_.File("err.txt"));
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << work_.Read("err.txt");
    const std::string out = work_.Read("out.txt");
    EXPECT_NE(out.find("script " + work_.File("a.txt") + "\nmode 1 (opening)"), std::string::npos) << out;
    EXPECT_NE(out.find("script " + work_.File("b.txt") + "\nmode 1 (opening)"), std::string::npos) << out;
}

// A bad line in a later script stops the replay before any game starts; a script that fails
// leaves the ones after it unplayed, each named.
TEST_F(ReplayRun, ScriptsInARowAreReadWholeAndStopAtTheFirstFailure) {
    const std::string tool = Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay") + " " + Quoted(demo_.Path());
    auto run = [&](const std::string& scripts) {
        const int status = std::system((tool + " " + scripts + " >" + Quoted(work_.File("out.txt")) + " 2>" +
                                        Quoted(work_.File("err.txt"))).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_TRUE(work_.Write("good.txt", "frames 2\n"));
    ASSERT_TRUE(work_.Write("bad.txt", "frames 2\njump 3\n"));
    ASSERT_TRUE(work_.Write("fails.txt", "frames 2\nexpect-mode 6\n"));
    const std::string good = Quoted(work_.File("good.txt"));
    EXPECT_EQ(run(good + " " + Quoted(work_.File("bad.txt"))), 2);
    EXPECT_NE(work_.Read("err.txt").find("bad.txt:2: unknown command 'jump'"), std::string::npos) << work_.Read("err.txt");
    EXPECT_TRUE(work_.Read("out.txt").empty()) << "no game started";
    EXPECT_EQ(run(Quoted(work_.File("fails.txt")) + " " + good), 1);
    EXPECT_NE(work_.Read("err.txt").find("fails.txt:2: expect-mode 6 failed"), std::string::npos) << work_.Read("err.txt");
    EXPECT_NE(work_.Read("err.txt").find("good.txt: not played"), std::string::npos) << work_.Read("err.txt");
}

// ---- Pairs of examples in one process

// Every value the tool reads, each index of the indexed ones: printed at a script's start, before
// each of its pictures and before its last frames, they show what one game left to the next.
std::string PrintBlock() {
    static const char* const kSingle[] = {
        "mode", "map", "scenario", "leader", "party", "window", "inn", "scenario-gold", "scenario-exp", "screen",
        "balloons", "music", "monsters", "message-box", "run-type", "status-style", "selected", "roster",
        "warehouse-items", "warehouse-page", "volume-bgm", "volume-se"};
    static const std::pair<const char*, int> kIndexed[] = {
        {"gold", 10}, {"exp", 10}, {"age", 10}, {"level", 10}, {"party-mark", 10}, {"commission", 10},
        {"roster-hp", 10}, {"roster-status", 10}, {"roster-herbs", 10}, {"stats", 10}, {"piety", 10},
        {"job", 10}, {"training", 10}, {"flag", 32}, {"object-hp", 64}, {"object-cell", 64}, {"hp", 4},
        {"max-hp", 4}, {"mp", 4}, {"status", 4}, {"herbs", 4}, {"member", 4}, {"member-age", 4}, {"item", 24},
        {"save-slot", 10}, {"roster-item", 60}, {"roster-item-magic", 60}, {"warehouse", 256}, {"talk", 9},
        {"line", 24}};
    std::string block;
    for (const char* name : kSingle) block += std::string("print ") + name + "\n";
    for (const auto& [name, count] : kIndexed) {
        for (int i = 0; i < count; ++i) block += std::string("print ") + name + " " + std::to_string(i) + "\n";
    }
    return block;
}

// The example with the print block at its start, before each `shot` and before its last `frames`
// (a script whose game closes itself runs no further).
std::string WithPrints(const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("frames ", 0) == 0) last = i;
    }
    const std::string block = PrintBlock();
    std::string out = block;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("shot ", 0) == 0 || i == last) out += block;
        out += lines[i] + "\n";
    }
    return out;
}

struct Played {
    int exitCode = -1;
    std::string err;
    std::vector<std::string> prints;  // the "frame F: NAME = VALUE" lines, in order
};

struct PairScript {
    std::string name;
    bool afterEnding = false;  // starts where the ending leaves the game (the party in the roster)
};

// Plays the scripts in a row in one replay process, each with the options its header names (and
// a fixed clock when it names none: every map load seeds the random numbers from it), its
// pictures into shots-NAME of the work folder.
Played PlayInOneProcess(const TempDir& work, const std::string& data, const std::vector<PairScript>& scripts) {
    std::string command = Quoted(std::string(VELMORAND_BINARY_DIR) + "/velmorand-replay") + " " + Quoted(data);
    for (const PairScript& script : scripts) {
        const std::string text = ReadSource("tools/replay/examples/" + script.name + ".txt");
        const std::string file = script.name + ".txt";
        if (!work.Write(file, WithPrints(text))) return {};
        std::string options = DocumentedOptions(text, script.name);
        // The header line names the example's path; the copy with the prints is played here.
        options += options.find("--time") == std::string::npos ? " --time 2024-04-01T12:00" : "";
        command += " " + Quoted(work.File(file)) + " " + options + " --out " + Quoted(work.File("shots-" + script.name)) +
                   (script.afterEnding ? " --after-ending" : "");
    }
    command += " >" + Quoted(work.File("out.txt")) + " 2>" + Quoted(work.File("err.txt"));
    Played played;
    const int status = std::system(command.c_str());
    played.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    played.err = work.Read("err.txt");
    std::istringstream out(work.Read("out.txt"));
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("frame ", 0) == 0) played.prints.push_back(line);
    }
    return played;
}

// A pair of examples and the edges of the game's life that the two cover, each after the other.
struct ExamplePair {
    const char* first;
    const char* second;
    bool secondAfterEnding;
};

// Chosen to cover every edge between two games, with short examples:
// - ending, characters: a load from the town, scenario start, map loads and the ending with its
//   own return to the title; a new game from the title, characters made and deleted;
// - field-road, opening: a load into the field, a wipe-out (the ice trap loses the party, the
//   town takes back what the script kept); the opening's start and pictures after another game;
// - walk, music-player: a departure, map loads by doors, the town entered from the field; a
//   setting (--set ClearFlag=2) for one game only;
// - walk-speed, settings: a setting (--set RunType=2) the field reads from the first step, and
//   settings changed in the game (the help line, the sound effects), neither for the next game;
//   the main menu's end of the game, after which the next starts the game again in the process;
// - town-round-trip, new-game: the program's second start in one process, its town windows in
//   pictures; a new game's characters buying at the shop and departing;
// - spells, field-load after the ending: a save loaded from the town over the party that the
//   ending put back in the roster, a save and a load in the field.
const ExamplePair kExamplePairs[] = {
    {"ending", "characters", false},
    {"field-road", "opening", false},
    {"walk", "music-player", false},
    {"walk-speed", "settings", false},
    {"town-round-trip", "new-game", false},
    {"spells", "field-load", true},
};

void PrintTo(const ExamplePair& pair, std::ostream* out) {
    *out << pair.first << " and " << pair.second << (pair.secondAfterEnding ? " after the ending" : "");
}

class ReplayPair : public ReplayRun, public ::testing::WithParamInterface<ExamplePair> {};

// Each script of a pair, played after the other in one process (both ways), prints the values
// and takes the pictures it does alone in a fresh process: a game leaves nothing to the next.
TEST_P(ReplayPair, EachPlaysAsAloneAfterTheOther) {
    const ExamplePair pair = GetParam();
    std::map<std::string, Played> alone;
    std::map<std::string, std::unique_ptr<TempDir>> aloneWork;
    for (const char* name : {pair.first, pair.second}) {
        aloneWork[name] = std::make_unique<TempDir>();
        alone[name] = PlayInOneProcess(*aloneWork[name], demo_.Path(), {{name, false}});
        ASSERT_EQ(alone[name].exitCode, 0) << name << ": " << alone[name].err;
    }
    const std::vector<std::vector<PairScript>> orders = {
        {{pair.first, false}, {pair.second, pair.secondAfterEnding}},
        {{pair.second, false}, {pair.first, pair.secondAfterEnding}},
    };
    const std::string block = PrintBlock();
    const size_t startBlock = static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
    for (const std::vector<PairScript>& order : orders) {
        const std::string played = order[0].name + " then " + order[1].name;
        SCOPED_TRACE(played);
        const TempDir work;
        const Played both = PlayInOneProcess(work, demo_.Path(), order);
        ASSERT_EQ(both.exitCode, 0) << both.err;
        size_t at = 0;
        for (const PairScript& script : order) {
            const std::vector<std::string>& expected = alone[script.name].prints;
            ASSERT_LE(at + expected.size(), both.prints.size()) << script.name;
            // After the ending the party is in the roster by design until the script loads a save.
            for (size_t i = script.afterEnding ? startBlock : 0; i < expected.size(); ++i) {
                if (both.prints[at + i] != expected[i]) {
                    ADD_FAILURE() << script.name << " prints " << both.prints[at + i] << "\n  alone it prints "
                                  << expected[i];
                    break;
                }
            }
            at += expected.size();
            const std::string shots = "shots-" + script.name;
            for (const std::string& picture : aloneWork[script.name]->List(shots)) {
                EXPECT_TRUE(work.Read(shots + "/" + picture) == aloneWork[script.name]->Read(shots + "/" + picture))
                    << script.name << ": " << picture << " differs from the one it takes alone";
            }
        }
        EXPECT_EQ(at, both.prints.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ReplayPair, ::testing::ValuesIn(kExamplePairs),
                         [](const ::testing::TestParamInfo<ExamplePair>& info) {
                             std::string name = std::string(info.param.first) + "_" + info.param.second;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace

// The field's pictures over the demo data: the wipe, then the map with its party, status panel,
// command bar and borders, and the pool's water a frame of its animation later.
TEST_F(ReplayRun, TheFieldPicturesShowTheMapItsPartyItsPanelAndItsWater) {
    const Outcome run = Replay(work_, demo_.Path(), ReadSource("tools/replay/examples/field-pictures.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    datakit::Bitmap wipe, field, later;
    ASSERT_TRUE(ReadPicture(work_, "field-wipe", wipe));
    ASSERT_TRUE(ReadPicture(work_, "field", field));
    ASSERT_TRUE(ReadPicture(work_, "field-later", later));
    using Rgb = std::array<uint8_t, 3>;
    auto at = [](const datakit::Bitmap& p, int x, int y) {
        const uint8_t* rgb = p.pixels.data() + (static_cast<size_t>(y) * 640 + x) * 3;
        return Rgb{rgb[0], rgb[1], rgb[2]};
    };
    struct Area {
        int x0, y0, x1, y1;
    };
    auto count = [&](const datakit::Bitmap& p, Area a, auto&& test) {
        size_t n = 0;
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) n += test(at(p, x, y), x, y) ? 1 : 0;
        }
        return n;
    };
    auto same = [&](const datakit::Bitmap& a, const datakit::Bitmap& b, Area r) {
        return count(a, r, [&](Rgb c, int x, int y) { return c != at(b, x, y); }) == 0;
    };
    auto black = [](Rgb c, int, int) { return c == Rgb{0, 0, 0}; };
    const Area map{16, 0, 624, 464};
    const size_t mapPixels = 608 * 464;

    // The wipe shows the map through its dither; standing, the map has (next to) no black.
    EXPECT_GT(count(wipe, map, black), mapPixels / 3);
    EXPECT_LT(count(field, map, black), mapPixels / 100);
    // Borders and the command bar are painted with the map and stand through the wipe.
    for (Area fixed : {Area{0, 0, 16, 480}, Area{624, 0, 640, 480}, Area{16, 464, 624, 480}}) {
        EXPECT_TRUE(same(wipe, field, fixed)) << fixed.x0 << "," << fixed.y0;
        EXPECT_TRUE(same(field, later, fixed)) << fixed.x0 << "," << fixed.y0;
        EXPECT_LT(count(field, fixed, black), static_cast<size_t>((fixed.x1 - fixed.x0) * (fixed.y1 - fixed.y0) / 4))
            << fixed.x0 << "," << fixed.y0;
    }
    // The status panel: each member's HP and MP bars end in a frame row 48 pixels long.
    const Rgb frame = at(field, 48, 31);
    for (int member = 0; member < 2; ++member) {
        for (int row : {31 + 32 * member, 41 + 32 * member}) {
            EXPECT_EQ(count(field, Area{48, row, 96, row + 1}, [&](Rgb c, int, int) { return c == frame; }), 48u)
                << "member " << member << " row " << row;
        }
    }
    // The party stands on its arrival cell: colours of its sprites are found there and in the
    // panel's portraits, nowhere else on the map below the panel.
    const Area leader{64, 400, 112, 448};
    std::set<Rgb> elsewhere;
    for (int y = 96; y < 464; ++y) {
        for (int x = 16; x < 624; ++x) {
            if (x < leader.x0 || x >= leader.x1 || y < leader.y0 || y >= leader.y1) elsewhere.insert(at(field, x, y));
        }
    }
    std::set<Rgb> own;
    count(field, leader, [&](Rgb c, int, int) {
        if (elsewhere.count(c) == 0) own.insert(c);
        return false;
    });
    EXPECT_GE(count(field, leader, [&](Rgb c, int, int) { return own.count(c) != 0; }), 100u);
    EXPECT_GT(count(field, Area{16, 16, 48, 48}, [&](Rgb c, int, int) { return own.count(c) != 0; }), 0u)
        << "the leader's portrait";
    // Eight frames on, the pool's water shows its next frame; the ground beside it stands still.
    EXPECT_FALSE(same(field, later, Area{288, 448, 352, 464}));
    EXPECT_TRUE(same(field, later, Area{352, 448, 608, 464}));
    EXPECT_TRUE(same(field, later, Area{16, 112, 624, 448}));
}
