#include "platform/render/turnedimage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace osk {

namespace {

constexpr std::uint32_t kRedBlue = 0x00FF00FFu;

// Two channels at once (red and blue, or alpha and green shifted down): a + (b - a) * w / 256.
inline std::uint32_t mixPairs(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    return ((a * (256 - w) + b * w) >> 8) & kRedBlue;
}

inline std::uint32_t mixPixels(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    return mixPairs(a & kRedBlue, b & kRedBlue, w) | mixPairs((a >> 8) & kRedBlue, (b >> 8) & kRedBlue, w) << 8;
}

// An image by value, so that the writes into the target cannot be taken to change it.
template <bool kSwapRedBlue>
struct Texels {
    const std::uint32_t* pixels;
    int pitch, lastX, lastY;

    // Image points are given in 1/65536 of an image pixel from one pixel before the
    // image's first, so that they are never below 0. The samplers are inlined: a call per
    // pixel costs more than the sampling itself.
    [[gnu::always_inline]] std::uint32_t nearest(std::int64_t fx, std::int64_t fy) const {
        const auto ix = static_cast<int>(std::clamp<std::int64_t>((fx >> 16) - 1, 0, lastX));
        const auto iy = static_cast<int>(std::clamp<std::int64_t>((fy >> 16) - 1, 0, lastY));
        return toTarget(pixels[iy * pitch + ix]);
    }
    // The image between its four pixels nearest to the point. Taken half a pixel back,
    // (fx >> 16) - 1 is the pixel on the point's left and the fraction weighs the one on
    // its right.
    [[gnu::always_inline]] std::uint32_t between(std::int64_t fx, std::int64_t fy) const {
        fx -= 32768, fy -= 32768;
        const std::int64_t ix = (fx >> 16) - 1, iy = (fy >> 16) - 1;
        const auto xa = static_cast<int>(std::clamp<std::int64_t>(ix, 0, lastX));
        const auto xb = static_cast<int>(std::clamp<std::int64_t>(ix + 1, 0, lastX));
        const std::uint32_t* ra = pixels + std::clamp<std::int64_t>(iy, 0, lastY) * pitch;
        const std::uint32_t* rb = pixels + std::clamp<std::int64_t>(iy + 1, 0, lastY) * pitch;
        return mix(ra, rb, xa, xb, fx, fy);
    }

    // The same where every pixel looked at lies inside the image: no clamping.
    [[gnu::always_inline]] std::uint32_t nearestInside(std::int64_t fx, std::int64_t fy) const {
        return toTarget(pixels[((fy >> 16) - 1) * pitch + (fx >> 16) - 1]);
    }
    [[gnu::always_inline]] std::uint32_t betweenInside(std::int64_t fx, std::int64_t fy) const {
        fx -= 32768, fy -= 32768;
        const auto xa = static_cast<int>((fx >> 16) - 1);
        const std::uint32_t* ra = pixels + ((fy >> 16) - 1) * pitch;
        return mix(ra, ra + pitch, xa, xa + 1, fx, fy);
    }
    // Smooth or nearest; with kInside, for points whose pixels all lie inside the image.
    template <bool kSmooth, bool kInside = false>
    [[gnu::always_inline]] std::uint32_t sample(std::int64_t fx, std::int64_t fy) const {
        if constexpr (kInside) {
            return kSmooth ? betweenInside(fx, fy) : nearestInside(fx, fy);
        } else {
            return kSmooth ? between(fx, fy) : nearest(fx, fy);
        }
    }
    // Where a walk of `count` steps looks only at pixels inside the image: the steps
    // [from, to). The walk steps by whole numbers, so it lies between its two ends.
    template <bool kSmooth>
    std::pair<int, int> stepsInside(std::int64_t fx, std::int64_t fy, std::int64_t stepX, std::int64_t stepY,
                                    int count) const {
        // Smooth sampling, half a pixel back, also looks at the pixel right of and below.
        auto highest = [](int last) {
            return kSmooth ? (std::int64_t{last} + 1) * 65536 + 32767 : (std::int64_t{last} + 2) * 65536 - 1;
        };
        const std::int64_t low = kSmooth ? 98304 : 65536;
        const auto [xFrom, xTo] = stepsWithin(fx, stepX, low, highest(lastX), count);
        const auto [yFrom, yTo] = stepsWithin(fy, stepY, low, highest(lastY), count);
        const int from = std::max(xFrom, yFrom);
        return {from, std::max(from, std::min(xTo, yTo))};
    }

private:
    static std::uint32_t toTarget(std::uint32_t s) {
        if constexpr (kSwapRedBlue) {
            return (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
        } else {
            return s;
        }
    }
    // The steps k in [0, count) for which value + k * step lies within [low, high].
    static std::pair<int, int> stepsWithin(std::int64_t value, std::int64_t step, std::int64_t low,
                                           std::int64_t high, int count) {
        if (low > high) return {0, 0};
        if (step == 0) return value >= low && value <= high ? std::pair{0, count} : std::pair{0, 0};
        if (step < 0) return stepsWithin(-value, -step, -high, -low, count);
        // Mostly both ends lie inside, and no division is needed.
        if (value >= low && value + step * (count - 1) <= high) return {0, count};
        const std::int64_t from = value >= low ? 0 : (low - value + step - 1) / step;
        const std::int64_t to = value > high ? 0 : (high - value) / step + 1;
        return {static_cast<int>(std::clamp<std::int64_t>(from, 0, count)),
                static_cast<int>(std::clamp<std::int64_t>(to, 0, count))};
    }
    // Rows ra and rb mixed between columns xa and xb, the point taken half a pixel back.
    [[gnu::always_inline]] std::uint32_t mix(const std::uint32_t* ra, const std::uint32_t* rb, int xa, int xb,
                                             std::int64_t fx, std::int64_t fy) const {
        const auto wx = static_cast<std::uint32_t>(fx >> 8) & 0xFF, wy = static_cast<std::uint32_t>(fy >> 8) & 0xFF;
#if defined(__SSE2__)
        // Two neighbours side by side in both rows: all four pixels in two loads, the
        // channels mixed four at a time, in the order the line below mixes them.
        if (xb == xa + 1) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + xa)), zero);
            const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rb + xa)), zero);
            const __m128i down = _mm_set1_epi16(static_cast<short>(wy)), up = _mm_set1_epi16(static_cast<short>(256 - wy));
            const __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down)), 8);
            __m128i across = _mm_cvtsi32_si128(static_cast<int>((256 - wx) | (wx << 16)));
            across = _mm_unpacklo_epi32(_mm_unpacklo_epi16(across, across), _mm_unpacklo_epi16(across, across));
            __m128i mixed = _mm_mullo_epi16(column, across);
            mixed = _mm_srli_epi16(_mm_add_epi16(mixed, _mm_srli_si128(mixed, 8)), 8);
            return toTarget(static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed))));
        }
