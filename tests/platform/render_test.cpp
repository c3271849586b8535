// The renderer on an offscreen target: letterbox, "@2x" choice, transforms, alpha,
// visibility, placeholders, circles and Cyrillic text, checked on the pixels drawn; and
// how far its fast paths stray from SDL's blended and rotated copies of the same image.
#include "platform/render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/display/display.h"
#include "platform/physics/physicsworld.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen.h"
#include "platform/render/png.h"
#include "support/sdlallocations.h"

namespace osk {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kMagenta{255, 0, 255};

// Writes a PNG whose left half is `left` and right half `right`.
void writeImage(const std::filesystem::path& file, Rgb left, Rgb right) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const Rgb& c = x < 10 ? left : right;
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] =
                SDL_MapRGBA(surface->format, c[0], c[1], c[2], 255);
        }
    }
    std::string problem;
    ASSERT_TRUE(writePng(surface, file, problem)) << problem;
    SDL_FreeSurface(surface);
}

// A plank: a wood-like grain of stripes and knots inside a dark 2-pixel border, every
// pixel opaque, or with a see-through band across its middle.
void writePlank(const std::filesystem::path& file, bool seeThroughBand) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 60, 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool border = x < 2 || y < 2 || x >= 58 || y >= 18;
            const int grain = (x * 7 + y * 13) % 40 + ((x / 9 + y / 5) % 2) * 30;
            const int alpha = seeThroughBand && y >= 8 && y < 12 ? 0 : 255;
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] =
                border ? SDL_MapRGBA(surface->format, 60, 30, 10, alpha)
                       : SDL_MapRGBA(surface->format, 150 + grain, 90 + grain / 2, 40, alpha);
        }
    }
    std::string problem;
    ASSERT_TRUE(writePng(surface, file, problem)) << problem;
    SDL_FreeSurface(surface);
}

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One folder a process: CTest runs the tests of this suite side by side.
        resources_ = std::filesystem::temp_directory_path() / ("oskamir-render-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(resources_);
        writeImage(resources_ / "halves.png", kRed, kBlue);
        writeImage(resources_ / "both.png", kGreen, kGreen);
        writeImage(resources_ / "both@2x.png", kBlue, kBlue);
        writePlank(resources_ / "plank.png", false);
        writePlank(resources_ / "banded.png", true);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(resources_); }

    void SetUp() override { root_ = std::make_shared<Group>(); }

    // Draws the root into a fresh target of the given size with a 480 x 320 content area.
    // With `intoPixels`, the renderer draws turned images straight into the target's
    // surface, as the runner's does; without, through SDL alone, as a window's does.
    void drawAt(int width, int height, bool intoPixels = true) {
        target_ = std::make_unique<OffscreenTarget>(width, height);
        ASSERT_TRUE(target_->isValid());
        renderer_ = std::make_unique<Renderer>(target_->renderer(), resources_, intoPixels ? target_->surface() : nullptr);
        redraw();
    }
    void redraw() {
        renderer_->beginFrame(480, 320);
        renderer_->draw(*root_);
        renderer_->endFrame();
        SDL_RenderFlush(target_->renderer());
    }
    Rgb pixel(int x, int y) const {
        SDL_Surface* s = target_->surface();
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return {r, g, b};
    }

    // The same picture drawn by SDL alone on a 480 x 320 target: a grey ground, then the
    // image with blending, turned about its centre by a rotated copy.
    void drawReference(const std::string& file, double x, double y, double w, double h, double degrees,
                       Uint8 alpha = 255) {
        reference_ = std::make_unique<OffscreenTarget>(480, 320);
        SDL_Renderer* r = reference_->renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 90, 110, 130, 255);
        SDL_RenderFillRect(r, nullptr);
        const DecodedPng decoded = readPng(resources_ / file);
        ASSERT_TRUE(decoded.surface) << decoded.problem;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(r, decoded.surface.get());
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureAlphaMod(texture, alpha);
        const SDL_FRect box{static_cast<float>(x - w / 2), static_cast<float>(y - h / 2), static_cast<float>(w),
                            static_cast<float>(h)};
        if (degrees == 0) {
            SDL_RenderCopyF(r, texture, nullptr, &box);
        } else {
            SDL_RenderCopyExF(r, texture, nullptr, &box, degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(r);
        SDL_DestroyTexture(texture);
    }
    // The same picture through the renderer: the grey ground as a rectangle, then the image.
    void drawThroughRenderer(const std::string& file, double x, double y, double w, double h, double degrees,
                             double alpha = 1, bool intoPixels = true) {
        root_ = std::make_shared<Group>();
        auto ground = display::newRect(0, 0, 480, 320, root_.get());
        ground->setFillColor(90, 110, 130);
        auto image = display::newImageRect(file, w, h, root_.get());
        image->x = x, image->y = y;
        image->rotation = degrees;
        image->alpha = alpha;
        drawAt(480, 320, intoPixels);
    }
    struct Difference {
        int largest = 0;       // of any channel of any pixel
        double mean = 0;       // over the channels of every pixel
        long far = 0;          // pixels off by more than 64 in a channel
    };
    Difference differenceFromReference() const {
        Difference d;
        long total = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 480; ++x) {
                const Rgb a = pixel(x, y), b = pixelOf(*reference_, x, y);
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int off = std::abs(a[c] - b[c]);
                    worst = std::max(worst, off);
                    d.mean += off;
                }
                d.largest = std::max(d.largest, worst);
                d.far += worst > 64;
                ++total;
            }
        }
        d.mean /= 3.0 * total;
        return d;
    }
    static Rgb pixelOf(const OffscreenTarget& target, int x, int y) {
        SDL_Surface* s = target.surface();
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
        return {r, g, b};
    }

    static inline std::filesystem::path resources_;
    std::unique_ptr<OffscreenTarget> reference_;
    GroupPtr root_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<Renderer> renderer_;
};

