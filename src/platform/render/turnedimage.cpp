#include "platform/render/turnedimage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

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
struct Texels {
    const std::uint32_t* pixels;
    int pitch, lastX, lastY;
    bool swapRedBlue;

    std::uint32_t toTarget(std::uint32_t s) const {
        return swapRedBlue ? (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16) : s;
    }
    // Image points are given in 1/65536 of an image pixel from one pixel before the
    // image's first, so that they are never below 0.
    std::uint32_t nearest(std::int64_t fx, std::int64_t fy) const {
        const int ix = std::clamp(static_cast<int>(std::min<std::int64_t>(fx >> 16, lastX + 2)) - 1, 0, lastX);
        const int iy = std::clamp(static_cast<int>(std::min<std::int64_t>(fy >> 16, lastY + 2)) - 1, 0, lastY);
        return toTarget(pixels[iy * pitch + ix]);
    }
    // The image between its four pixels nearest to the point. Taken half a pixel back,
    // (fx >> 16) - 1 is the pixel on the point's left and the fraction weighs the one on
    // its right.
    std::uint32_t between(std::int64_t fx, std::int64_t fy) const {
        fx -= 32768, fy -= 32768;
        const auto wx = static_cast<std::uint32_t>(fx >> 8) & 0xFF, wy = static_cast<std::uint32_t>(fy >> 8) & 0xFF;
        const int ix = static_cast<int>(std::min<std::int64_t>(fx >> 16, lastX + 2)) - 1;
        const int iy = static_cast<int>(std::min<std::int64_t>(fy >> 16, lastY + 2)) - 1;
        const int xa = std::clamp(ix, 0, lastX), xb = std::clamp(ix + 1, 0, lastX);
        const std::uint32_t* ra = pixels + std::clamp(iy, 0, lastY) * pitch;
        const std::uint32_t* rb = pixels + std::clamp(iy + 1, 0, lastY) * pitch;
        return toTarget(mixPixels(mixPixels(ra[xa], ra[xb], wx), mixPixels(rb[xa], rb[xb], wx), wy));
    }
};

template <bool kSmooth>
void copyRun(std::uint32_t* row, int from, int to, Texels texels, std::int64_t fx, std::int64_t fy, std::int64_t stepX,
             std::int64_t stepY) {
    for (int x = from; x < to; ++x, fx += stepX, fy += stepY) {
        row[x] = (kSmooth ? texels.between(fx, fy) : texels.nearest(fx, fy)) | 0xFF000000u;
    }
}

}  // namespace

