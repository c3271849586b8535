// The content-area rule, apart from the rest of start-up so that it stands alone.
#include <algorithm>

#include "app/game.h"

namespace osk::app {

ContentArea contentAreaFor(int pixelWidth, int pixelHeight) {
    const double shortSide = std::min(pixelWidth, pixelHeight);
    const double longSide = std::max(pixelWidth, pixelHeight);
    const double r = shortSide > 0 ? longSide / shortSide : 1.5;
    // Portrait terms: one side keeps its base length, the other grows to the screen's ratio.
    const double portraitWidth = r > 1.5 ? 320.0 : 320.0 * 1.5 / r;
    const double portraitHeight = r < 1.5 ? 480.0 : 480.0 * r / 1.5;
    return {portraitHeight, portraitWidth};
}

}  // namespace osk::app
