// velmorand-replay DATA_DIR SCRIPT [--out DIR] [--set Name=value]...: runs the game's own
// start-up, main loop and shutdown on the headless backend over DATA_DIR, driven by SCRIPT.
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "ReplayScript.h"
#include "app/MainLoop.h"
#include "engine/Settings.h"
#include "app/Startup.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;
using replay::kExitBadInput;

const char kUsage[] = "usage: velmorand-replay DATA_DIR SCRIPT [--out DIR] [--set Name=value]...\n";

struct Options {
    std::string dataFolder;
    std::string script;
    std::string outFolder = ".";
    std::vector<std::string> settings;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.outFolder = argv[++i];
        } else if (arg == "--set" && i + 1 < argc) {
            options.settings.push_back(argv[++i]);
        } else if (arg.rfind("--out=", 0) == 0) {
            options.outFolder = arg.substr(6);
        } else if (arg.rfind("--set=", 0) == 0) {
            options.settings.push_back(arg.substr(6));
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2 || options.outFolder.empty()) {
        return false;
    }
    options.dataFolder = positional[0];
    options.script = positional[1];
    return true;
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// The store starts from the defaults, written out by the game's own settings code so that it
// also names every setting there is; --set then changes one of them.
bool PrepareSettings(const std::vector<std::string>& changes) {
    LoadSettings();
    SaveSettings();
    std::map<std::string, uint32_t>& store = platform::headless::SettingsKey(kSettingsKey);
    for (const std::string& change : changes) {
        const size_t equals = change.find('=');
        const std::string name = change.substr(0, equals);
        uint32_t value = 0;
        const char* first = change.data() + (equals == std::string::npos ? change.size() : equals + 1);
        const char* end = change.data() + change.size();
        auto [stop, fault] = std::from_chars(first, end, value);
        if (equals == std::string::npos || store.count(name) == 0 || fault != std::errc() || stop != end ||
            first == end) {
            std::cerr << "velmorand-replay: --set " << change << ": expected Name=value with one of:";
            for (const auto& [known, ignored] : store) {
                std::cerr << " " << known;
            }
            std::cerr << "\n";
            return false;
        }
        store[name] = value;
    }
    return true;
}

int RunGame(replay::Replay& replay) {
    if (!platform::Init()) {
        std::cerr << "velmorand-replay: the platform could not start\n";
        return replay::kExitFailed;
    }
    // Idle waits of modes whose frame only waits for events end the turn instead of the game.
    platform::headless::SetQuitWhenIdle(false);
    SetFrameHook(&replay::Replay::OnTurn, &replay);
    const int gameExitCode = WinMain();
    SetFrameHook(nullptr, nullptr);
    platform::Shutdown();
    return replay.Finish(gameExitCode);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    std::string text;
    if (!ReadText(options.script, text)) {
        std::cerr << "velmorand-replay: cannot read " << options.script << "\n";
        return kExitBadInput;
    }
    std::vector<replay::Command> commands;
    replay::ScriptError error;
    if (!replay::ParseScript(text, commands, error)) {
        std::cerr << options.script << ":" << error.line << ": " << error.message << "\n";
        return kExitBadInput;
    }
    std::error_code fault;
    if (!fs::is_directory(options.dataFolder, fault)) {
        std::cerr << "velmorand-replay: " << options.dataFolder << " is not a folder\n";
        return kExitBadInput;
    }
    fs::create_directories(options.outFolder, fault);
    if (!fs::is_directory(options.outFolder, fault)) {
        std::cerr << "velmorand-replay: cannot make the folder " << options.outFolder << "\n";
        return replay::kExitNoPicture;
    }
    if (!PrepareSettings(options.settings)) {
        return kExitBadInput;
    }
    platform::SetProgramFolder(fs::absolute(options.dataFolder).string());
    replay::Replay replay(std::move(commands), options.script, fs::absolute(options.outFolder).string());
    const int exitCode = RunGame(replay);
    replay.PrintFigures(std::cout);
    return exitCode;
}
