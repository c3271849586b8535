// A screenshot while the aim is dragged far off the screen: the aim arrow is then scaled
// to thousands of times its size, and drawing it must cost what shows on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless/runner.h"
#include "support/sdlallocations.h"

namespace osk {
namespace {

TEST(FarAimScreenshot, CostsMemoryForTheScreenNotForTheStretchedArrow) {
    struct Case {
        const char* drag;
        const char* screen;
    };
    const Case cases[] = {
        {"-7150 195", "480x320"},
        {"-224936 -511962", "480x320"},
        {"-224936 -511962", "960x640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drag) + " on " + c.screen);
        headless::RunnerOptions options;
        options.scene = "level1";
        ASSERT_TRUE(headless::parseScreenSize(c.screen, options.screenWidth, options.screenHeight));
        headless::Runner runner(options);
        const auto shot = runner.documents() / "far.png";
        // The first screenshot loads the level's images; the second draws the stretched arrow.
        runner.run("wait 4100\ntouch began 150 195\ntouch moved 100 230\nscreenshot " + shot.string() + "\n");
        ASSERT_TRUE(runner.errors().empty()) << runner.errors().front();
        test::SdlAllocationWatch watch;
        runner.run(std::string("touch moved ") + c.drag + "\nscreenshot " + shot.string() + "\n");
        EXPECT_TRUE(runner.errors().empty()) << runner.errors().front();
        EXPECT_TRUE(std::filesystem::is_regular_file(shot));
        // A few frames' worth at most: the target, and the PNG written from it.
        EXPECT_LT(watch.largest(), 4u * options.screenWidth * options.screenHeight * 4);
    }
}

}  // namespace
}  // namespace osk
