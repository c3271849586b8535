#include "platform/render/png.h"

#include "platform/storage/storage.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace osk {

namespace {

// The gAMA value of sRGB's own gamma (1 / 2.2, in units of 1 / 100000).
constexpr std::uint32_t kSrgbFileGamma = 45455;

std::uint32_t bigEndianAt(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// libpng's simplified reading brings the values of a file that states a gamma of its own
// to sRGB's; our images were always taken as stored. Such a chunk is made to state sRGB's
// gamma (its checksum with it), which leaves every value as it is. Only the chunks before
// the image data can hold it; a damaged chunk list is left for libpng to report.
void takeValuesAsStored(std::string& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = bigEndianAt(bytes, at);
        if (length > bytes.size() - at - 12) return;
        const char* type = bytes.data() + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) return;
        if (std::memcmp(type, "gAMA", 4) == 0 && length == 4) {
            putBigEndian(bytes, at + 8, kSrgbFileGamma);
            putBigEndian(bytes, at + 12,
                         static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(type), 8)));
        }
        at += 12 + std::size_t{length};
    }
}

// Byte masks of 32-bit pixels in memory order R, G, B, A (or B, G, R, A) read as words.
constexpr bool kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
constexpr Uint32 kAlphaByte = kBigEndian ? 0x000000FFu : 0xFF000000u;
constexpr Uint32 kRedBlueBytes = kBigEndian ? 0xFF00FF00u : 0x00FF00FFu;

// A row at a time, so that the test within a row needs no branch.
bool everyPixelOpaque(const Uint32* pixels, int width, int height) {
    for (int y = 0; y < height; ++y) {
        Uint32 all = ~Uint32{0};
        const Uint32* row = pixels + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) all &= row[x];
        if ((all & kAlphaByte) != kAlphaByte) return false;
    }
    return true;
}

void swapRedAndBlue(Uint32* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = (pixels[i] & ~kRedBlueBytes) | (std::rotl(pixels[i], 16) & kRedBlueBytes);
    }
}

// Frees what libpng holds of an image read no further; nothing after a finished read.
struct ImageRelease {
    png_image& image;
    ~ImageRelease() { png_image_free(&image); }
};

DecodedPng failure(std::string problem) {
    DecodedPng result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

DecodedPng decodePng(std::string bytes) {
    takeValuesAsStored(bytes);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageRelease release{image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return failure(std::string("is not a readable PNG image (") + image.message + ")");
    }
    if (image.width > kPngSideLimit || image.height > kPngSideLimit) {
        return failure("is larger than " + std::to_string(kPngSideLimit) + " pixels a side");
    }
    // Only a file with an alpha channel or a transparent colour can let anything through;
    // the rest decodes straight to the targets' format.
    const bool mayShowThrough = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = mayShowThrough ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;
    // 16-bit values are taken as sRGB too, not as linear light.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    const int pitch = width * 4;
    auto* pixels = static_cast<Uint32*>(SDL_malloc(std::size_t(pitch) * height));
    if (!pixels) return failure("is too large to hold in memory");
    if (!png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) {
        SDL_free(pixels);
        return failure(std::string("is damaged (") + image.message + ")");
    }

    DecodedPng result;
    result.opaque = !mayShowThrough || everyPixelOpaque(pixels, width, height);
    // Opaque art is drawn unblended from the targets' own format; art that shows the
    // background through keeps R, G, B, A order, and so the blending it always had.
    if (mayShowThrough && result.opaque) swapRedAndBlue(pixels, std::size_t(width) * height);
    const Uint32 format = result.opaque ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    result.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
    if (!result.surface) {
        SDL_free(pixels);
        return failure(std::string("cannot be held (") + SDL_GetError() + ")");
    }
    // The surface owns the pixels from here: SDL_FreeSurface frees them with SDL_free.
    result.surface->flags &= ~Uint32{SDL_PREALLOC};
    return result;
}

DecodedPng readPng(const std::filesystem::path& file) {
    FileRead read = readRegularFile(file, kPngFileLimit);
    if (read.outcome == FileRead::Outcome::missing) return failure("is missing");
    if (read.outcome == FileRead::Outcome::damaged) return failure(std::move(read.problem));
    return decodePng(std::move(read.content));
}

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& problem) {
    if (!surface) {
        problem = "no image";
        return false;
    }
    // Alpha is written as it is; a surface without alpha is written without.
    const Uint32 from = surface->format->format;
    const bool alpha = surface->format->Amask != 0 || SDL_ISPIXELFORMAT_INDEXED(from);
    png_uint_32 layout = 0;
    if (from == SDL_PIXELFORMAT_RGBA32) layout = PNG_FORMAT_RGBA;
    else if (from == SDL_PIXELFORMAT_BGRA32) layout = PNG_FORMAT_BGRA;
    else if (from == SDL_PIXELFORMAT_RGB24) layout = PNG_FORMAT_RGB;
    else if (from == SDL_PIXELFORMAT_BGR24) layout = PNG_FORMAT_BGR;
    SurfacePtr converted;
    if (!layout) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
        if (!converted) {
            problem = SDL_GetError();
            return false;
        }
        layout = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    }
    SDL_Surface* source = converted ? converted.get() : surface;
    const bool locked = SDL_MUSTLOCK(source);
    if (locked && SDL_LockSurface(source) != 0) {
        problem = SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source->w);
    image.height = static_cast<png_uint_32>(source->h);
    image.format = layout;
    const bool written = png_image_write_to_file(&image, file.c_str(), 0, source->pixels, source->pitch, nullptr);
    if (locked) SDL_UnlockSurface(source);
    if (!written) problem = image.message;
    return written;
}

}  // namespace osk
