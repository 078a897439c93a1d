// The game on a real X server that goes away under it, as at logout: the game must end at once,
// not hang in its exit. Runs the game program itself on a private Xvfb server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts a program with its output thrown away and `env` set over this process's environment;
// descriptors without close-on-exec (a pipe) pass on to it.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& mine : env) {
            replaced = replaced || entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        }
        if (!replaced) envp.push_back(*e);
    }
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// True when the process ended within the time; its wait status in `status`.
bool WaitEnd(pid_t pid, std::chrono::milliseconds within, int& status) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class DisplayLostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velmorand-xlost-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "config");
        fs::create_directories(folder_ / "run");
    }
    void TearDown() override {
        for (pid_t pid : {game_, server_}) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
    pid_t server_ = -1, game_ = -1;
};

TEST_F(DisplayLostTest, TheGameEndsAtOnceWhenTheXServerGoes) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    const std::string maker = std::string(VELMORAND_BINARY_DIR) + "/make-demo-data '" + folder_.string() + "/game' >/dev/null";
    ASSERT_EQ(std::system(maker.c_str()), 0);

    // The server names its display on the pipe once it is ready.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    server_ = Spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
    close(ready[1]);
    ASSERT_GT(server_, 0);
    std::string display;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') display += c;
    close(ready[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    // The game is past its start-up (its window and renderer made) once it reads its music
    // table: the folder is watched for that, so the server is not taken away half-way through
    // the graphics library's own start.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (folder_ / "game").c_str(), IN_OPEN), 0);
    game_ = Spawn({std::string(VELMORAND_BINARY_DIR) + "/velmorand"},
                  {"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                   "VELMORAND_DIR=" + (folder_ / "game").string(), "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                   "XDG_RUNTIME_DIR=" + (folder_ / "run").string(),
                   // An exit from inside Xlib skips the game's shutdown: what it still holds
                   // is no leak worth a report here.
                   "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(game_, 0);
    int status = 0;
    bool tableRead = false;
    const auto started = Clock::now();
    while (!tableRead && Clock::now() - started < std::chrono::seconds(60)) {
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            tableRead = tableRead || (event->len > 0 && std::string(event->name) == "BGMTABLE.DAT");
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        ASSERT_FALSE(WaitEnd(game_, std::chrono::milliseconds(20), status)) << "the game ended by itself";
    }
    close(watch);
    ASSERT_TRUE(tableRead) << "the game did not get through its start-up";
    ASSERT_FALSE(WaitEnd(game_, std::chrono::seconds(1), status)) << "the game ended by itself";

    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
    const bool ended = WaitEnd(game_, std::chrono::seconds(10), status);
    EXPECT_TRUE(ended) << "still running ten seconds after its display went";
    if (ended) {
        game_ = -1;
        EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal, status " << status;
    }
}

}  // namespace
