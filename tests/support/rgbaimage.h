// A PNG read into memory as 8-bit R, G, B, A bytes, for tests that look at pixels.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/render/png.h"

namespace osk::test {

using osk::SurfacePtr;

// Null when the file cannot be read, with the reason in `problem` if asked for.
inline SurfacePtr loadRgba(const std::filesystem::path& file, std::string* problem = nullptr) {
    DecodedPng decoded = readPng(file);
    if (problem) *problem = decoded.problem;
    if (!decoded.surface || decoded.surface->format->format == SDL_PIXELFORMAT_RGBA32) return std::move(decoded.surface);
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace osk::test
