// The HUD's score and prompt stay readable over every level's scenery: on the runner's
// frames at rest, while the decoration drifts and during a flight, each glyph's fill
// against the pixels just around it has a contrast of at least 3:1 (the usual minimum
// for large text), measured as relative luminance the way WCAG defines it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "level/levelfixture.h"
#include "platform/display/display.h"
#include "platform/render/letterbox.h"
#include "platform/render/offscreen.h"
#include "platform/render/renderer.h"
#include "support/gamesession.h"

namespace osk {
namespace {

constexpr double kMinimumContrast = 3.0;
const std::string kPrompt = "ТИЦНИ ЩОБ ПРОДОВЖИТИ";

double linear(Uint8 channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Uint8 r, Uint8 g, Uint8 b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b); }

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The pixels of one drawn frame, read back from an offscreen target.
class Pixels {
public:
    Pixels(int width, int height) : target_(width, height) {}
    Renderer& renderer(const std::filesystem::path& resources) {
        if (!renderer_) renderer_ = std::make_unique<Renderer>(target_.renderer(), resources);
        return *renderer_;
    }
    void flush() { SDL_RenderFlush(target_.renderer()); }
    std::array<Uint8, 3> at(int x, int y) const {
        const SDL_Surface* s = target_.surface();
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return {r, g, b};
    }

private:
    OffscreenTarget target_;
    std::unique_ptr<Renderer> renderer_;
};

Text* findText(DisplayObject& object, const std::function<bool(const Text&)>& wanted) {
    if (auto* text = dynamic_cast<Text*>(&object)) return wanted(*text) ? text : nullptr;
    if (auto* group = dynamic_cast<Group*>(&object)) {
        for (const auto& child : group->children()) {
            if (Text* found = child ? findText(*child, wanted) : nullptr) return found;
        }
    }
    return nullptr;
}

using Level = int;
using Screen = std::tuple<int, int>;

class HudLegibility : public test::GameSession, public ::testing::WithParamInterface<std::tuple<Level, Screen>> {
protected:
    void SetUp() override {
        test::GameSession::SetUp();
        std::tie(width_, height_) = std::get<1>(GetParam());
        startGame("level" + std::to_string(std::get<0>(GetParam())), width_, height_);
        frame_ = std::make_unique<Pixels>(width_, height_);
        mask_ = std::make_unique<Pixels>(width_, height_);
    }

    // The pixel box a text covers, widened by a margin and kept on the target.
    struct Box {
        int x0, y0, x1, y1;  // x1, y1 exclusive
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };
    Box boxOf(const Text& text) const {
        const Letterbox box = letterboxFor(width_, height_, display::contentWidth(), display::contentHeight());
        const double hw = text.width() / 2, hh = text.height() / 2;
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const Point corner : {text.toStage(-hw, -hh), text.toStage(hw, hh)}) {
            const Point p = box.toPixels(corner.x, corner.y);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const int margin = 8;
        return {std::max(0, static_cast<int>(minX) - margin), std::max(0, static_cast<int>(minY) - margin),
                std::min(width_, static_cast<int>(maxX) + margin), std::min(height_, static_cast<int>(maxY) + margin)};
    }

