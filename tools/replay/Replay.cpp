/*
 * Plays a list of script commands into the game through the headless platform's event queue, one
 * main loop turn at a time. Turn first settles the turn before it (timing, message boxes, keys to
 * release), then runs commands until one asks for frames, quits or fails. A failure stores an exit
 * code and sends a quit, and Finish weighs that code against the way the game ended. Begin belongs
 * before a script's first turn, and CloseLastTurn after the last one and before the figures are
 * printed.
 */
#include "Replay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <utility>

#include "GameValues.h"
#include "ShotBmp.h"
#include "engine/GameGlobals.h"
#include "app/MainLoop.h"
#include "platform/Display.h"
#include "platform/Pointer.h"
#include "platform/headless/Headless.h"

namespace replay {
namespace {

const char* ModeName(uint16_t mode) {
    switch (mode) {
        case kModeOpening: return "opening";
        case kModeTransition: return "transition";
        case kModeScenario: return "scenario";
        case kModeTown: return "town";
        case kModeTitle: return "title";
        case kModeEnding: return "ending";
        default: return "unknown";
    }
}

// Takes a copy because sorting would disturb the caller's frame order. The list must not be empty.
// For 4, 1, 3, 2 the sorted middle pair is 2 and 3, giving 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void PushKey(platform::Key key, bool down) {
    platform::Event event;
    event.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
    event.key = key;
    platform::headless::PushEvent(event);
}

}  // namespace

Replay::Replay(std::vector<Command> commands, std::string scriptName, std::string outFolder)
    : commands_(std::move(commands)), scriptName_(std::move(scriptName)), outFolder_(std::move(outFolder)) {}

// A plain function for a callback that carries only a pointer; self must be a Replay that is still
// alive.
void Replay::OnTurn(void* self) { static_cast<Replay*>(self)->Turn(); }

// The game's work is measured from the end of one call to the start of the next, which is why the
// clock is read before anything else here.
void Replay::Turn() {
    const Clock::time_point now = Clock::now();
    if (turnOpen_) {
        CloseTurn(now);
    }
    ReportMessageBoxes();
    // The game may have moved the pointer itself (key steering); clicks go where it is now.
    platform::GetPointer(pointerX_, pointerY_);
    // Releases come before new commands, so a pressed key or button stays down for one whole turn,
    // and a second press of it can follow in this same turn.
    LetGo();
    if (ended_ && !closed_) {
        // The script's last frame has run; its hands leave the keys before the next script.
        LetGoOfHeld();
        closed_ = true;
    } else if (!quitSent_ && !ended_) {
        // The turn that reads a frames command uses up one of its frames. With a count of 3 the
        // counter goes to 2 at once, then 1, then 0, and the next command runs three turns after
        // the first. A count of 0 still ends the turn, just as 1 does.
        if (framesLeft_ == 0) {
            RunUntilFrames();
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
        }
    }
    // Mode and frame counter are noted now because the game may change both during the turn; the
    // time is charged to the mode in which the turn began.
    turnMode_ = GameMode;
    turnFramesRun_ = FramesRun;
    turnOpen_ = true;
    // Started last, so that writing pictures does not count as the game's work.
    turnStart_ = Clock::now();
}

void Replay::CloseTurn(Clock::time_point now) {
    ++turnsRun_;
    ModeFigures& figures = modes_[turnMode_];
    // An unchanged frame counter means the loop turned without running a frame. Such turns are
    // only counted, since their short times would pull the median down.
    if (FramesRun != turnFramesRun_) {
        const double ms = std::chrono::duration<double, std::milli>(now - turnStart_).count();
        if (ms > figures.slowestMs) {
            figures.slowestMs = ms;
            figures.slowestTurn = turnsRun_;
        }
        figures.frameMs.push_back(ms);
    } else {
        ++figures.turnsWithoutFrame;
    }
}

// boxesSeen_ walks along a record that only needs reading onward, so each box is printed once
// however often this is called.
void Replay::ReportMessageBoxes() {
    const std::vector<platform::headless::MessageBoxRecord>& boxes = platform::headless::MessageBoxes();
    for (; boxesSeen_ < boxes.size(); ++boxesSeen_) {
        std::cerr << "frame " << turnsRun_ << ": message box \"" << boxes[boxesSeen_].caption << "\": "
                  << boxes[boxesSeen_].text << "\n";
    }
}

