/*
 * Places four images as a band or as two rows, then moves each by its centre alone, so the spacing
 * holds only while all four are stepped alike.
 */
#include "level/decoration.h"

namespace osk::level {

std::array<DecorationPiece, 4> decorationLayout(DecorationMode mode, const std::pair<std::string, std::string>& images) {
    const auto& [a, b] = images;
    if (mode == DecorationMode::snowFall) {
        // Two rows 320 units apart on a loop of 640.
        return {{{a, 480, 320, {240, 160}}, {b, 580, 320, {720, 160}}, {a, 480, 320, {280, -160}},
                 {b, 580, 320, {760, -160}}}};
    }
    return {{{a, 480, 320, {240, 160}}, {b, 480, 320, {720, 160}}, {a, 480, 320, {1200, 160}},
             {b, 480, 320, {1680, 160}}}};
}

Point stepDecoration(DecorationMode mode, double speed, Point centre) {
    switch (mode) {
        case DecorationMode::cloudsLeft:
            centre.x -= speed;
            // At -240 a 480-wide image has just left the screen on the left. The last piece has by
            // then moved from 1680 to 1200, so 1680 joins on directly behind it.
            if (centre.x <= -240) centre.x = 1680;
            break;
        case DecorationMode::cloudsRight:
            // 1700, not 1680: the band drifts right with a 20-unit gap in it.
            centre.x += speed;
            if (centre.x >= 1700) centre.x = -240;
            break;
        case DecorationMode::snowFall:
            centre.y += speed;
            if (centre.y >= 480) centre.y = -160;
            break;
    }
    return centre;
}

}  // namespace osk::level
