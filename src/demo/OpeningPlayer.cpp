/*
 * Plays the opening movie against the clock, one frame per call of OpeningFrame. The first call
 * sets the player up: InitPlayer, LoadScript, then RestartPlayback, which seeks and starts the
 * clock. PlayFrame then updates the tracks, waits until the frame is due and draws it, with
 * startTick and frameBase as the shared measure of time. A skip or the last frame leads to
 * EndOpening, which shuts the player down and sets OpeningFirstFrame so that the next showing is
 * set up again.
 */
#include "demo/OpeningPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/Display.h"
#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "demo/DemoState.h"
#include "demo/TitleIntro.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "sound/BgmTable.h"
#include "sound/MusicPlayer.h"

namespace {

constexpr uint16_t kNoCue = 0xFFFF;
constexpr uint32_t kPacingPeriodMs = 200;  // three frames
constexpr uint32_t kPacingFrameMs = 67;
constexpr uint32_t kCatchUpEvery = 16;

bool FreshSkip() {
    constexpr uint8_t keys = kButtonSecond | kButtonConfirm | kButtonCancel;
    const bool mouse = (MouseButtons & (kMouseLeft | kMouseRight)) != 0 && MouseButtons != PreviousMouseButtons;
    // The three keys count as one: a second key pressed while another is held is not a new press.
    return mouse || ((InputButtons & keys) != 0 && (PreviousButtons & keys) == 0);
}

// The end of the opening, by a skip or by its last frame: the title intro starts.
void EndOpening() {
    MusicStop();
    GameOpeningPlayer.ShutdownPlayer();
    FadeOut(16, 0);
    TitleDemoStart();
    OpeningFirstFrame = 1;
}

void StartPlayer() {
    ResetDemoForOpeningStart();
    OpeningPlayer& player = GameOpeningPlayer;
    player.InitPlayer();
    // InitPlayer has just put its own name into slot 0, so this has to follow it.
    SetArchiveName(0, "op_data.bin");
    const std::string folder = platform::ProgramFolder() + "\\";
    // A script that cannot be read is not reported: the movie plays without tracks.
    player.LoadScript(folder + "op_scrWV.bin", folder.c_str(), nullptr, nullptr);
    player.RestartPlayback();
    OpeningFirstFrame = 0;
}

}  // namespace

void SetArchiveName(int slot, const char* name) {
    if (slot < 0 || slot >= kArchiveSlots || name == nullptr) {
        return;
    }
    std::strncpy(ArchiveSlotName[slot], name, kArchiveSlotNameSize - 1);
    // strncpy writes no end mark when the name fills the slot.
    ArchiveSlotName[slot][kArchiveSlotNameSize - 1] = '\0';
}

void ClearBackBuffer(platform::SurfaceId surface, const platform::Rect* rect) {
    platform::LockedSurface locked;
    if (!platform::LockSurface(surface, locked)) {
        return;
    }
    platform::Rect r = rect != nullptr ? *rect : platform::Rect{0, 0, locked.width, locked.height};
    const int left = std::max(r.x, 0), top = std::max(r.y, 0);
    const int right = std::min(r.x + r.w, locked.width), bottom = std::min(r.y + r.h, locked.height);
    for (int y = top; y < bottom; ++y) {
        // One byte is one pixel. A rectangle wholly to one side of the surface gives a negative
        // width, which becomes 0.
        std::memset(locked.pixels + y * locked.pitch + left, 0, static_cast<size_t>(std::max(right - left, 0)));
    }
    platform::UnlockSurface(surface);
}

bool OpeningPlayer::InitPlayer() {
    // A running player is left alone; ShutdownPlayer has to come before a new start.
    if (initialised != 0) {
        return false;
    }
    // A script that cannot be loaded never sets the frame: a second showing must not begin
    // where the first one stopped.
    currentFrame = 0;
    frameBase = 0;
    lastFrame = kDefaultLastFrame;
    scriptPath.clear();
    clearRectTrack = -1;
    playing = 0;
    paused = 0;
    SetArchiveName(0, "op_data1.bin");
    SetArchiveName(1, "op_data2.bin");
    SetArchiveName(2, "op_data3.bin");
    for (int i = 0; i < kCueCount; ++i) {
        cueStart[i] = cueEnd[i] = kNoCue;
        cueFired[i] = 0;
        cueName[i].clear();
    }
    for (auto& track : tracks) {
        track.reset();
    }
    for (std::string& directory : directories) {
        directory.clear();
    }
    // The game's display is always 8 bits per pixel.
    displayMode = kDisplayMode8Bit;
    initialised = 1;
    return true;
}

void OpeningPlayer::RestartPlayback() {
    playing = 1;
    SeekFrame(static_cast<uint16_t>(currentFrame));
    frameBase = currentFrame;
    startTick = platform::Ticks();
}

void OpeningPlayer::PausePlayback() {
    // A second pause must not replace the tick of the first, or ResumePlayback would shift the
    // clock by too little.
    if (paused == 0) {
        paused = 1;
        pauseTick = platform::Ticks();
        playing = 0;
    }
}

void OpeningPlayer::ResumePlayback() {
    if (paused != 0) {
        paused = 0;
        playing = 1;
        // Moving the start by the length of the pause keeps the elapsed time: start 1000 and a
        // pause from 5000 to 5300 give 1300, still 4000 ms into the movie.
        startTick += platform::Ticks() - pauseTick;
    }
}

