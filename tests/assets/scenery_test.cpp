// The built scenery of every level, laid out as the level lays it out: where two images meet,
// the one continues the other (no shape ends in a straight cut at the seam), and an edge that
// meets nothing a player can see is clear (nothing opaque in its last columns or rows).

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/decoration.h"
#include "level/leveldefinition.h"
#include "levels/levels.h"
#include "support/rgbaimage.h"

namespace osk::level {
namespace {

namespace fs = std::filesystem;

const fs::path resourceDir = OSKAMIR_RESOURCE_DIR;

// World x 0 to 480 is the launch screen; the camera stops there and at -480, and a 16:9
// window shows 568 units, so the world is seen from x 0 to 1048 and from y 0 to 320.
constexpr double kViewRight = 480 + 568;
constexpr double kViewBottom = 320;

// Neighbouring column pairs on each side of a seam that set what a normal step looks like.
constexpr int kNeighbourUnits = 8;
// A row is cut where the seam steps visibly and several times as much as the pairs of
// columns just beside it on both sides; a whole shape steps no more at the seam than there.
constexpr int kVisibleStep = 24;
constexpr int kCutFactor = 3;
// A sloped or curved edge that crosses the seam steps there in a row here and there; a cut
// shape steps in every row of its height, one after another.
constexpr int kMaxCutUnits = 3;
// Below half a level a row, a step is too faint to see; keeps flat sky from dividing by ~0.
constexpr double kFaintStepPerRow = 0.5;
// An edge that meets nothing holds no pixel more opaque than this in its last two units.
constexpr int kClearAlpha = 16;
constexpr int kClearUnits = 2;

// Premultiplied RGBA, so a transparent pixel has no colour to differ in.
struct Image {
    int width = 0, height = 0;
    std::vector<std::array<int, 4>> pixels;
    const std::array<int, 4>& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::map<std::pair<std::string, int>, std::unique_ptr<Image>>& imageCache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Image>> cache;
    return cache;
}

// The built image of that name at scale 1 or 2, read once.
const Image& loadImage(const std::string& name, int scale) {
    auto& slot = imageCache()[{name, scale}];
    if (slot) return *slot;
    slot = std::make_unique<Image>();
    std::string file = name.substr(0, name.size() - 4) + (scale == 2 ? "@2x" : "") + ".png";
    std::string problem;
    const auto surface = osk::test::loadRgba(resourceDir / file, &problem);
    if (!surface) {
        ADD_FAILURE() << file << " " << problem;
        return *slot;
    }
    const SDL_Surface* rgba = surface.get();
    slot->width = rgba->w;
    slot->height = rgba->h;
    slot->pixels.reserve(static_cast<std::size_t>(rgba->w * rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            int a = p[3];
            slot->pixels.push_back({p[0] * a / 255, p[1] * a / 255, p[2] * a / 255, a});
        }
    }
    return *slot;
}

// One image as the level draws it, in world units.
struct Piece {
    std::string image;
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// The image's pixel that a world pixel (at `scale` pixels a unit) shows; the image is
// stretched to the piece's size, as a 485-wide background drawn 480 wide is.
const std::array<int, 4>& sample(const Piece& piece, int scale, int worldX, int worldY) {
    const Image& image = loadImage(piece.image, scale);
    static const std::array<int, 4> nothing{};
    if (image.pixels.empty()) return nothing;  // already reported by the loader
    int x = static_cast<int>(std::floor((worldX + 0.5 - piece.left * scale) * image.width / (piece.width * scale)));
    int y = static_cast<int>(std::floor((worldY + 0.5 - piece.top * scale) * image.height / (piece.height * scale)));
    return image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
}

int step(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    int most = 0;
    for (std::size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

// Two images side by side: `left` shows up to x, `right` from x (a wider left image lies
// under the right one past x).
struct Seam {
    Piece left, right;
    double x = 0;
};

enum class Side { left, right, top, bottom };

struct OpenEdge {
    Piece piece;
    Side side;
};

const char* sideName(Side side) {
    switch (side) {
        case Side::left: return "left";
        case Side::right: return "right";
        case Side::top: return "top";
        case Side::bottom: return "bottom";
    }
    return "?";
}

struct SeamFigure {
    double ratio = 0;  // the seam's step summed over the rows, over the median of its neighbours'
    int cutRows = 0;   // rows where the seam steps sharply and the columns beside it do not
    int longestCut = 0;  // the most of those rows that follow one another
    std::string cutAt;   // where that run starts, in world units
};

SeamFigure measure(const Seam& seam, int scale) {
    const int seamX = static_cast<int>(std::lround(seam.x * scale));
    const int top = static_cast<int>(std::lround(std::max(seam.left.top, seam.right.top) * scale));
    const int bottom = static_cast<int>(std::lround(std::min(seam.left.bottom(), seam.right.bottom()) * scale));
    const int pairs = kNeighbourUnits * scale;
    // [0]: the seam; then the pairs on the left and on the right, in turn, going outwards.
    std::vector<double> sums(static_cast<std::size_t>(2 * pairs + 1), 0);
    SeamFigure figure;
    int run = 0;
    for (int y = top; y < bottom; ++y) {
        auto left = [&](int k) { return sample(seam.left, scale, seamX - 1 - k, y); };
        auto right = [&](int k) { return sample(seam.right, scale, seamX + k, y); };
        const int across = step(left(0), right(0));
        sums[0] += across;
        int beside = 0;
        for (int k = 0; k < pairs; ++k) {
            const int l = step(left(k + 1), left(k)), r = step(right(k), right(k + 1));
            sums[static_cast<std::size_t>(1 + 2 * k)] += l;
            sums[static_cast<std::size_t>(2 + 2 * k)] += r;
            if (k == 0) beside = std::max(l, r);
        }
        if (across > kVisibleStep && across > kCutFactor * beside) {
            ++figure.cutRows;
            if (++run > figure.longestCut) {
                figure.longestCut = run;
                figure.cutAt = std::to_string(static_cast<double>(y + 1 - run) / scale);
            }
        } else {
            run = 0;
        }
    }
    std::vector<double> neighbours(sums.begin() + 1, sums.end());
    std::nth_element(neighbours.begin(), neighbours.begin() + static_cast<long>(neighbours.size() / 2), neighbours.end());
    figure.ratio = sums[0] / std::max(neighbours[neighbours.size() / 2], kFaintStepPerRow * (bottom - top));
    return figure;
}

// The most opaque pixel in the last units of the image on that side.
int edgeAlpha(const OpenEdge& edge, int scale) {
    const Image& image = loadImage(edge.piece.image, scale);
    if (image.pixels.empty()) return 0;  // already reported by the loader
    const bool vertical = edge.side == Side::left || edge.side == Side::right;
    const double pixelsPerUnit = vertical ? image.width / edge.piece.width : image.height / edge.piece.height;
    const int band = static_cast<int>(std::lround(kClearUnits * pixelsPerUnit));
    int most = 0;
    const int along = vertical ? image.height : image.width;
    for (int i = 0; i < along; ++i) {
        for (int d = 0; d < band; ++d) {
            int x = 0, y = 0;
            switch (edge.side) {
                case Side::left: x = d, y = i; break;
                case Side::right: x = image.width - 1 - d, y = i; break;
                case Side::top: x = i, y = d; break;
                case Side::bottom: x = i, y = image.height - 1 - d; break;
            }
            most = std::max(most, image.at(x, y)[3]);
        }
    }
    return most;
}

struct Scenery {
    std::vector<Seam> seams;
    std::vector<OpenEdge> openEdges;
};

// A still layer, drawn left to right with each image over the one before: each image meets
// the next where the next begins; the last one's right edge meets nothing.
void addStillLayer(Scenery& scenery, const std::vector<Piece>& layer) {
    for (std::size_t i = 0; i + 1 < layer.size(); ++i) scenery.seams.push_back({layer[i], layer[i + 1], layer[i + 1].left});
    if (!layer.empty() && layer.back().right() < kViewRight) scenery.openEdges.push_back({layer.back(), Side::right});
}

bool edgeInView(const Piece& p, Side side) {
    auto across = [](double from, double to, double limit) { return from < limit && to > 0; };
    switch (side) {
        case Side::left: return p.left > 0 && p.left < kViewRight && across(p.top, p.bottom(), kViewBottom);
        case Side::right: return p.right() > 0 && p.right() < kViewRight && across(p.top, p.bottom(), kViewBottom);
        case Side::top: return p.top > 0 && p.top < kViewBottom && across(p.left, p.right(), kViewRight);
        case Side::bottom: return p.bottom() > 0 && p.bottom() < kViewBottom && across(p.left, p.right(), kViewRight);
    }
    return false;
}

// The drifting layer, followed frame by frame over more than one whole loop: every pair of
// images that come to lie exactly side by side is a seam, and every edge that is ever in
// view with no image beside it must be clear.
void addDecoration(Scenery& scenery, const LevelDefinition& def) {
    auto layout = decorationLayout(def.decorationMode, def.decorationImages);
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::pair<std::string, Side>> open;
    // Twice the longest loop, the right-drifting band's 4 x 480 + 20 units.
    const int frames = static_cast<int>(std::ceil(2 * 1940 / def.decorationSpeed));
    for (int frame = 0; frame <= frames; ++frame) {
        std::vector<Piece> pieces;
        for (const auto& d : layout)
            pieces.push_back({d.image, d.centre.x - d.width / 2, d.centre.y - d.height / 2, d.width, d.height});
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            bool metOnLeft = false, metOnRight = false;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                const Piece& q = pieces[j];
                if (i == j || q.top != p.top || q.height != p.height) continue;
                if (q.left == p.right()) {
                    metOnRight = true;
                    // The images keep their sizes as they drift, so a pair is measured once,
                    // set where its seam falls on whole pixels.
                    if (seen.insert({p.image, q.image}).second) {
                        Piece l = p, r = q;
                        l.left = 480 - l.width;
                        r.left = 480;
                        scenery.seams.push_back({l, r, 480});
                    }
                }
                if (q.right() == p.left) metOnLeft = true;
            }
            for (Side side : {Side::left, Side::right, Side::top, Side::bottom}) {
                bool met = (side == Side::left && metOnLeft) || (side == Side::right && metOnRight);
                if (!met && edgeInView(p, side) && open.insert({p.image, side}).second) scenery.openEdges.push_back({p, side});
            }
        }
        for (auto& d : layout) d.centre = stepDecoration(def.decorationMode, def.decorationSpeed, d.centre);
    }
}

Scenery sceneryOf(const LevelDefinition& def) {
    Scenery scenery;
    addStillLayer(scenery, {{def.background1Image, 0, 0, static_cast<double>(def.background1Width), 320},
                            {def.background2Image, 480, 0, 580, 320}});
    addDecoration(scenery, def);
    std::vector<Piece> foregrounds;
    for (std::size_t i = 0; i < def.foregroundImages.size(); ++i)
        foregrounds.push_back({def.foregroundImages[i], 480.0 * static_cast<double>(i), 0, 480, 320});
    addStillLayer(scenery, foregrounds);
    addStillLayer(scenery, {{def.groundImages.first, 0, 244, 480, 76}, {def.groundImages.second, 480, 244, 580, 76}});
    return scenery;
}

class LevelScenery : public testing::TestWithParam<int> {};

TEST_P(LevelScenery, ContinuesAcrossEverySeamAndEndsClear) {
    const LevelDefinition& def = levels::definition(GetParam());
    const Scenery scenery = sceneryOf(def);
    ASSERT_FALSE(scenery.seams.empty());
    for (int scale : {1, 2}) {
        for (const Seam& seam : scenery.seams) {
            SeamFigure figure = measure(seam, scale);
            std::ostringstream name;
            name << seam.left.image << "|" << seam.right.image << "@" << scale << "x";
            // Longest cut, cut rows and step ratio, for a run with --gtest_output to read.
            RecordProperty(name.str(), std::to_string(figure.longestCut) + " " + std::to_string(figure.cutRows) + " " +
                                          std::to_string(figure.ratio));
            EXPECT_LE(figure.longestCut, kMaxCutUnits * scale)
                << def.levelName << ": " << seam.left.image << " meets " << seam.right.image << " at x " << seam.x
                << " (scale " << scale << ") with a cut " << figure.longestCut << " rows high from y " << figure.cutAt
                << "; the seam steps " << figure.ratio << " times as much as the columns beside it";
        }
        for (const OpenEdge& edge : scenery.openEdges) {
            int alpha = edgeAlpha(edge, scale);
            EXPECT_LE(alpha, kClearAlpha) << def.levelName << ": the " << sideName(edge.side) << " edge of "
                                          << edge.piece.image << " (scale " << scale
                                          << ") meets nothing and holds a pixel of alpha " << alpha;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelScenery, testing::Range(1, kLevelCount + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// The measure on small made images: a disc over a sky, whole across the seam or cut at it.
Image skyWithDisc(int width, int height, double discX, double discY, double radius) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inDisc = std::hypot(x + 0.5 - discX, y + 0.5 - discY) < radius;
            int sky = 120 + y * 4;
            image.pixels.push_back(inDisc ? std::array<int, 4>{40, 160, 60, 255} : std::array<int, 4>{sky, sky, 250, 255});
        }
    return image;
}

void putImage(const std::string& name, Image image) { imageCache()[{name, 1}] = std::make_unique<Image>(std::move(image)); }

TEST(SceneryMeasure, TellsACutFromAContinuation) {
    struct Case {
        const char* name;
        double discInRight;  // x of the disc's centre in the right image; far away: not there
        bool cut;
    };
    const Case cases[] = {{"whole", 0, false}, {"cut", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putImage(std::string(c.name) + "-left.png", skyWithDisc(40, 24, 40, 12, 9));
        putImage(std::string(c.name) + "-right.png", skyWithDisc(40, 24, c.discInRight, 12, 9));
        Seam seam{{std::string(c.name) + "-left.png", 0, 0, 40, 24}, {std::string(c.name) + "-right.png", 40, 0, 40, 24}, 40};
        SeamFigure figure = measure(seam, 1);
        if (c.cut) {
            EXPECT_GE(figure.longestCut, 14);  // the disc is 18 rows high, its sloped top and bottom aside
            EXPECT_GT(figure.ratio, 10);
        } else {
            EXPECT_LE(figure.longestCut, 1);
            EXPECT_LE(figure.ratio, 1.5);
        }
    }
}

TEST(SceneryMeasure, AnEdgeIsClearOnlyWithNothingOpaqueInItsLastUnits) {
    Image clear{10, 10, std::vector<std::array<int, 4>>(100, {0, 0, 0, 0})};
    Image touching = clear;
    touching.pixels[5 * 10 + 8] = {200, 200, 200, 255};  // one unit in from the right
    putImage("clear.png", clear);
    putImage("touching.png", touching);
    EXPECT_EQ(edgeAlpha({{"clear.png", 0, 0, 10, 10}, Side::right}, 1), 0);
    EXPECT_EQ(edgeAlpha({{"touching.png", 0, 0, 10, 10}, Side::right}, 1), 255);
    EXPECT_EQ(edgeAlpha({{"touching.png", 0, 0, 10, 10}, Side::left}, 1), 0);
    EXPECT_EQ(edgeAlpha({{"touching.png", 0, 0, 10, 10}, Side::top}, 1), 0);
}

}  // namespace
}  // namespace osk::level