#endif
        return toTarget(mixPixels(mixPixels(ra[xa], rb[xa], wy), mixPixels(ra[xb], rb[xb], wy), wx));
    }
};

// Puts a sampled pixel over what is there, covering `cover` 256ths of it.
template <bool kBlend>
inline void put(std::uint32_t& d, std::uint32_t s, std::uint32_t cover, std::uint32_t alpha) {
    const std::uint32_t sourceAlpha = kBlend ? (s >> 24) * alpha / 255 : 255;
    std::uint32_t a = sourceAlpha * cover >> 8;
    if (a >= 255) {
        d = s | 0xFF000000u;
        return;
    }
    if (a == 0) return;
    a += a >> 7;  // 0 to 256
    const std::uint32_t da = d >> 24;
    const std::uint32_t outAlpha = da + (((255 - da) * a) >> 8);
    d = mixPairs(d & kRedBlue, s & kRedBlue, a) | (mixPairs((d >> 8) & 0xFFu, (s >> 8) & 0xFFu, a) << 8) |
        (outAlpha << 24);
}

// Where the image is sampled along a row: 1/65536 of an image pixel, as `Texels` takes it.
struct ImageWalk {
    std::int64_t fx, fy, stepX, stepY;
};

// The runs below are inlined into the row loop: for small boxes, a call a run costs more than its pixels.

// Pixels the box covers whole; where the image is looked at away from its borders, with
// no clamping.
template <bool kSmooth, bool kBlend, typename Image>
[[gnu::always_inline]] inline void wholeRun(std::uint32_t* row, int from, int to, Image texels, ImageWalk walk,
                                            std::uint32_t alpha) {
    auto copy = [&](int end, auto inside) {
        for (; from < end; ++from, walk.fx += walk.stepX, walk.fy += walk.stepY) {
            const std::uint32_t s = texels.template sample<kSmooth, decltype(inside)::value>(walk.fx, walk.fy);
            if constexpr (kBlend) {
                put<true>(row[from], s, 256, alpha);
            } else {
                row[from] = s | 0xFF000000u;
            }
        }
    };
    const auto [insideFrom, insideTo] =
        texels.template stepsInside<kSmooth>(walk.fx, walk.fy, walk.stepX, walk.stepY, to - from);
    const int start = from;
    copy(start + insideFrom, std::false_type{});
    copy(start + insideTo, std::true_type{});
    copy(to, std::false_type{});
}

// Where a row crosses the box's sides: the box coordinates of the first pixel's centre
// and a pixel's step, and how far the sides lie, in box units and in target pixels per unit.
struct SideWalk {
    double bx, by, stepX, stepY;
    double halfWidth, halfHeight, perX, perY;
};

