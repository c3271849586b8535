/*
 * Fits a content area into a pixel screen by plain arithmetic, with no state kept.
 */
#include "platform/render/letterbox.h"

#include <algorithm>

namespace osk {

Letterbox letterboxFor(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) return {};
    Letterbox box;
    // The tighter axis decides: 480 x 320 in 1920 x 1080 gives min(4, 3.375) = 3.375, leaving
    // offsetX 150 and offsetY 0.
    box.scale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
    box.offsetX = (pixelWidth - contentWidth * box.scale) / 2;
    box.offsetY = (pixelHeight - contentHeight * box.scale) / 2;
    return box;
}

}  // namespace osk
