// A PNG read into memory as 8-bit R, G, B, A bytes, for tests that look at pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

namespace osk::test {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Null when the file cannot be read.
inline SurfacePtr loadRgba(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return {rgba, SDL_FreeSurface};
}

}  // namespace osk::test
