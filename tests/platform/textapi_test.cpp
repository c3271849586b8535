// SDL_ttf and fontconfig are opened with the first text. Without either the game runs on
// without text: one console line, texts measured by the estimate, nothing drawn for them.
#include "platform/render/textapi.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/headless/runner.h"
#include "platform/display/display.h"
#include "platform/engine.h"
#include "support/rgbaimage.h"

namespace osk::headless {
namespace {

// A red square at content (100, 100)-(140, 140) and a white text well away from it.
class TextScene : public Scene {
public:
    GroupPtr create() override {
        auto group = display::newGroup();
        display::newRect(120, 120, 40, 40, group.get())->setFillColor(255, 0, 0);
        display::newText("Рахунок: 0", 300, 60, "Helvetica", 16, group.get());
        return group;
    }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Libraries {
    const char* ttf;
    const char* fontconfig;
    bool textShown;
    const char* said;  // in the one console line, when the text is not shown
};

TEST(TextLibraries, WithoutOneTheGameRunsOnWithoutText) {
    const Libraries cases[] = {
        {kTtfSoname, kFontconfigSoname, true, ""},
        {"libSDL2_ttf-2.0.so.404", kFontconfigSoname, false, "libSDL2_ttf-2.0.so.404 cannot be loaded"},
        {kTtfSoname, "libfontconfig.so.404", false, "libfontconfig.so.404 cannot be loaded"},
        // A library of that name that is not fontconfig at all.
        {kTtfSoname, "libz.so.1", false, "libz.so.1 lacks FcInit"},
    };
    const auto file = std::filesystem::temp_directory_path() / ("oskamir-textapi-" + std::to_string(getpid()) + ".png");
    for (const Libraries& libraries : cases) {
        SCOPED_TRACE(std::string(libraries.ttf) + " " + libraries.fontconfig);
        std::filesystem::remove(file);
        testing::internal::CaptureStderr();
        std::string said;
        {
            TextLibrariesForTesting opened(libraries.ttf, libraries.fontconfig);
            // The font library of an earlier run would still hold the libraries it opened.
            display::setTextMeasure(nullptr);
            RunnerOptions options;
            options.registerScenes = [] { scenes().registerScene("text", [] { return std::make_unique<TextScene>(); }); };
            options.start = [] { scenes().gotoScene("text"); };
            options.screenWidth = 960;
            options.screenHeight = 640;
            Runner runner(options);
            runner.run("wait 500\nscreenshot " + file.string() + "\nwait 500\nscreenshot " + file.string());
            said = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(runner.errors().empty());
            EXPECT_EQ(runner.state()["scene"], "text");

            const auto tree = runner.tree();
            const auto& text = tree["children"][0]["children"][0]["children"][1];
            ASSERT_EQ(text["type"], "text");
            const Point estimate = display::estimateTextSize("Рахунок: 0", 16);
            if (libraries.textShown) {
                EXPECT_NE(text["width"].get<double>(), estimate.x);
            } else {
                EXPECT_DOUBLE_EQ(text["width"].get<double>(), estimate.x);
                EXPECT_DOUBLE_EQ(text["height"].get<double>(), estimate.y);
            }
            display::setTextMeasure(nullptr);
        }

        const auto image = test::loadRgba(file);
        ASSERT_NE(image, nullptr);
        const SDL_Surface* shot = image.get();
        int lit = 0;  // pixels of the text's box (two pixels a content unit) that are not black
        for (int y = 90; y < 150; ++y) {
            for (int x = 440; x < 760; ++x) {
                const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
                if (p[0] || p[1] || p[2]) ++lit;
            }
        }
        const auto* square = static_cast<const Uint8*>(shot->pixels) + 240 * shot->pitch + 240 * 4;
        EXPECT_EQ(square[0], 255);  // the rest of the scene is drawn either way
        if (libraries.textShown) {
            EXPECT_GT(lit, 100);
            EXPECT_EQ(count(said, "fonts unavailable"), 0u) << said;
        } else {
            EXPECT_EQ(lit, 0);
            // Said once, for every text measured and drawn, and why.
            EXPECT_EQ(count(said, "oskamir: fonts unavailable: "), 1u) << said;
            EXPECT_EQ(count(said, libraries.said), 1u) << said;
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace osk::headless
