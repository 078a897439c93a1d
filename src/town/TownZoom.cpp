// The keeper picture's zoom: the picture turns in from far away when a facility is entered and
// turns away when the facility talk ends, drawn as a textured square by the model renderer.
#include <cstring>

#include "engine/MemoryBlocks.h"
#include "engine/ModelRenderer.h"
#include "engine/BlockLock.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "ui/TownWindows.h"

namespace {

constexpr int kScreenW = 640;
constexpr size_t kScreenBytes = 307200;
// One byte per pixel, rows packed without gaps, unlike the 640-byte rows of the work buffer.
constexpr size_t kZoomSaveBytes = static_cast<size_t>(kPictureSize) * kPictureSize;
constexpr int kLastStep = 25;
constexpr int kPictureModel = 10;
constexpr int kCentreX = kPictureLeft + kPictureSize / 2;
constexpr int kCentreY = kPictureTop + kPictureSize / 2;
// What stays of the saved area after the zoom-out: its centre, 22 x 22.
constexpr int kRemnantSize = 22;
// The remnant covers rows and columns 117 to 138 of the picture area, since 117 + 22 = 139.
constexpr int kRemnantSource = 117;

int Step() { return PictureZoom & kZoomStepMask; }

// PictureZoom holds the step number and the state flags together. Only the step bits are replaced,
// so a flag such as kZoomInRunning survives each step.
void SetStep(int step) {
    PictureZoom = static_cast<uint16_t>((PictureZoom & ~kZoomStepMask) | (step & kZoomStepMask));
}

// The screen area under the picture, between the work buffer and the zoom's saved copy.
void CopyArea(uint8_t* work, uint8_t* saved, bool save) {
    for (int row = 0; row < kPictureSize; ++row) {
        uint8_t* screen = work + (kPictureTop + row) * kScreenW + kPictureLeft;
        uint8_t* copy = saved + row * kPictureSize;
        if (save) std::memcpy(copy, screen, kPictureSize);
        else std::memcpy(screen, copy, kPictureSize);
    }
}

void CopyRemnant(uint8_t* work, const uint8_t* saved) {
    for (int row = 0; row < kRemnantSize; ++row) {
        std::memcpy(work + (kPictureTop + kRemnantSource + row) * kScreenW + kPictureLeft + kRemnantSource,
                    saved + (kRemnantSource + row) * kPictureSize + kRemnantSource, kRemnantSize);
    }
}

void BlitArea(const uint8_t* work) {
    BlitRegion16(kPictureLeft, kPictureTop, kPictureLeft + kPictureSize, kPictureTop + kPictureSize, work);
}

void DrawPictureModel(GlobalBlock* picture, int angle, float scale) {
    if (GameModelRenderer == nullptr) {
        return;
    }
    // The lock lasts until the function returns, which keeps the texture memory held while
    // DrawModelAt uses it.
    BlockLock texture(picture, kPictureBlockSize);
    if (!texture) {
        return;
    }
    GameModelRenderer->SetTexture(texture.Data(), kPictureWidth);
    GameModelRenderer->SetScreenQuad(0, 0, kPictureSize, kPictureSize, 0);
    DrawModelAt(kCentreX, kCentreY, angle, angle, 0, scale, kPictureModel);
}

bool ZoomBlocksReady() {
    return ZoomBlock != nullptr && ZoomBlock->Size() >= kZoomSaveBytes && WorkBuffer != nullptr &&
           WorkBuffer->Size() >= kScreenBytes;
}

}  // namespace

// Does one step per call. From step 0, 25 calls draw the turning model, the 26th puts up the flat
// picture and sets kZoomFinished, and the 27th puts it up once more and clears PictureZoom, flags
// included.
void TownScreen::ZoomInPicture() {
    if (!ZoomBlocksReady()) {
        return;
    }
    if (PictureZoom & kZoomFinished) {
        BlitPicturePart(0, 0, kPictureSize, kPictureSize);
        PictureZoom = 0;
        return;
    }
    const int step = Step();
    if (step >= kLastStep) {
        BlitPicturePart(0, 0, kPictureSize, kPictureSize);
        PictureZoom |= kZoomFinished;
        return;
    }
    {
        BlockLock saved(ZoomBlock, kZoomSaveBytes);
        BlockLock work(WorkBuffer, kScreenBytes);
        // The first step keeps the area as it is when the zoom starts, because ZoomOutPicture puts
        // it back from this copy.
        if (step == 0) {
            CopyArea(work.Data(), saved.Data(), true);
        }
        // Putting the background back on every step wipes the model drawn by the step before.
        BlitArea(work.Data());
    }
    SetStep(step + 1);
    // Step 0 draws at angle 124 and scale 0.04, step 24 at angle 4 and scale 1.0, so the flat
    // picture that follows fits without a jump in size.
    DrawPictureModel(Picture(), 124 - 5 * step, static_cast<float>(step + 1) * 0.04f);
}

// Runs the zoom backwards, from angle 0 at full scale in step 0 to angle 120 at scale 0.04 in step
// 24. The saved area goes back into the work buffer first, so that each blit shows the background
// instead of the picture.
void TownScreen::ZoomOutPicture() {
    const int step = Step();
    {
        BlockLock saved(ZoomBlock, kZoomSaveBytes);
        BlockLock work(WorkBuffer, kScreenBytes);
        if (!saved || !work) {
            return;
        }
        if (PictureZoom & kZoomFinished) {
            // The closing call copies the centre once more and clears step and flags together, so
            // the next zoom starts from step 0.
            CopyRemnant(work.Data(), saved.Data());
            PictureZoom = 0;
            BlitArea(work.Data());
            return;
        }
        if (step <= 1) {
            CopyArea(work.Data(), saved.Data(), false);
        }
        if (step >= kLastStep) {
            CopyRemnant(work.Data(), saved.Data());
            PictureZoom |= kZoomFinished;
        } else {
            SetStep(step + 1);
        }
        BlitArea(work.Data());
    }
    // Tests the step read on entry, not the one SetStep stored: step 24 still draws, and step 25
    // leaves just the background.
    if (step < kLastStep) {
        DrawPictureModel(Picture(), 5 * step, 1.0f - static_cast<float>(step) * 0.04f);
    }
}
