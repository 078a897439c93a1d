// Arbitrary bytes as the opening script (either form): it loads or is refused, and the tracks it
// made play their first frames (every track updated and drawn, the palette set) without a
// write outside their arrays, the surfaces or the palette.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/Log.h"
#include "demo/DemoState.h"
#include "demo/OpeningPlayer.h"
#include "engine/Display.h"
#include "engine/File.h"
#include "engine/Palette.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace {

// A fresh backend and display every 256 inputs: building the pages for each input was a fifth
// of the time, and the pages hold nothing that steers the next input.
bool Prepare() {
    if (!fuzzing::Due(256)) return true;
    ReleaseDirectDraw();
    if (!fuzzing::FreshBackend()) return false;
    platform::headless::SetInstantVerticalBlank(true);
    if (!InitDirectDraw()) return false;
    CreateDisplayPalette();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Damaged files by the million: their log lines would drown the fuzzer's own report.
    SetLogSink([](LogChannel, const std::string&) {});
    if (!Prepare()) __builtin_trap();
    File file;
    if (!file.OpenWrite("op_scrWV.bin") || !file.Write(data, size)) __builtin_trap();
    file.Close();
    OpeningPlayer& player = GameOpeningPlayer;
    player.ShutdownPlayer();
    player.InitPlayer();
    const std::string folder = platform::ProgramFolder() + "\\";
    player.LoadScript(folder + "op_scrWV.bin", folder.c_str(), nullptr, nullptr);
    player.RestartPlayback();
    for (int frame = 0; frame < 5 && (player.PlayFrame() & kFrameLastReached) == 0; ++frame) {
    }
    player.SeekFrame(static_cast<uint16_t>(size * 7 % 300));
    player.PlayFrame();
    player.ShutdownPlayer();
    return 0;
}