// Pixels the box covers in part, each weighed by how much of it the box covers.
template <bool kSmooth, bool kBlend, typename Image>
[[gnu::always_inline]] inline void edgeRun(std::uint32_t* row, int from, int to, Image texels, ImageWalk walk, SideWalk side,
                               std::uint32_t alpha) {
    for (int x = from; x < to; ++x, walk.fx += walk.stepX, walk.fy += walk.stepY, side.bx += side.stepX,
             side.by += side.stepY) {
        const double insideX = (side.halfWidth - std::abs(side.bx)) * side.perX + 0.5;
        const double insideY = (side.halfHeight - std::abs(side.by)) * side.perY + 0.5;
        if (insideX <= 0 || insideY <= 0) continue;
        const auto cover = static_cast<std::uint32_t>(std::min(insideX, 1.0) * std::min(insideY, 1.0) * 256);
        if (cover != 0) put<kBlend>(row[x], texels.template sample<kSmooth>(walk.fx, walk.fy), cover, alpha);
    }
}

// Where a row's pixels lie within `reach` of one of the box's centre lines: the box
// coordinate along the row is start + step * x, and start grows by `climb` from row to row.
struct Span {
    double from, to, rise;  // the ends at row 0 and how far they move a row
    double reach;
    bool all, none;  // for a row that runs along the line
};

Span spanOf(double start, double climb, double step, double reach) {
    Span result{0, 0, 0, reach, false, false};
    if (reach <= 0) {
        result.none = true;
    } else if (std::abs(step) < 1e-12) {
        result.all = true;  // decided row by row in within()
    } else {
        const double t1 = (-reach - start) / step, t2 = (reach - start) / step;
        result.from = std::min(t1, t2), result.to = std::max(t1, t2), result.rise = -climb / step;
    }
    return result;
}

// The part of row y, between `left` and `right`, that lies within both spans, with the
// row's starts along each; from > to when none does.
inline std::pair<double, double> within(const Span& a, const Span& b, int y, double startA, double startB, int left,
                                        int right) {
    double from = left, to = right;
    for (const auto& [span, start] : {std::pair{&a, startA}, std::pair{&b, startB}}) {
        if (span->none || (span->all && std::abs(start) >= span->reach)) return {1, 0};
        if (span->all) continue;
        from = std::max(from, span->from + span->rise * y), to = std::min(to, span->to + span->rise * y);
    }
    return {from, to};
}

