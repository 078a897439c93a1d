// velmorand-replay DATA_DIR SCRIPT [OPTIONS] [SCRIPT [OPTIONS]]...
//   OPTIONS: [--out DIR] [--set Name=value]... [--time YYYY-MM-DDTHH:MM] [--keep DIR] [--read-only-save]
//            [--after-ending]
// runs the game's own start-up, main loop and shutdown on the headless backend over a copy of
// DATA_DIR, driven by SCRIPT; what the game writes (saves) goes into the copy, never into DATA_DIR.
// The copy is removed at the end, unless --keep names a new folder for it to stay in. Pictures go
// to --out DIR, or else to shots/NAME beside the tool (inside the build folder), NAME being the
// script's file name without its extension: never into the folder the tool is run from.
// --read-only-save makes the copy's SAVE folder read-only, as a player's write-protected folder.
// Several scripts play one after another in the same process, each with the options that follow
// it (those before the first script go to the first) and a copy of DATA_DIR of its own: between
// two scripts the game goes back to the title as after the ending and starts a new game, as a
// player starting again would (the game starts again when the script before closed it);
// --after-ending leaves out the new game: the script starts where the ending leaves the game,
// the party back in the roster, and loads a save from the town as a player would.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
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

const char kUsage[] =
    "usage: velmorand-replay DATA_DIR SCRIPT [OPTIONS] [SCRIPT [OPTIONS]]...\n"
    "  OPTIONS: [--out DIR] [--set Name=value]... [--time YYYY-MM-DDTHH:MM] [--keep DIR] [--read-only-save]\n"
    "           [--after-ending]\n";

// One script and the options that apply to it alone.
struct ScriptOptions {
    std::string script;
    std::string outFolder;  // empty: the default folder beside the tool
    std::vector<std::string> settings;
    std::string time;
    std::string keep;
    bool readOnlySave = false;
    bool afterEnding = false;
};

struct Options {
    std::string dataFolder;
    std::vector<ScriptOptions> scripts;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    ScriptOptions leading;  // options before the first script: the first script's
    bool haveData = false;
    for (int i = 1; i < argc; ++i) {
        ScriptOptions& o = options.scripts.empty() ? leading : options.scripts.back();
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc && argv[i + 1][0] != '\0') {
            o.outFolder = argv[++i];
        } else if (arg == "--set" && i + 1 < argc) {
            o.settings.push_back(argv[++i]);
        } else if (arg == "--keep" && i + 1 < argc) {
            o.keep = argv[++i];
        } else if (arg == "--read-only-save") {
            o.readOnlySave = true;
        } else if (arg == "--after-ending") {
            o.afterEnding = true;
        } else if (arg == "--time" && i + 1 < argc) {
            o.time = argv[++i];
        } else if (arg.rfind("--time=", 0) == 0) {
            o.time = arg.substr(7);
        } else if (arg.rfind("--out=", 0) == 0 && arg.size() > 6) {
            o.outFolder = arg.substr(6);
        } else if (arg.rfind("--set=", 0) == 0) {
            o.settings.push_back(arg.substr(6));
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else if (!haveData) {
            options.dataFolder = arg;
            haveData = true;
        } else {
            options.scripts.push_back(options.scripts.empty() ? leading : ScriptOptions{});
            options.scripts.back().script = arg;
        }
    }
    return haveData && !options.scripts.empty();
}

// Far beyond any script.
constexpr uintmax_t kMaxScriptBytes = uintmax_t{16} << 20;

