// PNG reading and writing: what is written reads back pixel for pixel (partial alpha,
// screenshots' format, no alpha), values are taken as stored whatever gamma the file
// states, and damaged or oversized files fail cleanly with a reason.
#include "platform/render/png.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace osk {
namespace {

namespace fs = std::filesystem;

// Writes PNG files into a temporary folder of this process, reads them back and compares pixels or
// expects a reason for the failure. Surfaces of differing formats are compared through one common
// byte order. For files that writePng would not make, PNG bytes are taken apart into chunks,
// changed and put together again with fresh lengths and checksums, so that a single property of
// the file is under test. The fixture creates the folder before each test and removes it with its
// contents afterwards.
class PngTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("oskamir-png-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(const std::string& name) const { return folder_ / name; }
    fs::path saved(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a reader gets its path.
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

    fs::path folder_;
};

// Every pixel of a surface as R, G, B, A bytes.
std::vector<Uint8> rgbaOf(SDL_Surface* surface) {
    // RGBA32 names the byte order in memory on any host, and a format without alpha comes out with
    // alpha 255.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<Uint8> bytes;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, which may be larger than the width times 4; padding bytes would
        // otherwise get into the comparison.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        bytes.insert(bytes.end(), row, row + rgba->w * 4);
    }
    return bytes;
}

// A 17 x 5 picture (an odd width, so rows are not a power of two long) of varied colours;
// alpha runs through `alphas` pixel by pixel.
SurfacePtr picture(Uint32 format, const std::vector<Uint8>& alphas) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 17, 5, 0, format));
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // Counts pixels across rows: with six alphas, the first pixel of the second row is
            // number 17 and takes alphas[5].
            const Uint8 alpha = alphas[(y * surface->w + x) % alphas.size()];
            // The largest values are 240, 243 and 250, so no colour wraps round in 8 bits.
            const Uint32 value = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 15), static_cast<Uint8>(y * 60 + 3),
                                             static_cast<Uint8>(250 - x * 7), alpha);
            auto* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
            // Copies just the bytes a pixel has, 3 for RGB24, since a 4-byte write would run into
            // the next pixel and past the end of the last row. On a little-endian host the first
            // bytes are the ones that hold the value.
            SDL_memcpy(at, &value, surface->format->BytesPerPixel);
        }
    }
    return surface;
}

TEST_F(PngTest, WhatIsWrittenReadsBackPixelForPixel) {
    // A picture counts as opaque only if no pixel has an alpha below 255, whatever its format: the
    // two ARGB8888 cases differ in their alphas alone.
    const struct {
        const char* name;
        Uint32 format;
        std::vector<Uint8> alphas;
        bool opaque;
    } cases[] = {
        // Clear pixels keep their colour too: a scaled image blends them into its edges.
        {"partial alpha", SDL_PIXELFORMAT_RGBA32, {0, 1, 64, 128, 254, 255}, false},
        {"a screenshot", SDL_PIXELFORMAT_ARGB8888, {255}, true},
        {"see-through screenshot", SDL_PIXELFORMAT_ARGB8888, {255, 255, 0}, false},
        {"no alpha", SDL_PIXELFORMAT_RGB24, {255}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfacePtr written = picture(c.format, c.alphas);
        std::string problem;
        ASSERT_TRUE(writePng(written.get(), file("round.png"), problem)) << problem;
        const DecodedPng read = readPng(file("round.png"));
        ASSERT_TRUE(read.surface) << read.problem;
        EXPECT_EQ(read.opaque, c.opaque);
        // The renderer draws opaque art unblended from the targets' format.
        EXPECT_EQ(read.surface->format->format, c.opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888);
        EXPECT_EQ(rgbaOf(read.surface.get()), rgbaOf(written.get()));
    }
}

TEST_F(PngTest, AWriteThatCannotBeMadeFailsWithTheReason) {
    const SurfacePtr surface = picture(SDL_PIXELFORMAT_ARGB8888, {255});
    std::string problem;
    // The folder is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(writePng(surface.get(), file("no-such-folder/shot.png"), problem));
    EXPECT_FALSE(problem.empty());
}

// A chunk without its length and checksum, which pngOf works out again, so an edited chunk stays
// well formed.
struct Chunk {
    std::string type, data;
};

// Needs four bytes from `at` on. The cast to unsigned char matters: a byte such as 0x89 would
// otherwise be sign-extended and set all the higher bits.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
// The inverse of bigEndian: 258 becomes the bytes 0, 0, 1, 2.
std::string bigEndianBytes(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::vector<Chunk> chunksOf(const std::string& png) {
    std::vector<Chunk> chunks;
    // Skips the 8 bytes of signature. A chunk takes 12 bytes besides its data (length, type,
    // checksum), so a 13-byte IHDR at 8 leads on to 33. The condition also keeps the length read
    // inside the string.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string pngOf(const std::vector<Chunk>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const Chunk& chunk : chunks) {
        // The checksum covers type and data but not the length, so those two are joined first.
        const std::string typed = chunk.type + chunk.data;
        png += bigEndianBytes(static_cast<std::uint32_t>(chunk.data.size())) + typed;
        png += bigEndianBytes(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                               static_cast<uInt>(typed.size()))));
    }
    return png;
}

