// The content area follows the screen's aspect ratio; one side keeps its base length.
#include "app/game.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

struct ContentAreaCase {
    int pixelWidth, pixelHeight;
    double width, height;
};

TEST(ContentArea, FollowsTheScreensRatioInEitherOrientation) {
    const ContentAreaCase cases[] = {
        {480, 320, 480, 320},         // 3:2
        {1280, 800, 512, 320},        // 16:10
        {1920, 1080, 568.888889, 320},  // 16:9
        {1024, 768, 480, 360},        // 4:3
        {768, 1024, 480, 360},        // the same screen held upright
        {2560, 1080, 758.518519, 320},  // wider than the 580-unit background
    };
    for (const auto& c : cases) {
        const osk::app::ContentArea area = osk::app::contentAreaFor(c.pixelWidth, c.pixelHeight);
        EXPECT_NEAR(area.width, c.width, 1e-6) << c.pixelWidth << "x" << c.pixelHeight;
        EXPECT_NEAR(area.height, c.height, 1e-6) << c.pixelWidth << "x" << c.pixelHeight;
        // The base area always fits, touching two opposite edges.
        EXPECT_TRUE(area.width == 480 || area.height == 320);
        EXPECT_NEAR(area.width / area.height, double(std::max(c.pixelWidth, c.pixelHeight)) /
                                                  std::min(c.pixelWidth, c.pixelHeight), 1e-9);
    }
}

TEST(ContentArea, AtExactlyThreeToTwoNeitherSideGrows) {
    for (const auto& [w, h] : {std::pair{480, 320}, {960, 640}, {1440, 960}, {320, 480}}) {
        const osk::app::ContentArea area = osk::app::contentAreaFor(w, h);
        EXPECT_EQ(area.width, 480.0);
        EXPECT_EQ(area.height, 320.0);
    }
}

}  // namespace