// Only a regular file of a bounded size is a script: a folder has no text, a pipe would wait for
// a writer and a device such as /dev/zero would never end. False with the reason in `why`.
bool ReadText(const std::string& path, std::string& text, std::string& why) {
    std::error_code fault;
    const fs::file_status kind = fs::status(path, fault);
    if (fault) {
        why = fault.message();
        return false;
    }
    if (!fs::is_regular_file(kind)) {
        why = "it is not a regular file";
        return false;
    }
    if (fs::file_size(path, fault) > kMaxScriptBytes || fault) {
        why = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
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
    std::map<std::string, uint32_t>& store = platform::headless::SettingsKey(kSettingsKey);
    store.clear();
    LoadSettings();
    SaveSettings();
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

// YYYY-MM-DDTHH:MM into the local time every clock reading of the game then gives.
bool ReadTime(const std::string& text, platform::LocalTime& time) {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char tail = 0;
    if (text.size() != 16 || std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u%c", &year, &month, &day, &hour,
                                         &minute, &tail) != 5) {
        return false;
    }
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return false;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    time.hour = static_cast<uint16_t>(hour);
    time.minute = static_cast<uint16_t>(minute);
    return true;
}

// Far beyond any file of the game folder.
constexpr uintmax_t kMaxCopiedFileBytes = uintmax_t{256} << 20;

// Copies the folders and the regular files of `from` into `to`. A pipe would wait for a writer, a
// device never end, a sparse file of gigabytes would be written out in full: anything but a
// folder or a regular file of a bounded size is left out, with a line naming it.
bool CopyDataFolder(const fs::path& from, const fs::path& to) {
    std::error_code fault;
    fs::recursive_directory_iterator entry(from, fault);
    for (; !fault && entry != fs::recursive_directory_iterator(); entry.increment(fault)) {
        const fs::path target = to / fs::relative(entry->path(), from, fault);
        if (fault) return false;
        const fs::file_status kind = entry->status(fault);
        if (fault) return false;
        if (fs::is_directory(kind)) {
            fs::create_directories(target, fault);
            if (fault) return false;
            continue;
        }
        std::string leftOut;
        if (!fs::is_regular_file(kind)) {
            leftOut = "it is not a regular file";
        } else if (entry->file_size(fault) > kMaxCopiedFileBytes || fault) {
            leftOut = "it is larger than " + std::to_string(kMaxCopiedFileBytes) + " bytes";
        }
        if (!leftOut.empty()) {
            std::cerr << "velmorand-replay: " << entry->path().string() << " is left out of the copy: " << leftOut
                      << "\n";
            fault.clear();
            continue;
        }
        fs::copy_file(entry->path(), target, fault);
        if (fault) return false;
    }
    return !fault;
}

// The game plays over a copy of the data folder, removed when the replay ends unless it was
// asked to stay in a folder of its own (which must not exist yet).
class DataCopy {
public:
    bool Make(const std::string& source, const std::string& keep) {
        std::error_code fault;
        if (!keep.empty()) {
            if (!fs::create_directory(keep, fault)) return false;
            kept_ = true;
            path_ = keep;
            return CopyDataFolder(source, path_);
        }
        const fs::path base = fs::temp_directory_path(fault);
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = base / ("velmorand-replay-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
            if (fs::create_directory(candidate, fault)) path_ = candidate;
        }
        if (path_.empty()) return false;
        return CopyDataFolder(source, path_);
    }
    // The SAVE folder and its files lose their write permission. Where permissions bind nothing
    // (a replay run by root) the folder is also made immutable; false when it still takes a new
    // file.
    bool ProtectSaveFolder() {
        std::error_code fault;
        saveFolder_ = path_ / "SAVE";
        fs::create_directory(saveFolder_, fault);
        for (const fs::directory_entry& entry : fs::directory_iterator(saveFolder_, fault)) {
            fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove, fault);
        }
        fs::permissions(saveFolder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, fault);
        if (!TakesNewFile()) return true;
        immutable_ = SetImmutable(true);
        return immutable_ && !TakesNewFile();
    }
    ~DataCopy() {
        std::error_code fault;
        if (!saveFolder_.empty()) {
            if (immutable_) SetImmutable(false);
            fs::permissions(saveFolder_, fs::perms::owner_all, fs::perm_options::add, fault);
            for (const fs::directory_entry& entry : fs::directory_iterator(saveFolder_, fault)) {
                fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, fault);
            }
        }
        if (!path_.empty() && !kept_) fs::remove_all(path_, fault);
    }
    std::string Path() const { return path_.string(); }