TEST(Letterbox, FitsTheContentWholeAndCentred) {
    struct Case {
        int w, h;
        double cw, ch, scale, ox, oy;
    };
    for (const Case& c : {Case{480, 320, 480, 320, 1, 0, 0}, Case{960, 640, 480, 320, 2, 0, 0},
                          Case{1000, 640, 480, 320, 2, 20, 0}, Case{960, 800, 480, 320, 2, 0, 80},
                          Case{1136, 640, 480, 320, 2, 88, 0}}) {
        const Letterbox box = letterboxFor(c.w, c.h, c.cw, c.ch);
        EXPECT_NEAR(box.scale, c.scale, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(box.offsetX, c.ox, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(box.offsetY, c.oy, 0.01) << c.w << "x" << c.h;
        const Point back = box.toContent(box.toPixels(123, 45).x, box.toPixels(123, 45).y);
        EXPECT_NEAR(back.x, 123, 1e-9);
        EXPECT_NEAR(back.y, 45, 1e-9);
    }
}

TEST_F(RenderTest, DenseScreensDrawTheDoubleSizeFileWhereThereIsOne) {
    auto both = display::newImageRect("both.png", 40, 40, root_.get());
    both->x = 100, both->y = 100;
    auto halves = display::newImageRect("halves.png", 40, 40, root_.get());
    halves->x = 300, halves->y = 100;

    drawAt(480, 320);
    EXPECT_EQ(pixel(100, 100), kGreen);
    drawAt(960, 640);
    EXPECT_EQ(pixel(200, 200), kBlue);
    EXPECT_EQ(renderer_->chosenFile("both.png"), "both@2x.png");
    EXPECT_EQ(renderer_->chosenFile("halves.png"), "halves.png");
    EXPECT_EQ(pixel(600 - 20, 200), kRed);
}

TEST_F(RenderTest, RotationIsClockwiseAndNegativeScaleMirrors) {
    auto turned = display::newImageRect("halves.png", 100, 40, root_.get());
    turned->x = 120, turned->y = 160;
    turned->rotation = 90;  // the left (red) half ends up on top
    auto mirrored = display::newImageRect("halves.png", 100, 40, root_.get());
    mirrored->x = 360, mirrored->y = 160;
    mirrored->xScale = -1;
    drawAt(480, 320);
    EXPECT_EQ(pixel(120, 160 - 30), kRed);
    EXPECT_EQ(pixel(120, 160 + 30), kBlue);
    EXPECT_EQ(pixel(120 + 40, 160), kBlack);
    EXPECT_EQ(pixel(360 - 30, 160), kBlue);
    EXPECT_EQ(pixel(360 + 30, 160), kRed);
}

TEST_F(RenderTest, AnUnevenlyScaledRotatedGroupSkewsItsImages) {
    // Scaled after a 45 degree turn, a square becomes a rhombus lying along the x axis.
    auto skew = display::newGroup(root_.get());
    skew->x = 240, skew->y = 160;
    skew->xScale = 2;
    auto inner = display::newGroup(skew.get());
    inner->rotation = 45;
    auto square = display::newImageRect("halves.png", 40, 40, inner.get());
    square->alpha = 0.5;
    drawAt(480, 320);
    EXPECT_NEAR(pixel(240 - 20, 160)[0], 128, 3);  // the red half, faded
    EXPECT_NEAR(pixel(240 + 20, 160)[2], 128, 3);  // the blue half
    EXPECT_NEAR(pixel(240 + 50, 160)[2], 128, 3);  // near the rhombus' tip at 28 * 2 units
    EXPECT_EQ(pixel(240 + 60, 160), kBlack);
    EXPECT_EQ(pixel(240, 160 - 32), kBlack);       // above its top corner, 28 units up
}

TEST_F(RenderTest, GroupsCarryTheirTransformAlphaAndVisibility) {
    auto faded = display::newGroup(root_.get());
    faded->alpha = 0.5;
    faded->x = 100;
    faded->xScale = 2;
    auto square = display::newRect(0, 0, 20, 20, faded.get());
    square->alpha = 0.5;
    auto hidden = display::newGroup(root_.get());
    hidden->isVisible = false;
    display::newRect(300, 0, 50, 50, hidden.get());
    drawAt(480, 320);
    // The square spans x 100 to 140 after the group's scale, at a quarter of white.
    const Rgb quarter = pixel(135, 10);
    EXPECT_NEAR(quarter[0], 64, 2);
    EXPECT_EQ(pixel(145, 10), kBlack);
    EXPECT_EQ(pixel(320, 20), kBlack);
}

TEST_F(RenderTest, CirclesAreFilledRoundAndTheBarsStayEmpty) {
    auto disc = display::newCircle(240, 160, 50, root_.get());
    disc->setFillColor(0, 255, 0);
    auto wide = display::newRect(-200, 300, 880, 20, root_.get());
    wide->setFillColor(255, 0, 0);
    drawAt(1000, 640);  // bars of 20 pixels left and right
    EXPECT_EQ(pixel(500, 320), kGreen);
    EXPECT_EQ(pixel(500 + 90, 320), kGreen);
    EXPECT_EQ(pixel(500 + 90, 320 + 90), kBlack);  // inside the box, outside the disc
    EXPECT_EQ(pixel(500, 620), kRed);
    EXPECT_EQ(pixel(10, 620), kBlack);
    EXPECT_EQ(pixel(990, 620), kBlack);
}

TEST_F(RenderTest, AMissingImageShowsAPlaceholderAndWarnsOnce) {
    auto missing = display::newImageRect("nowhere.png", 60, 40, root_.get());
    missing->x = 240, missing->y = 160;
    testing::internal::CaptureStderr();
    drawAt(480, 320);
    redraw();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixel(210, 170), kMagenta);  // the left edge
    EXPECT_EQ(pixel(225, 175), kBlack);    // off the outline and the cross
    EXPECT_NE(warnings.find("nowhere.png"), std::string::npos);
    EXPECT_EQ(warnings.find("nowhere.png"), warnings.rfind("nowhere.png"));
}

TEST_F(RenderTest, CyrillicTextIsDrawnInItsColour) {
    installTextMeasure();
    auto text = display::newText("ЖИЇЄ", 0, 0, "Helvetica-Bold", 40, root_.get());
    text->setTextColor(255, 0, 0);
    text->setCenter(240, 160);
    EXPECT_GT(text->width(), 40);
    drawAt(480, 320);
    int red = 0;
    for (int x = 240 - static_cast<int>(text->width() / 2); x < 240 + text->width() / 2; ++x) {
        if (pixel(x, 160)[0] > 200 && pixel(x, 160)[1] < 50) ++red;
    }
    EXPECT_GT(red, 10);
}

// An outlined text keeps its fill colour and its glyphs' place; the rim, in its own
// colour and as wide as asked at every scale, lies around the glyphs over what is beneath.
TEST_F(RenderTest, AnOutlinedTextIsRimmedAroundItsGlyphsAtEveryScale) {
    installTextMeasure();
    display::newRect(240, 160, 480, 320, root_.get())->setFillColor(0, 255, 0);
    auto text = display::newText("І", 0, 0, "Helvetica-Bold", 80, root_.get());
    text->setTextColor(255, 0, 0);
    text->setCenter(240, 160);
    auto isRed = [](Rgb c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; };
    auto isBlue = [](Rgb c) { return c[2] > 200 && c[0] < 60 && c[1] < 60; };
    // The red run across the glyph's middle row, and the blue runs just beside it.
    struct Row {
        int firstRed = -1, lastRed = -1, blueBefore = 0, blueAfter = 0;
    };
    auto scan = [&](int width, int y) {
        Row row;
        for (int x = 0; x < width; ++x) {
            if (!isRed(pixel(x, y))) continue;
            if (row.firstRed < 0) row.firstRed = x;
            row.lastRed = x;
        }
        if (row.firstRed < 0) return row;
        for (int x = row.firstRed - 1; x >= 0 && !isRed(pixel(x, y)) && !(pixel(x, y)[1] > 200); --x)
            row.blueBefore += isBlue(pixel(x, y));
        for (int x = row.lastRed + 1; x < width && !(pixel(x, y)[1] > 200); ++x) row.blueAfter += isBlue(pixel(x, y));
        return row;
    };
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        text->outlineWidth = 0;
        drawAt(480 * scale, 320 * scale);
        const Row plain = scan(480 * scale, 160 * scale);
        ASSERT_GE(plain.firstRed, 0);
        EXPECT_EQ(plain.blueBefore + plain.blueAfter, 0);

        text->outlineWidth = 4;
        text->outlineColor = Color{0, 0, 255, 255};
        redraw();
        const Row outlined = scan(480 * scale, 160 * scale);
        EXPECT_NEAR(outlined.firstRed, plain.firstRed, 1);
        EXPECT_NEAR(outlined.lastRed, plain.lastRed, 1);
        for (int rim : {outlined.blueBefore, outlined.blueAfter}) {
            EXPECT_GE(rim, 4 * scale - 2);
            EXPECT_LE(rim, 4 * scale + 1);
        }
    }
}