void Replay::LetGo() {
    for (const Release& release : releases_) {
        if (release.isKey) {
            PushKey(release.key, false);
        } else {
            PushButton(release.button, false);
        }
    }
    releases_.clear();
}

void Replay::RunUntilFrames() {
    while (next_ < commands_.size()) {
        // The position moves on before the command runs, so a command that stops the script is not
        // later taken for one never reached.
        const Command& command = commands_[next_++];
        if (command.op == Op::Frames) {
            framesLeft_ = command.count;
            return;
        }
        if (!Run(command)) {
            return;
        }
    }
    EndScript();
}

// Reached only once the commands run out; after a closing frames command that is when its turns
// have passed. With followed_ set the game stays open, and the next Turn releases the held keys.
void Replay::EndScript() {
    if (followed_) {
        ended_ = true;
        return;
    }
    // The end of the last script closes the window, as its `quit` would.
    SendQuit();
}

void Replay::LetGoOfHeld() {
    for (platform::Key key : heldKeys_) PushKey(key, false);
    heldKeys_.clear();
}

// The record of boxes also holds those of earlier scripts. Both the printing here and the
// message-box value must start from its present end, or old boxes would be taken for this
// script's.
void Replay::Begin() {
    boxesSeen_ = platform::headless::MessageBoxes().size();
    SetMessageBoxBase(boxesSeen_);
}

// The final turn has no following Turn to close it. Clearing the flag makes a second call harmless
// to the figures.
void Replay::CloseLastTurn() {
    if (turnOpen_) CloseTurn(Clock::now());
    turnOpen_ = false;
}

// True when nothing has failed and only waiting or quitting is left: a remaining frames and quit
// pass, a remaining expect does not. Finish applies the same test but reports the command.
bool Replay::EndedWithTheGame() const {
    for (size_t i = next_; i < commands_.size(); ++i) {
        if (commands_[i].op != Op::Frames && commands_[i].op != Op::Quit) return false;
    }
    return exitCode_ == kExitOk;
}

// Returns whether the script may go on within this turn; false after a quit or a failure.
bool Replay::Run(const Command& command) {
    switch (command.op) {
        case Op::Press:
            PushKey(command.key, true);
            releases_.push_back({true, command.key, {}});
            return true;
        case Op::Down:
            PushKey(command.key, true);
            // A repeated down sends the event again but is listed once, so one up clears it.
            if (std::find(heldKeys_.begin(), heldKeys_.end(), command.key) == heldKeys_.end()) {
                heldKeys_.push_back(command.key);
            }
            return true;
        case Op::Up:
            PushKey(command.key, false);
            heldKeys_.erase(std::remove(heldKeys_.begin(), heldKeys_.end(), command.key), heldKeys_.end());
            return true;
        // The stored position changes at once, because a click later in this turn uses it and the
        // real pointer is not asked again until the next turn.
        case Op::Mouse: {
            platform::Event move;
            move.type = platform::EventType::MouseMove;
            move.x = pointerX_ = command.x;
            move.y = pointerY_ = command.y;
            platform::headless::PushEvent(move);
            return true;
        }
        // The first click is complete here and the second comes from the case below: down, up,
        // down now, and the last up on the next turn.
        case Op::DoubleClick:
            PushButton(command.button, true);
            PushButton(command.button, false);
            [[fallthrough]];
        case Op::Click:
            PushButton(command.button, true);
            releases_.push_back({false, platform::Key::None, command.button});
            return true;
        case Op::Shot: return Shot(command);
        case Op::ExpectMode: return ExpectMode(command);
        case Op::Expect: return Expect(command);
        // The name must already be known to be valid, as the lookup is not tested for null; count
        // carries the index. Expect relies on the same.
        case Op::Print: {
            const GameValueName* value = FindGameValue(command.name);
            std::cout << "frame " << turnsRun_ << ": " << command.name
                      << (value->indexed ? " " + std::to_string(command.count) : "") << " = "
                      << ReadGameValue(*value, command.count) << std::endl;
            return true;
        }
        case Op::Quit: SendQuit(); return false;
        // RunUntilFrames handles this command itself before calling here.
        case Op::Frames: return true;
    }
    return true;
}

void Replay::PushButton(platform::MouseButton button, bool down) {
    platform::headless::PushMouseButton(button, down, pointerX_, pointerY_);
}