    // The lowest glyph contrast of `text` in the frame last drawn.
    double glyphContrast(Text& text) {
        const Box box = boxOf(text);
        const std::vector<double> fill = fillCoverage(text, box);
        // A glyph is a connected patch of pixels its fill covers nearly whole; its ring is
        // the pixels within one content unit of it that the fill leaves uncovered.
        const int w = box.width(), h = box.height();
        const int reach = std::max(
            1, static_cast<int>(std::lround(
                   letterboxFor(width_, height_, display::contentWidth(), display::contentHeight()).scale)));
        std::vector<int> glyph(fill.size(), -1), ringOf(fill.size(), -1);
        double worst = std::numeric_limits<double>::infinity();
        int glyphs = 0;
        for (int start = 0; start < w * h; ++start) {
            if (fill[start] < 0.75 || glyph[start] >= 0) continue;
            std::vector<int> patch{start}, stack{start};
            glyph[start] = glyphs;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p % w + dx, y = p / w + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h) continue;
                        const int q = y * w + x;
                        if (fill[q] < 0.75 || glyph[q] >= 0) continue;
                        glyph[q] = glyphs;
                        patch.push_back(q);
                        stack.push_back(q);
                    }
                }
            }
            double core = 0, ring = 0;
            int ringCount = 0;
            for (int p : patch) {
                const auto [r, g, b] = frame_->at(box.x0 + p % w, box.y0 + p / w);
                core += luminance(r, g, b);
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int x = p % w + dx, y = p / w + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h) continue;
                        const int q = y * w + x;
                        if (fill[q] > 0.02 || ringOf[q] == glyphs) continue;
                        ringOf[q] = glyphs;
                        const auto [rr, rg, rb] = frame_->at(box.x0 + x, box.y0 + y);
                        ring += luminance(rr, rg, rb);
                        ++ringCount;
                    }
                }
            }
            ++glyphs;
            if (patch.size() < 4 || ringCount == 0) continue;  // a speck of a glyph's edge
            worst = std::min(worst, contrast(core / static_cast<double>(patch.size()), ring / ringCount));
        }
        EXPECT_GT(glyphs, 0) << "\"" << text.text() << "\" drew no glyphs";
        return worst;
    }

    // How much of each pixel of the box the text's fill covers, from 0 to 1: the text
    // alone drawn twice, with a red and a green fill, differs only where its fill lies.
    std::vector<double> fillCoverage(Text& text, const Box& box) {
        const Color colour = text.textColor;
        const bool shown = text.isVisible;
        text.isVisible = true;
        std::vector<double> coverage(static_cast<std::size_t>(box.width() * box.height()));
        for (int pass = 0; pass < 2; ++pass) {
            text.textColor = pass == 0 ? Color{255, 0, 0, colour.a} : Color{0, 255, 0, colour.a};
            Renderer& renderer = mask_->renderer(runner_->engine().resources());
            renderer.beginFrame(display::contentWidth(), display::contentHeight());
            renderer.draw(text);
            renderer.endFrame();
            mask_->flush();
            for (int y = box.y0; y < box.y1; ++y) {
                for (int x = box.x0; x < box.x1; ++x) {
                    double& c = coverage[(y - box.y0) * box.width() + (x - box.x0)];
                    c = pass == 0 ? mask_->at(x, y)[0] : std::max(0.0, c - mask_->at(x, y)[0]) / 255.0;
                }
            }
        }
        text.textColor = colour;
        text.isVisible = shown;
        return coverage;
    }

    // Measures both texts in the frame as it stands, keeping the worst of each. The
    // prompt blinks; it is shown for the measurement (its place is fixed).
    void measure(const std::string& moment) {
        const nlohmann::json score = state()["scoreText"];
        Text* scoreText = !score.is_string() ? nullptr : findText(*display::stage(), [&](const Text& t) {
            return t.text() == score.get<std::string>() && t.size() == 52;
        });
        Text* prompt = findText(*display::stage(), [](const Text& t) { return t.text() == kPrompt; });
        ASSERT_TRUE(scoreText && prompt) << moment;
        if (!scoreText->isVisible) scoreText = nullptr;  // the end line is revealed later
        const bool promptShown = prompt->isVisible;
        prompt->isVisible = true;
        Renderer& renderer = frame_->renderer(runner_->engine().resources());
        renderer.beginFrame(display::contentWidth(), display::contentHeight());
        renderer.draw(*display::stage());
        renderer.endFrame();
        frame_->flush();
        prompt->isVisible = promptShown;
        for (auto [text, worst, when] : {std::tuple{scoreText, &worstScore_, &worstScoreAt_},
                                         std::tuple{prompt, &worstPrompt_, &worstPromptAt_}}) {
            if (!text) continue;
            const double c = glyphContrast(*text);
            if (c < *worst) *worst = c, *when = moment;
        }
    }

    void measureWhileWaiting(const std::string& where, int totalMs, int stepMs) {
        for (int waited = 0; waited < totalMs; waited += stepMs) {
            run("wait " + std::to_string(stepMs));
            measure(where + " +" + std::to_string(waited + stepMs) + " ms");
        }
    }

    int width_ = 0, height_ = 0;
    std::unique_ptr<Pixels> frame_, mask_;
    double worstScore_ = std::numeric_limits<double>::infinity(), worstPrompt_ = worstScore_;
    std::string worstScoreAt_, worstPromptAt_;
};

TEST_P(HudLegibility, ScoreAndPromptStandOutFromTheScenery) {
    // The opening pan from the structures to the launch point.
    measureWhileWaiting("opening", static_cast<int>(level::testing::kReadyMs), 1000);
    // The launch screen at rest while the decoration drifts: half a unit a frame takes
    // a cloud band across 1920 units in 128 s, a snow row down its loop in 43 s.
    measureWhileWaiting("launch screen", 128000, 6000);
    // A shot and the camera that follows it, then the structure screen at rest.
    run(level::testing::shotScript(80, 35));
    measureWhileWaiting("flight", 3000, 250);
    measureWhileWaiting("after the shot", 128000, 6000);

    RecordProperty("score", std::to_string(worstScore_));
    RecordProperty("prompt", std::to_string(worstPrompt_));
    EXPECT_GE(worstScore_, kMinimumContrast) << "score, worst at " << worstScoreAt_;
    EXPECT_GE(worstPrompt_, kMinimumContrast) << "prompt, worst at " << worstPromptAt_;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HudLegibility,
                         ::testing::Combine(::testing::Range(1, 17),
                                            ::testing::Values(Screen{960, 640}, Screen{1136, 640})),
                         [](const auto& info) {
                             return "level" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<0>(std::get<1>(info.param))) + "x" +
                                    std::to_string(std::get<1>(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace osk
