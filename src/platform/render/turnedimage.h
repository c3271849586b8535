// Draws a turned, scaled image straight into a 32-bit surface: each target pixel inside
// the box samples the image between its four nearest pixels (the nearest one where the
// image is shown much smaller than its own size), and the box's edges are smoothed by
// how much of each edge pixel the box covers. Only pixels that show are touched, and
// nothing is allocated, however large the box.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace osk {

struct TurnedImageSource {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    bool redInLowByte = false;  // ABGR8888 rather than ARGB8888
};

// The box's centre in target pixels, and where one unit along its x and y axes lands.
struct TurnedBox {
    double cx, cy, ux, uy, vx, vy;
    double width, height;  // in box units
};

// Draws into `target` (ARGB8888 or RGB888) within `clip`. With `blend`, the image's own
// alpha times `alpha` (0 to 255) mixes it over what is there; without, it replaces it
// wherever the box covers a pixel whole.
void drawTurnedImage(SDL_Surface* target, const SDL_Rect& clip, const TurnedImageSource& image, const TurnedBox& box,
                     int alpha, bool blend);

// Fills a 32-bit surface with one colour. SDL's own fill stores past the cache, so the
// pixels drawn next would each be fetched back from memory; these stores leave the
// surface in the cache.
void fillPixels(SDL_Surface* target, std::uint32_t colour);

}  // namespace osk
