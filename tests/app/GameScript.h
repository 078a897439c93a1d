#pragma once
// A script of player actions fed to the real game between the turns of its main loop (through
// the loop's frame hook): press keys, move the pointer, click, wait for frames, for a game mode or
// for a town window to settle, check the game's state, and close the window. Every wait has a
// limit; a step that runs past it is noted as a failure and the window is closed, so a stuck game
// ends the run instead of hanging it. How input reaches the game is the backend's business.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameGlobals.h"
#include "app/MainLoop.h"
#include "platform/Keys.h"
#include "ui/MenuInput.h"
#include "ui/TownWindows.h"

namespace e2e {

struct Input {
    std::function<void(platform::Key key, bool down)> key;
    std::function<void(int x, int y)> move;
    std::function<void(bool down)> leftButton;  // at the pointer
    std::function<void()> closeWindow;
};

class GameScript {
public:
    explicit GameScript(Input input) : input_(std::move(input)) {}

    // ---- steps, in the order they are added
    void Frames(int count) {
        Add("frames", count + 1, [count](GameScript& s) { return s.stepTurns_ >= count; });
    }
    void WaitMode(uint16_t mode, int limit) {
        Add("mode " + std::to_string(mode), limit, [mode](GameScript&) { return GameMode == mode; });
    }
    void Wait(std::string name, int limit, std::function<bool()> until) {
        Add(std::move(name), limit, [until = std::move(until)](GameScript&) { return until(); });
    }
    // Until `window` is the top town window and takes input.
    void WaitWindow(WindowId window, int limit) {
        Add("window " + std::to_string(window), limit,
            [window](GameScript&) { return WindowStackDepth > 0 && TownWindowId == window && IsTopWindowActive(); });
    }
    // Held for a few frames, as a player's press is, then let go.
    void Key(platform::Key key, int heldFrames = 4) {
        Add("key down", 1, [key](GameScript& s) {
            s.input_.key(key, true);
            return true;
        });
        Frames(heldFrames - 1);
        Add("key up", 1, [key](GameScript& s) {
            s.input_.key(key, false);
            return true;
        });
    }
    void Pointer(int x, int y) {
        Add("pointer", 1, [x, y](GameScript& s) {
            s.input_.move(x, y);
            return true;
        });
    }
    // The place is taken when the step runs (a window's items are placed when it opens).
    void PointerAt(std::function<std::pair<int, int>()> place) {
        Add("pointer", 1, [place = std::move(place)](GameScript& s) {
            const auto [x, y] = place();
            s.input_.move(x, y);
            return true;
        });
    }
    void Click() {
        Add("button down", 1, [](GameScript& s) {
            s.input_.leftButton(true);
            return true;
        });
        Frames(2);
        Add("button up", 1, [](GameScript& s) {
            s.input_.leftButton(false);
            return true;
        });
    }
    // Runs between two turns; `check` notes its own failures.
    void Check(std::function<void()> check) {
        Add("check", 1, [check = std::move(check)](GameScript&) {
            check();
            return true;
        });
    }
    void CloseWindow() {
        Add("close", 1, [](GameScript& s) {
            s.input_.closeWindow();
            s.closed_ = true;
            return true;
        });
    }

    // The frame hook.
    static void Hook(void* self) { static_cast<GameScript*>(self)->Turn(); }

    bool Finished() const { return next_ == steps_.size(); }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    struct Step {
        std::string name;
        int limit;
        std::function<bool(GameScript&)> done;
    };

    void Add(std::string name, int limit, std::function<bool(GameScript&)> done) {
        steps_.push_back(Step{std::move(name), limit, std::move(done)});
    }

    void Turn() {
        if (closed_) {
            return;
        }
        while (next_ < steps_.size()) {
            Step& step = steps_[next_];
            if (step.done(*this)) {
                ++next_;
                stepTurns_ = 0;
                // Input steps and checks take one turn each, so that the game sees every change.
                if (step.limit == 1) return;
                continue;
            }
            if (++stepTurns_ > step.limit) {
                failures_.push_back("step " + std::to_string(next_) + " (" + step.name + ") did not finish in " +
                                    std::to_string(step.limit) + " turns; game mode " + std::to_string(GameMode) +
                                    ", top window " + std::to_string(TownWindowId));
                input_.closeWindow();
                closed_ = true;
            }
            return;
        }
    }

    Input input_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int stepTurns_ = 0;
    bool closed_ = false;
    std::vector<std::string> failures_;
};

}  // namespace e2e