bool Replay::Shot(const Command& command) {
    std::vector<uint32_t> frame(static_cast<size_t>(platform::kScreenWidth) * platform::kScreenHeight);
    if (!platform::ReadVisibleFrame(frame.data())) {
        Fail(kExitNoPicture, command, "there is no picture on screen to take");
        return false;
    }
    const std::vector<uint8_t> file = EncodeBmp24(frame.data(), platform::kScreenWidth, platform::kScreenHeight);
    const std::string path = outFolder_ + "/" + command.name + ".bmp";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing before the test flushes the buffered bytes, so a write that fails only at that point
    // is noticed too.
    out.close();
    if (!out) {
        Fail(kExitNoPicture, command, "cannot write " + path);
        return false;
    }
    return true;
}

bool Replay::ExpectMode(const Command& command) {
    if (GameMode == command.count) {
        return true;
    }
    Fail(kExitFailed, command,
         "expect-mode " + std::to_string(command.count) + " failed at frame " + std::to_string(turnsRun_) +
             ": the game is in mode " + std::to_string(GameMode) + " (" + ModeName(GameMode) + ")");
    return false;
}

bool Replay::Expect(const Command& command) {
    const GameValueName* value = FindGameValue(command.name);
    const std::string actual = ReadGameValue(*value, command.count);
    // The comparison is between texts, so 07 does not match a value of 7.
    if (actual == command.value) {
        return true;
    }
    const std::string named = command.name + (value->indexed ? " " + std::to_string(command.count) : "");
    Fail(kExitFailed, command,
         "expect " + named + " " + command.value + " failed at frame " + std::to_string(turnsRun_) + ": it is " +
             (actual.empty() ? "empty" : actual));
    return false;
}

// quitSent_ keeps Turn from running further commands and tells Finish that the end was asked for.
void Replay::SendQuit() {
    platform::Event quit;
    quit.type = platform::EventType::Quit;
    platform::headless::PushEvent(quit);
    quitSent_ = true;
}

// The queue is flushed before the quit is pushed; in the other order the quit could be thrown away
// with the rest.
void Replay::Fail(int exitCode, const Command& command, const std::string& message) {
    std::cerr << scriptName_ << ":" << command.line << ": " << message << "\n";
    exitCode_ = exitCode;
    // Nothing more of the script reaches the game: it only closes.
    platform::FlushInputEvents();
    SendQuit();
}

// The script's own failure outranks the game's exit code. A game that ends unasked is always
// reported, but fails the script only if a command other than frames or quit was left.
int Replay::Finish(int gameExitCode) {
    ReportMessageBoxes();
    if (exitCode_ != kExitOk) {
        return exitCode_;
    }
    if (!quitSent_) {
        std::cerr << scriptName_ << ": the game ended by itself at frame " << turnsRun_ << "\n";
        // What is left only lets time pass or closes the window: a script may end that way.
        for (size_t i = next_; i < commands_.size(); ++i) {
            if (commands_[i].op != Op::Frames && commands_[i].op != Op::Quit) {
                std::cerr << scriptName_ << ":" << commands_[i].line << ": not reached\n";
                return kExitFailed;
            }
        }
    }
    if (gameExitCode != 0) {
        std::cerr << "the game ended with exit code " << gameExitCode << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

void Replay::PrintFigures(std::ostream& out) const {
    for (const auto& [mode, figures] : modes_) {
        // The parts share one buffer: used is the length so far, and each later part starts on the
        // terminator of the one before.
        char line[160];
        int used = std::snprintf(line, sizeof(line), "mode %u (%s): %zu frames", static_cast<unsigned>(mode),
                                 ModeName(mode), figures.frameMs.size());
        // A mode may have had only turns without a frame, and Median needs at least one time.
        if (!figures.frameMs.empty()) {
            used += std::snprintf(line + used, sizeof(line) - static_cast<size_t>(used),
                                  ", work per frame median %.3f ms, max %.3f ms (frame %u)", Median(figures.frameMs),
                                  figures.slowestMs, static_cast<unsigned>(figures.slowestTurn));
        }
        if (figures.turnsWithoutFrame != 0) {
            std::snprintf(line + used, sizeof(line) - static_cast<size_t>(used), ", %u turns without a frame",
                          static_cast<unsigned>(figures.turnsWithoutFrame));
        }
        out << line << "\n";
    }
}

}  // namespace replay