template <bool kSwapRedBlue>
void drawBox(SDL_Surface* target, const SDL_Rect& clip, const TurnedImageSource& image, const TurnedBox& box,
             int alpha, bool blend) {
    const double det = box.ux * box.vy - box.vx * box.uy;
    if (det == 0 || image.width <= 0 || image.height <= 0 || box.width <= 0 || box.height <= 0 || alpha <= 0) return;
    // A target point's offset (dx, dy) from the centre, in box units.
    const double a11 = box.vy / det, a12 = -box.vx / det, a21 = -box.uy / det, a22 = box.ux / det;
    // Target pixels a box unit spans along each axis.
    const double uLength = std::hypot(box.ux, box.uy), vLength = std::hypot(box.vx, box.vy);
    // Target pixels from a box point to the box's side lines: along u for the left and
    // right sides, along v for the top and bottom.
    const double perX = std::abs(det) / vLength, perY = std::abs(det) / uLength;
    const double hw = box.width / 2, hh = box.height / 2;
    // Pixels whose centre lies within half a pixel outside the box are partly covered;
    // those half a pixel inside every side, whole.
    const double reachX = hw + 0.5 / perX, reachY = hh + 0.5 / perY;
    const double innerX = hw - 0.5 / perX, innerY = hh - 0.5 / perY;
    const double texelsX = image.width / box.width, texelsY = image.height / box.height;
    // About its own size or larger, an image is sampled between its four nearest pixels
    // (its lines would break into steps otherwise); shown much smaller, no four pixels
    // say more than the nearest one, which costs a third as much.
    const bool smooth = texelsX / uLength < 1.5 || texelsY / vLength < 1.5;

    // The rows that the box's corners span, within the clip.
    double top = box.cy, bottom = box.cy;
    for (const double sx : {-1.0, 1.0}) {
        for (const double sy : {-1.0, 1.0}) {
            const double y = box.cy + sx * reachX * box.uy + sy * reachY * box.vy;
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    const int firstRow = static_cast<int>(std::floor(std::max(top, static_cast<double>(clip.y))));
    const int endRow = static_cast<int>(std::ceil(std::min(bottom, static_cast<double>(clip.y + clip.h - 1)))) + 1;
    const int clipLeft = clip.x, clipRight = clip.x + clip.w;
    const int lastX = image.width - 1, lastY = image.height - 1;

    const Texels<kSwapRedBlue> texels{image.pixels, image.pitch, lastX, lastY};
    constexpr double kFixed = 65536;
    // At row 0 and x = 0, the box coordinates; a row down adds (a12, a22), a pixel right (a11, a21).
    const double bxStart = a11 * (0.5 - box.cx) + a12 * (0.5 - box.cy);
    const double byStart = a21 * (0.5 - box.cx) + a22 * (0.5 - box.cy);
    const Span outerX = spanOf(bxStart, a12, a11, reachX), outerY = spanOf(byStart, a22, a21, reachY);
    const Span wholeX = spanOf(bxStart, a12, a11, innerX), wholeY = spanOf(byStart, a22, a21, innerY);
    const double stepX = a11 * texelsX * kFixed, stepY = a21 * texelsY * kFixed;
    const auto fixedStepX = static_cast<std::int64_t>(std::llround(stepX));
    const auto fixedStepY = static_cast<std::int64_t>(std::llround(stepY));

    const auto alphaLevel = static_cast<std::uint32_t>(alpha);
    auto drawRows = [&](auto smoothly, auto blended) {
        constexpr bool kSmooth = decltype(smoothly)::value, kBlend = decltype(blended)::value;
        for (int y = firstRow; y < endRow; ++y) {
            const double bx0 = bxStart + a12 * y, by0 = byStart + a22 * y;
            const auto [from, to] = within(outerX, outerY, y, bx0, by0, clipLeft, clipRight);
            if (!(from < to)) continue;
            const auto [innerFrom, innerTo] = within(wholeX, wholeY, y, bx0, by0, clipLeft, clipRight);
            // Pixel x is partly covered for from < x < to. Within the clip the ends are
            // never below 0, so truncation rounds them down.
            const int x0 = std::max(clipLeft, static_cast<int>(std::max(from, 0.0))),
                      x1 = std::min(clipRight, static_cast<int>(std::max(to, 0.0)) + 1);
            if (x0 >= x1) continue;
            // And whole for innerFrom <= x <= innerTo: those go the quick way.
            int i0 = x1, i1 = x1;
            if (innerFrom <= innerTo) {
                i0 = std::clamp(static_cast<int>(std::ceil(std::max(innerFrom, 0.0))), x0, x1);
                i1 = std::clamp(static_cast<int>(std::max(innerTo, 0.0)) + 1, i0, x1);
            }
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
            auto imageAt = [&](int x) {
                return ImageWalk{static_cast<std::int64_t>(((bx0 + a11 * x + hw) * texelsX + 1) * kFixed),
                                 static_cast<std::int64_t>(((by0 + a21 * x + hh) * texelsY + 1) * kFixed), fixedStepX,
                                 fixedStepY};
            };
            auto sidesAt = [&](int x) {
                return SideWalk{bx0 + a11 * x, by0 + a21 * x, a11, a21, hw, hh, perX, perY};
            };
            if (x0 < i0) edgeRun<kSmooth, kBlend>(row, x0, i0, texels, imageAt(x0), sidesAt(x0), alphaLevel);
            if (i0 < i1) wholeRun<kSmooth, kBlend>(row, i0, i1, texels, imageAt(i0), alphaLevel);
            if (i1 < x1) edgeRun<kSmooth, kBlend>(row, i1, x1, texels, imageAt(i1), sidesAt(i1), alphaLevel);
        }
    };
    if (smooth) {
        blend ? drawRows(std::true_type{}, std::true_type{}) : drawRows(std::true_type{}, std::false_type{});
    } else {
        blend ? drawRows(std::false_type{}, std::true_type{}) : drawRows(std::false_type{}, std::false_type{});
    }
}

}  // namespace

void drawTurnedImage(SDL_Surface* target, const SDL_Rect& clip, const TurnedImageSource& image, const TurnedBox& box,
                     int alpha, bool blend) {
    if (image.redInLowByte) {
        drawBox<true>(target, clip, image, box, alpha, blend);
    } else {
        drawBox<false>(target, clip, image, box, alpha, blend);
    }
}

void fillPixels(SDL_Surface* target, std::uint32_t colour) {
    if (target->w <= 0 || target->h <= 0) return;
    auto* rows = static_cast<Uint8*>(target->pixels);
    std::fill_n(reinterpret_cast<std::uint32_t*>(rows), target->w, colour);
    // The other rows are copies of the first: memcpy stores as wide as the machine
    // allows, about twice as fast as the loop above.
    const auto rowBytes = static_cast<std::size_t>(target->w) * 4;
    for (int y = 1; y < target->h; ++y) std::memcpy(rows + y * target->pitch, rows, rowBytes);
}

}  // namespace osk