void drawTurnedImage(SDL_Surface* target, const SDL_Rect& clip, const TurnedImageSource& image, const TurnedBox& box,
                     int alpha, bool blend) {
    const double det = box.ux * box.vy - box.vx * box.uy;
    if (det == 0 || image.width <= 0 || image.height <= 0 || box.width <= 0 || box.height <= 0 || alpha <= 0) return;
    // A target point's offset (dx, dy) from the centre, in box units.
    const double a11 = box.vy / det, a12 = -box.vx / det, a21 = -box.uy / det, a22 = box.ux / det;
    // Target pixels from a box point to the box's side lines: along u for the left and
    // right sides, along v for the top and bottom.
    const double perX = std::abs(det) / std::hypot(box.vx, box.vy), perY = std::abs(det) / std::hypot(box.ux, box.uy);
    const double hw = box.width / 2, hh = box.height / 2;
    // Pixels whose centre lies within half a pixel outside the box are partly covered;
    // those half a pixel inside every side, whole.
    const double reachX = hw + 0.5 / perX, reachY = hh + 0.5 / perY;
    const double innerX = hw - 0.5 / perX, innerY = hh - 0.5 / perY;
    const double texelsX = image.width / box.width, texelsY = image.height / box.height;
    // About its own size or larger, an image is sampled between its four nearest pixels
    // (its lines would break into steps otherwise); shown much smaller, no four pixels
    // say more than the nearest one, which costs a third as much.
    const bool smooth = texelsX / std::hypot(box.ux, box.uy) < 1.5 || texelsY / std::hypot(box.vx, box.vy) < 1.5;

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

    const Texels texels{image.pixels, image.pitch, lastX, lastY, image.redInLowByte};
    constexpr double kFixed = 65536;
    auto sample = [&](std::int64_t fx, std::int64_t fy) {
        return smooth ? texels.between(fx, fy) : texels.nearest(fx, fy);
    };
    // Puts a sampled pixel over what is there, covering `cover` 256ths of it.
    auto put = [&](std::uint32_t& d, std::uint32_t s, std::uint32_t cover) {
        const std::uint32_t sourceAlpha = blend ? (s >> 24) * static_cast<std::uint32_t>(alpha) / 255 : 255;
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
    };
    // Where a row's pixels lie within `reach` of a centre line: the box coordinate along
    // the row is start + step * x, and start grows by `climb` from row to row.
    struct Span {
        double from, to, rise;  // the ends at row 0 and how far they move a row
        bool all, none;         // for a row that runs along the line
    };
    auto span = [&](double start, double climb, double step, double reach) {
        Span result{0, 0, 0, false, false};
        if (reach <= 0) {
            result.none = true;
        } else if (std::abs(step) < 1e-12) {
            result.all = true;  // decided row by row below
        } else {
            const double t1 = (-reach - start) / step, t2 = (reach - start) / step;
            result.from = std::min(t1, t2), result.to = std::max(t1, t2), result.rise = -climb / step;
        }
        return result;
    };
    // At row 0 and x = 0, the box coordinates; a row down adds (a12, a22), a pixel right (a11, a21).
    const double bxStart = a11 * (0.5 - box.cx) + a12 * (0.5 - box.cy);
    const double byStart = a21 * (0.5 - box.cx) + a22 * (0.5 - box.cy);
    const Span outerX = span(bxStart, a12, a11, reachX), outerY = span(byStart, a22, a21, reachY);
    const Span wholeX = span(bxStart, a12, a11, innerX), wholeY = span(byStart, a22, a21, innerY);
    auto within = [&](const Span& a, const Span& b, int y, double bx0, double by0, double reachA, double reachB,
                      double& from, double& to) {
        from = clipLeft, to = clipRight;
        for (const auto& [sp, start, reach] : {std::tuple{&a, bx0, reachA}, std::tuple{&b, by0, reachB}}) {
            if (sp->none || (sp->all && std::abs(start) >= reach)) {
                from = 1, to = 0;
                return;
            }
            if (sp->all) continue;
            from = std::max(from, sp->from + sp->rise * y), to = std::min(to, sp->to + sp->rise * y);
        }
    };
    const double stepX = a11 * texelsX * kFixed, stepY = a21 * texelsY * kFixed;
    const auto fixedStepX = static_cast<std::int64_t>(std::llround(stepX));
    const auto fixedStepY = static_cast<std::int64_t>(std::llround(stepY));

    for (int y = firstRow; y < endRow; ++y) {
        const double bx0 = bxStart + a12 * y, by0 = byStart + a22 * y;
        double from, to, innerFrom, innerTo;
        within(outerX, outerY, y, bx0, by0, reachX, reachY, from, to);
        if (!(from < to)) continue;
        within(wholeX, wholeY, y, bx0, by0, innerX, innerY, innerFrom, innerTo);
        // Pixel x is partly covered for from < x < to. Within the clip the ends are never
        // below 0, so truncation rounds them down.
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
        auto fixedAt = [&](int x, double b0, double step, double half, double texels) {
            return static_cast<std::int64_t>(((b0 + step * x + half) * texels + 1) * kFixed);
        };
        auto edgePixel = [&](int x) {
            const double bx = bx0 + a11 * x, by = by0 + a21 * x;
            const double insideX = (hw - std::abs(bx)) * perX + 0.5, insideY = (hh - std::abs(by)) * perY + 0.5;
            if (insideX <= 0 || insideY <= 0) return;
            const auto cover = static_cast<std::uint32_t>(std::min(insideX, 1.0) * std::min(insideY, 1.0) * 256);
            if (cover == 0) return;
            put(row[x], sample(fixedAt(x, bx0, a11, hw, texelsX), fixedAt(x, by0, a21, hh, texelsY)), cover);
        };
        for (int x = x0; x < i0; ++x) edgePixel(x);
        if (i0 < i1) {
            std::int64_t fx = fixedAt(i0, bx0, a11, hw, texelsX), fy = fixedAt(i0, by0, a21, hh, texelsY);
            if (!blend && smooth) {
                copyRun<true>(row, i0, i1, texels, fx, fy, fixedStepX, fixedStepY);
            } else if (!blend) {
                copyRun<false>(row, i0, i1, texels, fx, fy, fixedStepX, fixedStepY);
            } else {
                for (int x = i0; x < i1; ++x, fx += fixedStepX, fy += fixedStepY) put(row[x], sample(fx, fy), 256);
            }
        }
        for (int x = i1; x < x1; ++x) edgePixel(x);
    }
}

}  // namespace osk
