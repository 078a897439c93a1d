// Arbitrary bytes as an opening picture: the same file opened as a BMP into tiles and into
// memory, as a frame animation streamed and held in memory, and as an opening archive whose
// entries hold those pictures; whatever loads is drawn at every mode and a range of levels.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "demo/DemoObject.h"
#include "engine/Log.h"
#include "demo/OpeningPlayer.h"
#include "engine/Display.h"
#include "engine/File.h"
#include "platform/Files.h"
#include "platform/headless/Headless.h"

namespace {

// A fresh backend and display every 256 inputs: building the pages for each input was dear,
// and the pages hold nothing that steers the next input.
bool Prepare() {
    if (!fuzzing::Due(256)) return true;
    ReleaseDirectDraw();
    return fuzzing::FreshBackend() && InitDirectDraw();
}

void DrawAll(DemoObject& object) {
    object.clip = {-20, -20, 700, 500};
    for (int mode : {0, 1, 2, 4}) {
        for (int level : {1, 64, 70, 200}) {
            object.Draw(DisplaySurfaces.BackSurface, 600 - level * 5, level * 3 - 100, nullptr, mode, level);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Damaged files by the million: their log lines would drown the fuzzer's own report.
    SetLogSink([](LogChannel, const std::string&) {});
    if (!Prepare()) __builtin_trap();
    File file;
    if (!file.OpenWrite("pic.bin") || !file.Write(data, size)) __builtin_trap();
    file.Close();
    SetArchiveName(0, "pic.bin");
    const std::string folder = platform::ProgramFolder() + "\\";
    for (const std::string& name : {std::string("pic.bin"), std::string("00000."), std::string("00003.")}) {
        for (bool tiles : {false, true}) {
            DemoObject picture;
            picture.celParameter = 16031;  // a small colour range keeps the table quick to build
            picture.keyed = 1;
            picture.keyIndex = 248;
            picture.LoadBmp(folder + name, tiles);
            DrawAll(picture);
        }
        for (uint32_t inMemory : {0u, 1u}) {
            DemoObject animation;
            animation.inMemory = inMemory;
            animation.startDelay = 1;
            animation.OpenAnim(folder + name, 0);
            for (int frame : {1, 2, 5, 9}) animation.AdvanceAnimTo(frame);
            animation.SeekAnimFrame(3);
            DrawAll(animation);
        }
    }
    return 0;
}
