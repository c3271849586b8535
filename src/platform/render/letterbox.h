// The content area fitted whole and centred into a screen of pixels, with one uniform
// scale: what the renderer draws through and what mouse input is mapped back through.
#pragma once

#include "platform/display/displayobject.h"

namespace osk {

struct Letterbox {
    double scale = 1;  // pixels per content unit
    double offsetX = 0, offsetY = 0;

    Point toPixels(double cx, double cy) const { return {offsetX + cx * scale, offsetY + cy * scale}; }
    Point toContent(double px, double py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
};

// A degenerate content area or screen gives the identity.
Letterbox letterboxFor(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight);

}  // namespace osk