// Opaque art is copied without blending where it is wholly opaque; that must give the
// very pixels blending gives, and anything that lets the ground through must still blend.
TEST_F(RenderTest, UprightImagesDrawTheSamePixelsAsABlendedCopy) {
    struct Case {
        const char* file;
        double x, y, w, h, alpha;
    };
    const Case cases[] = {
        {"plank.png", 240, 160, 60, 20, 1},          // at its own size
        {"plank.png", 200.3, 140.6, 150, 50, 1},     // scaled up, off the pixel grid
        {"plank.png", 240, 160, 45, 15, 1},          // scaled down
        {"plank.png", 240, 160, 120, 40, 0.5},       // faded: the ground shows through
        {"banded.png", 240, 160, 120, 40, 1},        // the band lets the ground through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.w) + " alpha " + std::to_string(c.alpha));
        drawThroughRenderer(c.file, c.x, c.y, c.w, c.h, 0, c.alpha);
        drawReference(c.file, c.x, c.y, c.w, c.h, 0, static_cast<Uint8>(std::lround(c.alpha * 255)));
        EXPECT_EQ(differenceFromReference().largest, 0);
    }
}

// Turned images are drawn without a rotated copy of the image each frame: straight into
// a software target's pixels, sampled between the four nearest image pixels and smoothed
// on the edges as that copy is; or, through SDL alone, as textured triangles (nearest
// image pixels, no smoothing). The tolerance, against the rotated copy over the 480 x 320
// frame: a mean within 0.5 levels straight into the pixels and 1 level as triangles;
// pixels off by more than a quarter of the range (on the edges, which the copy places to
// whole pixels) at most one, or three as triangles, for each pixel of the edges' length.
TEST_F(RenderTest, TurnedImagesStayNearARotatedCopy) {
    struct Case {
        const char* file;
        double w, h, degrees;
        double edges() const { return 2 * (w + h) + (std::string(file) == "banded.png" ? 2 * w : 0); }
    };
    const Case cases[] = {
        {"plank.png", 60, 20, 0.01},   // a resting piece's tiny angle: drawn upright
        {"plank.png", 60, 20, 3},
        {"plank.png", 120, 40, 8},     // at twice the size, as on a dense screen
        {"plank.png", 60, 20, 30},
        {"plank.png", 90, 30, 125},
        {"banded.png", 120, 40, 54},
    };
    for (const bool intoPixels : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.w) + " turned " + std::to_string(c.degrees) +
                         (intoPixels ? " into the pixels" : " as triangles"));
            drawThroughRenderer(c.file, 240, 160, c.w, c.h, c.degrees, 1, intoPixels);
            drawReference(c.file, 240, 160, c.w, c.h, c.degrees);
            const Difference d = differenceFromReference();
            EXPECT_LE(d.mean, intoPixels ? 0.5 : 1.0);
            EXPECT_LE(d.far, (intoPixels ? 1 : 3) * c.edges());
        }
    }
}

