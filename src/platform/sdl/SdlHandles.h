#pragma once
// Every SDL handle the backend holds is owned by one of these, so that closing the display or
// shutting down releases each handle once, with the matching SDL function, in reverse order.
#include <SDL.h>

#include <memory>

namespace platform::sdl {

template <auto FreeFunction>
struct SdlDeleter {
    template <typename T>
    void operator()(T* handle) const {
        if (handle != nullptr) FreeFunction(handle);
    }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, SdlDeleter<SDL_JoystickClose>>;

}  // namespace platform::sdl
