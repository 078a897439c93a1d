/*
 * Picks the picture's path from plain facts, without calling SDL: ChooseOutput tries its rules in
 * order and the first match decides, with the name search kept for renderers that claim
 * acceleration.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace platform::sdl {
namespace {

bool ContainsWithoutCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               // tolower is undefined for negative values, so a char above 127 must become
               // unsigned first.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's llvmpipe, softpipe and swrast, and the generic names other drivers give themselves.
    constexpr std::string_view kNames[] = {"llvmpipe", "softpipe", "swrast", "software"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](std::string_view name) { return ContainsWithoutCase(glRenderer, name); });
}

PictureOutput ChooseOutput(const RendererFacts& facts) {
    // Must come first: with "opengl" asked for on llvmpipe the renderer stays, though the
    // rasteriser test below would reject it.
    if (!facts.asked.empty() && facts.asked != "software") return PictureOutput::Renderer;
    if (!facts.accelerated || facts.name == "software") return PictureOutput::WindowSurface;
    if (!facts.glRenderer.empty() && IsSoftwareRasteriser(facts.glRenderer)) return PictureOutput::WindowSurface;
    return PictureOutput::Renderer;
}

}  // namespace platform::sdl