private:
    bool TakesNewFile() const {
        const fs::path probe = saveFolder_ / "velmorand-replay-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    bool SetImmutable(bool on) const {
        const int fd = ::open(saveFolder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    fs::path path_;
    fs::path saveFolder_;
    bool kept_ = false;
    bool immutable_ = false;
};

// shots/NAME in the folder of the tool itself, which the build puts under build/.
fs::path DefaultOutFolder(const char* argv0, const std::string& script) {
    std::error_code fault;
    fs::path tool = fs::read_symlink("/proc/self/exe", fault);
    if (fault || tool.empty()) tool = fs::absolute(argv0, fault);
    return tool.parent_path() / "shots" / fs::path(script).stem();
}

bool TakesPictures(const std::vector<replay::Command>& commands) {
    for (const replay::Command& command : commands) {
        if (command.op == replay::Op::Shot) return true;
    }
    return false;
}

// A script read and ready to play: its own copy of the data, its pictures' folder, its time.
struct Part {
    ScriptOptions options;
    std::unique_ptr<replay::Replay> replay;
    DataCopy data;
    bool fixedTime = false;
    platform::LocalTime time;
};

// Reads, checks and prepares one script before any game starts, so that a mistake in the last
// script is found before the first has played; the exit code when it cannot be played.
int PreparePart(const char* argv0, const std::string& dataFolder, Part& part) {
    ScriptOptions& options = part.options;
    std::string text, why;
    if (!ReadText(options.script, text, why)) {
        std::cerr << "velmorand-replay: cannot read " << options.script << ": " << why << "\n";
        return kExitBadInput;
    }
    std::vector<replay::Command> commands;
    replay::ScriptError error;
    if (!replay::ParseScript(text, commands, error)) {
        std::cerr << options.script << ":" << error.line << ": " << error.message << "\n";
        return kExitBadInput;
    }
    std::error_code fault;
    const bool defaultOut = options.outFolder.empty();
    if (defaultOut) options.outFolder = DefaultOutFolder(argv0, options.script).string();
    if (TakesPictures(commands)) {
        fs::create_directories(options.outFolder, fault);
        if (!fs::is_directory(options.outFolder, fault)) {
            std::cerr << "velmorand-replay: cannot make the folder " << options.outFolder << "\n";
            return replay::kExitNoPicture;
        }
        if (defaultOut) std::cerr << "velmorand-replay: pictures go to " << options.outFolder << "\n";
    }
    // The settings are checked here against a store of defaults; each script gets its own store
    // when it starts.
    if (!PrepareSettings(options.settings)) {
        return kExitBadInput;
    }
    part.fixedTime = !options.time.empty();
    if (part.fixedTime && !ReadTime(options.time, part.time)) {
        std::cerr << "velmorand-replay: --time " << options.time << ": expected YYYY-MM-DDTHH:MM\n";
        return kExitBadInput;
    }
    if (!part.data.Make(dataFolder, options.keep)) {
        std::cerr << "velmorand-replay: cannot copy " << dataFolder << " to play over"
                  << (options.keep.empty() ? "" : " into the new folder " + options.keep) << "\n";
        return kExitBadInput;
    }
    if (options.readOnlySave && !part.data.ProtectSaveFolder()) {
        std::cerr << "velmorand-replay: --read-only-save: cannot make the SAVE folder of the copy read-only here\n";
        return kExitBadInput;
    }
    part.replay = std::make_unique<replay::Replay>(std::move(commands), options.script,
                                                   fs::absolute(options.outFolder).string());
    return replay::kExitOk;
}

// What the computer holds for a script from its start: the settings store of its options, its
// clock, its copy of the data as the game's folder.
void EnterPart(Part& part) {
    PrepareSettings(part.options.settings);
    if (part.fixedTime) {
        platform::headless::SetLocalTime(part.time);
    } else {
        platform::headless::UseHostLocalTime();
    }
    platform::SetProgramFolder(part.data.Path());
    platform::SetCurrentFolder(part.data.Path());
    part.replay->Begin();
}

// Plays the parts in a row in one process. The main loop's frame hook passes each turn to the
// script under way; once a script is over the game goes back to the title as after the ending,
// with the settings, clock and data of the next script, which then plays from its first turn.
class Sequence {
public:
    explicit Sequence(std::vector<Part>& parts) : parts_(parts) {
        for (size_t i = 0; i + 1 < parts_.size(); ++i) parts_[i].replay->SetFollowed();
    }

    // The exit code of the first script that failed, else 0; what was not played is named.
    int Run() {
        SetFrameHook(&Sequence::OnTurn, this);
        int exitCode = replay::kExitOk;
        for (;;) {
            if (!platform::Init()) {
                std::cerr << "velmorand-replay: the platform could not start\n";
                exitCode = replay::kExitFailed;
                break;
            }
            // Idle waits of modes whose frame only waits for events end the turn instead of the game.
            platform::headless::SetQuitWhenIdle(false);
            EnterPart(parts_[current_]);
            const int gameExitCode = WinMain();
            platform::Shutdown();
            exitCode = parts_[current_].replay->Finish(gameExitCode);
            if (current_ + 1 == parts_.size() || exitCode != replay::kExitOk) break;
            // The game was closed (by the script's quit or its own menus): the next script
            // starts it again in a computer as fresh as a new process finds it.
            platform::headless::Reset();
            started_ = false;
            ++current_;
        }
        SetFrameHook(nullptr, nullptr);
        for (size_t i = current_ + 1; i < parts_.size(); ++i) {
            std::cerr << parts_[i].options.script << ": not played\n";
        }
        return exitCode;
    }

private:
    static void OnTurn(void* self) { static_cast<Sequence*>(self)->Turn(); }

    void Turn() {
        if (!started_) {
            started_ = true;
            startMicros_ = platform::headless::NowMicros();
        }
        if (parts_[current_].replay->Over() && current_ + 1 < parts_.size()) {
            parts_[current_].replay->CloseLastTurn();
            ++current_;
            EnterPart(parts_[current_]);
            // The pointer where a fresh process has it (the game reads it, and may have moved it).
            platform::headless::SetPointer(0, 0);
            StartAgainFromTitle(!parts_[current_].options.afterEnding);
            AlignClock();
        }
        parts_[current_].replay->Turn();
    }

    // What blinks by the clock (the pointer over a message, a message's prompt) reads its bits,
    // and frames wait for the display's blanks: the next script starts at the phase of both that
    // the first turn of a fresh process has, as if the clock had started with it.
    void AlignClock() {
        constexpr uint64_t kPeriodMicros = uint64_t{256} * 1000 * 1000;  // 2048 ms and whole seconds
        const uint64_t now = platform::headless::NowMicros();
        const uint64_t phase = startMicros_ % kPeriodMicros;
        uint64_t target = now - now % kPeriodMicros + phase;
        if (target < now) target += kPeriodMicros;
        platform::headless::AdvanceMicros(target - now);
    }

    std::vector<Part>& parts_;
    size_t current_ = 0;
    bool started_ = false;         // the process's first turn was seen
    uint64_t startMicros_ = 0;     // the clock at it
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    std::error_code fault;
    if (!fs::is_directory(options.dataFolder, fault)) {
        std::cerr << "velmorand-replay: " << options.dataFolder << " is not a folder\n";
        return kExitBadInput;
    }
    std::vector<Part> parts(options.scripts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].options = options.scripts[i];
        const int prepared = PreparePart(argv[0], options.dataFolder, parts[i]);
        if (prepared != replay::kExitOk) return prepared;
    }
    const int exitCode = Sequence(parts).Run();
    for (const Part& part : parts) {
        if (parts.size() > 1) std::cout << "script " << part.options.script << "\n";
        part.replay->PrintFigures(std::cout);
    }
    return exitCode;
}
