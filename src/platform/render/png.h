// PNG files read into and written from SDL surfaces through libpng's simplified API,
// which reports every failure through its return value and never jumps out of our code.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace osk {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Our art is far smaller; a file or an image beyond these is damaged, so that a broken
// header never asks for gigabytes.
inline constexpr std::size_t kPngFileLimit = std::size_t{64} << 20;
inline constexpr unsigned kPngSideLimit = 16384;

struct DecodedPng {
    SurfacePtr surface;   // null when the image could not be read
    bool opaque = false;  // every pixel fully opaque
    std::string problem;  // why it could not be read, as a console line ends
};

// 8 bits a channel with alpha in the top byte, the stored values as they are (no gamma
// correction, whatever the file says of its gamma): SDL_PIXELFORMAT_ARGB8888, the
// targets' own format, when every pixel is opaque; SDL_PIXELFORMAT_ABGR8888 (R, G, B, A
// bytes) when any lets the background through, the format such art was always blended
// from. The bytes are taken over: a gamma chunk is rewritten in them.
DecodedPng decodePng(std::string bytes);
// The file through the regular-file reader (a link is followed, a pipe or device refused).
DecodedPng readPng(const std::filesystem::path& file);

// Writes the surface as an 8-bit RGBA PNG (any format SDL can convert); false with the
// reason in `problem` when it could not, and then no file is left behind.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem);

}  // namespace osk
