// The whole game on the SDL backend with SDL's dummy drivers: it starts, shows its first mode
// and ends cleanly when the window is closed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "app/Startup.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("velmorand-sdl-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "run");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELMORAND_DIR", folder_.c_str(), 1);
        // The program folder is found once per process, as the game starts once; a test that
        // starts it again in the same process names its own.
        platform::SetProgramFolder(folder_.c_str());
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
        // The title sequence opens the main archive at start-up; one without members will do.
        std::FILE* archive = std::fopen((folder_ / "TOWNDAT.BIN").c_str(), "wb");
        ASSERT_NE(archive, nullptr);
        const unsigned char noMembers[2] = {0, 0};
        std::fwrite(noMembers, 1, sizeof(noMembers), archive);
        std::fclose(archive);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(GameStartTest, StartsInTheOpeningAndEndsWhenTheWindowCloses) {
    ASSERT_TRUE(platform::Init());
    // The window's close arrives as the first event the loop takes.
    SDL_Event close{};
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(GameMode, kModeOpening);
    EXPECT_EQ(WorkBuffer, nullptr) << "the blocks are freed at shutdown";
    platform::Shutdown();
    // The settings were written where a player's are kept.
    EXPECT_TRUE(fs::exists(folder_ / "config" / "velmorand" / "settings.txt"));
}

// The settings file as a player may leave it. The game starts and ends whatever stands there,
// keeps what it can read, and never waits on or swallows what is not a settings file.
struct SettingsCase {
    const char* name;
    enum Kind { ByteOrderMark, NamedPipe, DeviceLink, SparseTerabyte } kind;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileStart : public GameStartTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    fs::path File() const { return folder_ / "config" / "velmorand" / "settings.txt"; }
    std::string Read() const {
        std::string text;
        if (std::FILE* f = std::fopen(File().c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
};

TEST_P(SettingsFileStart, TheGameStartsAndEndsAndKeepsWhatItCanRead) {
    fs::create_directories(File().parent_path());
    const std::string stored = "\xEF\xBB\xBF[SOFTWARE\\Orvessa\\Velmorand]\nVolumeBGM=3\nVolumeSE=4\n";
    switch (GetParam().kind) {
        case SettingsCase::ByteOrderMark:
        case SettingsCase::SparseTerabyte: {
            std::FILE* f = std::fopen(File().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(stored.data(), 1, stored.size(), f);
            std::fclose(f);
            if (GetParam().kind == SettingsCase::SparseTerabyte) {
                ASSERT_EQ(truncate(File().c_str(), int64_t{1} << 40), 0);
            }
            break;
        }
        case SettingsCase::NamedPipe: ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); break;
        case SettingsCase::DeviceLink: fs::create_symlink("/dev/zero", File()); break;
    }
    ASSERT_TRUE(platform::Init());
    SDL_Event close{};
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    alarm(60);  // a start-up stuck on the settings file ends the test as a failure
    EXPECT_EQ(WinMain(), 0);
    alarm(0);
    platform::Shutdown();

    switch (GetParam().kind) {
        case SettingsCase::ByteOrderMark:
            // Read with its section, so the volumes were the player's and are written back.
            EXPECT_NE(Read().find("VolumeBGM=3\n"), std::string::npos) << Read();
            EXPECT_NE(Read().find("VolumeSE=4\n"), std::string::npos) << Read();
            break;
        case SettingsCase::NamedPipe:
        case SettingsCase::DeviceLink:
            // Refused as missing: a real settings file with the defaults took its place.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
            EXPECT_NE(Read().find("VolumeBGM=9\n"), std::string::npos) << Read();
            break;
        case SettingsCase::SparseTerabyte:
            // Refused and left as it stands.
            EXPECT_EQ(fs::file_size(File()), uintmax_t{1} << 40);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFileStart,
    ::testing::Values(SettingsCase{"ByteOrderMark", SettingsCase::ByteOrderMark},
                      SettingsCase{"NamedPipe", SettingsCase::NamedPipe},
                      SettingsCase{"DeviceLink", SettingsCase::DeviceLink},
                      SettingsCase{"SparseTerabyte", SettingsCase::SparseTerabyte}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

}  // namespace