int OpeningPlayer::CheckSoundCues(uint16_t frame) {
    int started = 0;
    for (int i = 0; i < kCueCount; ++i) {
        // Both ends count, and a fired cue does not start again for the rest of its window.
        if (cueFired[i] == 0 && cueStart[i] <= frame && frame <= cueEnd[i]) {
            cueFired[i] = 1;
            started = 1;
        }
    }
    return started;
}

void OpeningPlayer::Present() {
    platform::Blit(DisplaySurfaces.BackSurface, platform::Rect{0, 0, kScreenWidth, kScreenHeight},
                   DisplaySurfaces.PrimarySurface, 0, 0, false);
}

// The track slots a per-track loop runs over: 0 to the highest the script named.
int OpeningPlayer::TrackLimit() const { return std::clamp(lastTrack, -1, kTrackSlots - 1); }

uint16_t OpeningPlayer::PlayFrame() {
    if (playing == 0 || initialised == 0) {
        return 0;
    }
    RestoreLostSurfaces();
    const auto frame = static_cast<uint16_t>(currentFrame);
    uint16_t result = CheckSoundCues(frame) != 0 ? kFrameCueStarted : 0;
    // Every frame is updated, also those not drawn below, because tracks make and free their
    // objects on exact frame numbers.
    for (int i = 0; i <= TrackLimit(); ++i) {
        DemoTrack* track = tracks[static_cast<size_t>(i)].get();
        if (track != nullptr && track->UpdateAtFrame(frame, directories) == kCelPalette) {
            track->LoadBmpPalette(paletteBuffer, directories);
        }
    }
    platform::Rect clearRect;
    const DemoTrack* clearTrack =
        clearRectTrack >= 0 && clearRectTrack < kTrackSlots ? tracks[static_cast<size_t>(clearRectTrack)].get() : nullptr;
    const bool clearPart = clearTrack != nullptr && clearTrack->spanStart <= frame && frame < clearTrack->spanEnd &&
                           clearTrack->ClipAt(frame - clearTrack->spanStart, clearRect);
    // Frame k after the base is due once the count passes k: at 67, 134 and 200 ms of every
    // 200 ms after the clock started.
    auto due = [this] {
        const uint32_t t = platform::Ticks() - startTick;
        // With base 0, 450 ms give 6 + 0 = 6 and 480 ms give 6 + 1 = 7, so frame 6 waits until 467
        // ms. This averages 15 frames a second.
        return 3 * (t / kPacingPeriodMs) + (t % kPacingPeriodMs) / kPacingFrameMs + frameBase;
    };
    uint32_t dueNow = due();
    while (currentFrame >= dueNow) {
        platform::SleepFor(1);
        dueNow = due();
    }
    // A late player still shows every 16th frame while it catches up.
    const bool onTime = currentFrame + 1 == dueNow;
    if (onTime || currentFrame % kCatchUpEvery == 0) {
        ClearBackBuffer(DisplaySurfaces.BackSurface, clearPart ? &clearRect : nullptr);
        // Palettes are set before the pictures are drawn. The 10 that PaletteLevelAt added comes
        // off here: power 64 arrives as 74.
        for (int i = 0; i <= TrackLimit(); ++i) {
            DemoTrack* track = tracks[static_cast<size_t>(i)].get();
            if (track == nullptr || !track->IsPaletteTrack()) continue;
            if (const int level = track->PaletteLevelAt(frame); level != 0) {
                track->SetPaletteLevel(level - 10, paletteBuffer);
            }
        }
        // Drawn in slot order, so a higher track covers a lower one.
        for (int i = 0; i <= TrackLimit(); ++i) {
            if (DemoTrack* track = tracks[static_cast<size_t>(i)].get()) {
                track->DrawAtFrame(frame, DisplaySurfaces.BackSurface, true);
            }
        }
        Present();
    }
    ++currentFrame;
    // The count has already moved on, so with lastFrame 100 the frame 99 is the last one played.
    if (currentFrame >= lastFrame) {
        result |= kFrameLastReached;
    }
    return result;
}

void OpeningPlayer::SeekFrame(uint16_t frame) {
    for (int i = 0; i < kPictureTracks; ++i) {
        if (DemoTrack* track = tracks[static_cast<size_t>(i)].get()) {
            track->SeekToFrame(frame, directories, paletteBuffer);
        }
    }
    // The clock starts again from this frame, so the next PlayFrame shows it 67 ms from now at the
    // earliest.
    currentFrame = frame;
    frameBase = frame;
    startTick = platform::Ticks();
}

void OpeningPlayer::ShutdownPlayer() {
    if (initialised == 0) {
        return;
    }
    playing = 0;
    for (auto& track : tracks) {
        track.reset();
    }
    for (std::string& directory : directories) {
        directory.clear();
    }
    clearRectTrack = -1;
    for (int i = 0; i < kCueCount; ++i) {
        cueStart[i] = kNoCue;
        cueName[i].clear();
    }
    initialised = 0;
}

void OpeningFrame() {
    if (Opening != 0) {
        FadeOut(16, 0);
        TitleDemoStart();
        return;
    }
    if (FreshSkip()) {
        EndOpening();
        return;
    }
    if (OpeningFirstFrame != 0) {
        StartPlayer();
    }
    const uint16_t result = GameOpeningPlayer.PlayFrame();
    if (result == kFrameCueStarted) {
        // The clock stands still while the music is started, so the time this takes does not make
        // the movie late.
        GameOpeningPlayer.PausePlayback();
        RequestBgm(kBgmOpening);
        GameOpeningPlayer.ResumePlayback();
    } else if (result == kFrameLastReached) {
        EndOpening();
        return;
    }
    // FreshSkip compares the next call's buttons with these.
    PreviousMouseButtons = MouseButtons;
    PreviousButtons = InputButtons;
}
