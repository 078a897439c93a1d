#pragma once
// Plays a read script into the running game between the turns of its main loop, writes the
// pictures it asks for, and keeps the host time of each frame's work per game mode.
#include <chrono>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ReplayScript.h"

namespace replay {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,    // an expect-mode or expect failed, or the game ended before the script was done
    kExitBadInput = 2,  // a bad script line, command line, script file or data folder
    kExitNoPicture = 3, // a picture could not be taken or written
};

class Replay {
public:
    Replay(std::vector<Command> commands, std::string scriptName, std::string outFolder);

    // The main loop's frame hook; `self` is the Replay.
    static void OnTurn(void* self);
    // One turn of the main loop, as OnTurn plays it.
    void Turn();
    // Another script follows this one: the end of this script lets go of what it holds and
    // leaves the game running (Over() then tells) instead of closing the window.
    void SetFollowed() { followed_ = true; }
    // Called before the first turn: message boxes shown before the script began are not its own.
    void Begin();
    // A followed script has run to its end and let go of its keys and buttons.
    bool Over() const { return closed_; }
    // The turn under way is the script's last: its time counts no more.
    void CloseLastTurn();
    // The game closed while this script ran: true when what was left of it only let time pass or
    // closed the window, as Finish accepts.
    bool EndedWithTheGame() const;
    // The game's own end, or the script's `quit`, closed the window.
    bool QuitSent() const { return quitSent_; }
    // After the game has ended, given its exit code: the replay's exit code, with a note for a
    // script the game did not let finish.
    int Finish(int gameExitCode);
    // One line per game mode seen: frames run, median and maximum work per frame.
    void PrintFigures(std::ostream& out) const;

private:
    using Clock = std::chrono::steady_clock;
    struct ModeFigures {
        std::vector<double> frameMs;
        double slowestMs = -1;
        uint32_t slowestTurn = 0;  // the turn of the mode's longest frame of work
        uint32_t turnsWithoutFrame = 0;  // the mode's frame is not there yet, or the window slept
    };
    // An input that lets go at the start of the next turn.
    struct Release {
        bool isKey = true;
        platform::Key key = platform::Key::None;
        platform::MouseButton button = platform::MouseButton::Left;
    };

    void CloseTurn(Clock::time_point now);
    void ReportMessageBoxes();
    void LetGo();
    void RunUntilFrames();
    bool Run(const Command& command);
    void PushButton(platform::MouseButton button, bool down);
    bool Shot(const Command& command);
    bool ExpectMode(const Command& command);
    bool Expect(const Command& command);
    void SendQuit();
    void EndScript();
    void LetGoOfHeld();
    void Fail(int exitCode, const Command& command, const std::string& message);

    std::vector<Command> commands_;
    std::string scriptName_;
    std::string outFolder_;
    size_t next_ = 0;
    uint32_t framesLeft_ = 0;
    bool quitSent_ = false;
    int exitCode_ = kExitOk;
    std::vector<Release> releases_;
    int pointerX_ = 0, pointerY_ = 0;
    size_t boxesSeen_ = 0;
    bool followed_ = false;
    bool ended_ = false;   // a followed script has run its last command
    bool closed_ = false;  // ... and let go of everything
    std::vector<platform::Key> heldKeys_;  // `down` without its `up` yet

    uint32_t turnsRun_ = 0;
    bool turnOpen_ = false;
    Clock::time_point turnStart_;
    uint16_t turnMode_ = 0;
    uint32_t turnFramesRun_ = 0;
    std::map<uint16_t, ModeFigures> modes_;
};

}  // namespace replay
