// The whole game on the SDL backend with SDL's dummy drivers: it starts, shows its first mode
// and ends cleanly when the window is closed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
