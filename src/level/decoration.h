// The moving decoration layer: where its four images start and how each moves a frame.
#pragma once

#include <array>
#include <string>

#include "level/leveldefinition.h"
#include "platform/display/displayobject.h"

namespace osk::level {

struct DecorationPiece {
    std::string image;
    double width = 480, height = 320;
    Point centre;
};

// The four images in creation (and drawing) order.
std::array<DecorationPiece, 4> decorationLayout(DecorationMode mode, const std::pair<std::string, std::string>& images);

// One frame of one image: the move by `speed`, then the wrap to the exact wrap value.
Point stepDecoration(DecorationMode mode, double speed, Point centre);

}  // namespace osk::level
