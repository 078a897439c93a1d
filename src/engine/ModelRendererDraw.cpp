// The field effects' way into the model renderer: one model drawn onto the back page.
#include <cmath>

#include "engine/Display.h"
#include "engine/ModelRenderer.h"
#include "platform/Display.h"

ModelRenderer* GameModelRenderer = nullptr;

void DrawModelAt(int x, int y, int ax, int ay, int az, float scale, int model) {
    platform::LockedSurface back;
    if (GameModelRenderer == nullptr ||
        !platform::LockSurface(DisplaySurfaces.BackSurface, back)) {
        return;
    }
    ModelRenderer& r = *GameModelRenderer;
    r.SetPosition(x, y);
    r.SetOrientation(ax, ay, az, model);
    r.SetScale(static_cast<int32_t>(std::lround(double{scale} * 65536.0)));
    r.Render(back.pixels, static_cast<uint32_t>(back.pitch), 0, 0, 0, model);
    platform::UnlockSurface(DisplaySurfaces.BackSurface);
}