// A PNG made by libpng from R, G, B, A bytes (or 16-bit values with `sixteenBits`), with
// no colour-space chunk left in it; a gAMA chunk stating `gamma` is added if asked.
std::string pngInMemory(const void* pixels, int width, bool sixteenBits, std::uint32_t gamma = 0) {
    // Zeroed because libpng expects the fields it is not given, its own state pointer among them,
    // to start out null.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = 1;
    image.format = sixteenBits ? PNG_FORMAT_LINEAR_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed; the second one writes. The zero row
    // stride means rows without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr));
    std::vector<Chunk> chunks;
    for (Chunk& chunk : chunksOf(bytes)) {
        // Drops what libpng itself says about colour, so the file states the gamma asked for or
        // none.
        if (chunk.type == "gAMA" || chunk.type == "sRGB" || chunk.type == "cHRM") continue;
        chunks.push_back(std::move(chunk));
        // Looks at chunks.back() because `chunk` has just been moved from. The gAMA chunk goes
        // right behind IHDR, as it must come before the image data.
        if (chunks.back().type == "IHDR" && gamma) chunks.push_back({"gAMA", bigEndianBytes(gamma)});
    }
    return pngOf(chunks);
}

TEST_F(PngTest, ValuesAreTakenAsStoredWhateverGammaTheFileStates) {
    // Four pixels, one fully clear and one nearly so: multiplying colour by alpha on the way would
    // change them and be noticed.
    const std::vector<Uint8> stored{10, 100, 200, 128, 50, 60, 70, 255, 200, 20, 30, 0, 1, 2, 3, 4};
    // 16-bit values of whole multiples of 257, so that every way to 8 bits gives the same.
    const std::vector<std::uint16_t> wide{10 * 257, 100 * 257, 200 * 257, 50 * 257, 60 * 257, 70 * 257};
    // A gAMA chunk holds the gamma times 100000, so 100000 is linear and 55556 is 1/1.8. The
    // 16-bit files have no alpha, hence the 255 in their expected pixels.
    const struct {
        const char* name;
        std::string png;
        std::vector<Uint8> expected;
    } cases[] = {
        {"no gamma stated", pngInMemory(stored.data(), 4, false), stored},
        {"linear light", pngInMemory(stored.data(), 4, false, 100000), stored},
        {"gamma 1.8", pngInMemory(stored.data(), 4, false, 55556), stored},
        {"16 bits, no gamma stated", pngInMemory(wide.data(), 2, true), {10, 100, 200, 255, 50, 60, 70, 255}},
        {"16 bits, linear light", pngInMemory(wide.data(), 2, true, 100000), {10, 100, 200, 255, 50, 60, 70, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPng read = readPng(saved("gamma.png", c.png));
        ASSERT_TRUE(read.surface) << read.problem;
        EXPECT_EQ(rgbaOf(read.surface.get()), c.expected);
    }
}

TEST_F(PngTest, ADamagedOrOversizedFileFailsWithAReason) {
    const SurfacePtr surface = picture(SDL_PIXELFORMAT_RGBA32, {255, 100});
    std::string problem;
    // Must succeed, as the damaged files below are mostly cut or rebuilt from these bytes.
    ASSERT_TRUE(writePng(surface.get(), file("good.png"), problem)) << problem;
    std::string good;
    {
        std::ifstream in(file("good.png"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto withSize = [&good](std::uint32_t width, std::uint32_t height) {
        std::vector<Chunk> chunks = chunksOf(good);
        // Width and height are the first 8 bytes of IHDR, the first chunk. The image data stays
        // that of a 17 x 5 picture and the checksum is renewed, so the declared size is what is
        // wrong.
        chunks[0].data.replace(0, 8, bigEndianBytes(width) + bigEndianBytes(height));
        return pngOf(chunks);
    };
    const auto withDamagedData = [&good] {
        std::vector<Chunk> chunks = chunksOf(good);
        for (Chunk& chunk : chunks) {
            if (chunk.type != "IDAT") continue;
            // Starts at 2 to keep the two-byte zlib header at the start of the data, so that
            // decompression gets under way before it meets the garbage.
            for (std::size_t i = 2; i < chunk.data.size(); ++i) chunk.data[i] = static_cast<char>(0xA5 ^ i);
        }
        return pngOf(chunks);  // checksums made to match, so that only the data is wrong
    };
    // 8 bytes of signature, 8 of length and type, 13 of data and 4 of checksum make 33.
    const std::string header = good.substr(0, 33);  // signature and IHDR

    // The cut of 30 bytes reaches past the 12 of the closing IEND chunk. Bytes 29 to 32 are the
    // checksum of IHDR, replaced while its data stays intact.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no bytes", ""},
        {"not a PNG", "GIF89a this is no picture at all, just some text"},
        {"signature only", good.substr(0, 8)},
        {"header only", header},
        {"cut in the image data", good.substr(0, good.size() - 30)},
        {"image data garbled", withDamagedData()},
        {"checksum wrong", good.substr(0, 29) + "\x01\x02\x03\x04" + good.substr(33)},
        {"wider than the limit", withSize(kPngSideLimit + 1, 5)},
        {"taller than the limit", withSize(17, kPngSideLimit + 1)},
        {"a huge size declared", withSize(0x7FFFFFFF, 0x7FFFFFFF)},
        {"a zero size declared", withSize(0, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPng read = readPng(saved("damaged.png", c.bytes));
        EXPECT_FALSE(read.surface);
        EXPECT_FALSE(read.problem.empty());
    }

    // What is no file at all.
    fs::create_directories(file("folder.png"));
    // One path exists but is a directory, the other does not exist; both must give a reason like a
    // damaged file.
    for (const fs::path& path : {file("folder.png"), file("missing.png")}) {
        SCOPED_TRACE(path.string());
        const DecodedPng read = readPng(path);
        EXPECT_FALSE(read.surface);
        EXPECT_FALSE(read.problem.empty());
    }
    // The undamaged file still reads after the failures, so it was the damage that made the others
    // fail.
    EXPECT_TRUE(readPng(file("good.png")).surface);
}

}  // namespace
}  // namespace osk