TEST_F(RenderTest, AHugeTurnedImageCostsOnlyWhatShows) {
    for (const bool intoPixels : {true, false}) {
      for (const double degrees : {0.0, 30.0, 125.0}) {
        SCOPED_TRACE(std::to_string(degrees) + (intoPixels ? " into the pixels" : " as triangles"));
        root_ = std::make_shared<Group>();
        auto huge = display::newImageRect("plank.png", 60, 20, root_.get());
        huge->x = -2000, huge->y = 300;
        huge->xScale = huge->yScale = 3000;
        huge->rotation = degrees;
        target_ = std::make_unique<OffscreenTarget>(480, 320);
        renderer_ = std::make_unique<Renderer>(target_->renderer(), resources_, intoPixels ? target_->surface() : nullptr);
        redraw();  // loads the image
        test::SdlAllocationWatch watch;
        redraw();
        EXPECT_LT(watch.largest(), 4u * 480 * 320 * 4);
        // It shows, filling the target's left part.
        EXPECT_NE(pixel(10, 160), kBlack);
      }
    }
}

TEST(Fonts, TheGameNamesResolveToFacesWithCyrillic) {
    auto fonts = sharedFontLibrary();
    const std::string regular = fonts->fileFor("Helvetica");
    EXPECT_EQ(fonts->fileFor("helvetica"), regular);
    const std::string bold = fonts->fileFor("Helvetica-Bold");
    ASSERT_FALSE(regular.empty());
    EXPECT_NE(bold, regular);
    EXPECT_NE(regular.find("FreeSans"), std::string::npos) << regular;
    const Point plain = fonts->measure("Привіт", "Helvetica", 16);
    const Point strong = fonts->measure("Привіт", "Helvetica-Bold", 16);
    EXPECT_GT(plain.x, 20);
    EXPECT_GT(strong.x, plain.x);
    EXPECT_NEAR(fonts->measure("Привіт", "Helvetica", 32).x, 2 * plain.x, 0.1 * plain.x);
}

}  // namespace
}  // namespace osk
