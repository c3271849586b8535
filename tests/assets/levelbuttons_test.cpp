// The level select's built images together: a locked level's padlock, centred on its
// button as the menu places it, leaves the level's number readable, on the button at
// rest and pressed, at both pixel densities.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/rgbaimage.h"

namespace {

namespace fs = std::filesystem;

const fs::path resourceDir = OSKAMIR_RESOURCE_DIR;

using osk::test::SurfacePtr;

// Null when it cannot be read, with the reason in `problem`.
SurfacePtr load(const std::string& name, std::string& problem) {
    return osk::test::loadRgba(resourceDir / name, &problem);
}

struct Rgba {
    Uint8 r, g, b, a;
};

Rgba at(const SDL_Surface& s, int x, int y) {
    Rgba c{};
    SDL_GetRGBA(static_cast<const Uint32*>(s.pixels)[y * s.pitch / 4 + x], s.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// What the padlock does to one button image lying under it, both centred on one point.
struct Cover {
    int numberPixels = 0;       // the number's white fill
    int hiddenNumberPixels = 0; // of those, under an opaque part of the padlock
    int facePixels = 0;         // the button's opaque pixels outside the padlock's own shape
    int dimmedFacePixels = 0;   // of those, under the padlock's translucent shade
};

Cover coverOf(const SDL_Surface& button, const SDL_Surface& lock) {
    Cover cover;
    const int dx = (button.w - lock.w) / 2, dy = (button.h - lock.h) / 2;
    for (int y = 0; y < button.h; ++y) {
        for (int x = 0; x < button.w; ++x) {
            const Rgba b = at(button, x, y);
            const int lx = x - dx, ly = y - dy;
            const bool onLock = lx >= 0 && ly >= 0 && lx < lock.w && ly < lock.h;
            const int lockAlpha = onLock ? at(lock, lx, ly).a : 0;
            if (b.a > 240 && b.r > 245 && b.g > 245 && b.b > 245) {
                ++cover.numberPixels;
                if (lockAlpha > 150) ++cover.hiddenNumberPixels;
            }
            if (b.a > 240 && lockAlpha <= 150) {
                ++cover.facePixels;
                if (lockAlpha > 40) ++cover.dimmedFacePixels;
            }
        }
    }
    return cover;
}

TEST(LevelButtons, APadlockLeavesTheNumberReadableAtRestAndPressed) {
    for (const std::string density : {"", "@2x"}) {
        std::string problem;
        const SurfacePtr lock = load("zamok" + density + ".png", problem);
        ASSERT_TRUE(lock) << problem;
        for (int level = 2; level <= 16; ++level) {
            for (const std::string state : {"", "-over"}) {
                const std::string file = "level" + std::to_string(level) + "btn" + state + density + ".png";
                SCOPED_TRACE(file);
                const SurfacePtr button = load(file, problem);
                ASSERT_TRUE(button) << problem;
                const Cover cover = coverOf(*button, *lock);
                ASSERT_GT(cover.numberPixels, 0) << "no number found";
                EXPECT_EQ(cover.hiddenNumberPixels, 0) << "of " << cover.numberPixels << " number pixels";
                // A shade dims the whole face or none of it: a part left bright (a pressed
                // button larger than the shade) shows the shade as a box.
                const double dimmed = static_cast<double>(cover.dimmedFacePixels) / cover.facePixels;
                EXPECT_TRUE(dimmed < 0.05 || dimmed > 0.9) << dimmed * 100 << "% of the face dimmed";
            }
        }
    }
}

}  // namespace
