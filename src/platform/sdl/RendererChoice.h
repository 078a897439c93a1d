#pragma once
// Which way the picture reaches the window. A renderer that draws on a graphics card scales the
// picture for free; one that draws on the processor (SDL's software renderer, or OpenGL on a
// software rasteriser such as Mesa's llvmpipe) clears and scales the whole window on every
// present, on several threads, which costs far more than the picture itself. Then the backend
// writes the scaled picture straight into the window's own surface, only where it changed.
#include <string_view>

namespace platform::sdl {

enum class PictureOutput { Renderer, WindowSurface };

struct RendererFacts {
    std::string_view name;        // SDL's name for the renderer ("opengl", "software", ...)
    bool accelerated = false;     // SDL's accelerated flag (OpenGL claims it on any rasteriser)
    std::string_view glRenderer;  // the OpenGL renderer string, empty when not OpenGL
    std::string_view asked;       // the renderer the user asked for (SDL_RENDER_DRIVER), or empty
};

// Whether an OpenGL renderer string names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The renderer stays when it draws on a graphics card, or when the user named it (other than
// "software"); otherwise the window surface serves.
PictureOutput ChooseOutput(const RendererFacts& facts);

}  // namespace platform::sdl
