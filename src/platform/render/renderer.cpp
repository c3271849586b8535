#include "platform/render/renderer.h"

#include "platform/render/png.h"
#include "platform/render/textapi.h"
#include "platform/render/turnedimage.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <numbers>
#include <system_error>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace osk {

namespace {

// Text textures not drawn for this many frames are dropped (a score that changes every
// frame would otherwise pile them up); the grace spares texts that blink.
constexpr long kTextGraceFrames = 60;
constexpr double kHighDensity = 2.0;
constexpr int kMaxCircleSegments = 96;
// A box turned so little that no corner moves this far (in target pixels) from where the
// upright box has it is drawn upright: a plain scaled copy, the cheapest draw there is.
constexpr double kUprightPixels = 0.25;
// Upright copies are handed over whole only while they stay this near the target; a box
// reaching farther is cut to the target first, so that its cost follows what shows.
constexpr double kCopyReach = 4096;

std::string highDensityName(const std::string& file) {
    const auto slash = file.rfind('/');
    const auto dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2x";
    return file.substr(0, dot) + "@2x" + file.substr(dot);
}

SDL_Color toSdl(Color color, double alpha) {
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(color.a * alpha, 0.0, 255.0)));
    return {color.r, color.g, color.b, a};
}

// A point of a box on the target with its place in the texture (0 to 1 across).
struct ClipPoint {
    double x, y, u, v;
};

// One step of cutting a convex polygon to a half plane: keeps the points where
// side(p) >= 0 and adds those where an edge crosses the line.
template <class Side>
int clipToSide(const ClipPoint* in, int count, ClipPoint* out, Side side) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[(i + 1) % count];
        const double sa = side(a), sb = side(b);
        if (sa >= 0) out[kept++] = a;
        if ((sa >= 0) != (sb >= 0)) {
            const double t = sa / (sa - sb);
            out[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
        }
    }
    return kept;
}

void collectImages(const DisplayObject& object, std::set<std::string>& files) {
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        for (const auto& child : group->children()) {
            if (child) collectImages(*child, files);
        }
    } else if (auto* image = dynamic_cast<const ImageRect*>(&object)) {
        files.insert(image->file());
    }
}

}  // namespace

// An object's box mapped to target pixels: a box point (bx, by), measured from the box
// centre in unscaled units, lands at centre + bx * u + by * v.
struct Renderer::Frame {
    SDL_FPoint centre;
    double ux, uy, vx, vy;
    double alpha;

    SDL_FPoint at(double bx, double by) const {
        return {static_cast<float>(centre.x + bx * ux + by * vx), static_cast<float>(centre.y + bx * uy + by * vy)};
    }
    double determinant() const { return ux * vy - uy * vx; }
};

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path resources, SDL_Surface* softwarePixels)
    : target_(target), softwarePixels_(softwarePixels), resources_(std::move(resources)), fonts_(sharedFontLibrary()) {
    const bool readableTarget = softwarePixels_ && (softwarePixels_->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                                    softwarePixels_->format->format == SDL_PIXELFORMAT_RGB888);
    if (!readableTarget) softwarePixels_ = nullptr;
}

Renderer::~Renderer() {
    for (auto& cache : images_) {
        for (auto& [file, entry] : cache) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        }
    }
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
}

void Renderer::beginFrame(double contentWidth, double contentHeight) {
    ++frameNumber_;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_GetRendererOutputSize(target_, &targetWidth_, &targetHeight_);
    letterbox_ = letterboxFor(targetWidth_, targetHeight_, contentWidth, contentHeight);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    if (softwarePixels_) {
        SDL_RenderFlush(target_);
        fillPixels(softwarePixels_, 0xFF000000u);
    } else {
        SDL_RenderClear(target_);
    }
    // What lies outside the content area (a scrolling world) stays out of the bars.
    const SDL_Rect content{static_cast<int>(std::lround(letterbox_.offsetX)), static_cast<int>(std::lround(letterbox_.offsetY)),
                           static_cast<int>(std::lround(contentWidth * letterbox_.scale)),
                           static_cast<int>(std::lround(contentHeight * letterbox_.scale))};
    SDL_RenderSetClipRect(target_, &content);
    contentLeft_ = std::max(0, content.x), contentTop_ = std::max(0, content.y);
    contentRight_ = std::min(targetWidth_, content.x + content.w);
    contentBottom_ = std::min(targetHeight_, content.y + content.h);
}

void Renderer::draw(const DisplayObject& root) { drawObject(root, 1.0); }

void Renderer::endFrame() {
    std::erase_if(texts_, [this](auto& item) {
        if (frameNumber_ - item.second.lastUsed < kTextGraceFrames) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

void Renderer::showScene(std::uint64_t scenesEntered, std::initializer_list<const DisplayObject*> roots) {
    if (scenesEntered == scenesEntered_) return;
    scenesEntered_ = scenesEntered;
    ++scene_;
    std::set<std::string> named;
    for (const DisplayObject* root : roots) {
        if (root) collectImages(*root, named);
    }
    for (const auto& file : named) {
        for (auto& cache : images_) {
            if (auto found = cache.find(file); found != cache.end()) found->second.lastScene = scene_;
        }
    }
    bool released = false;
    for (auto& cache : images_) {
        std::erase_if(cache, [&](auto& item) {
            if (item.second.lastScene + 1 >= scene_) return false;
            if (item.second.texture) SDL_DestroyTexture(item.second.texture), released = true;
            return true;
        });
    }
#if defined(__GLIBC__)
    // Decoded images are large blocks the allocator would otherwise keep for itself.
    if (released) malloc_trim(0);
#endif
    // What the scene names is decoded now, not when each first comes into view: a
    // structure panned to in the middle of a shot then costs no frame a decoding.
    for (const auto& file : named) image(file);
}

std::vector<std::string> Renderer::residentImages() const {
    std::vector<std::string> files;
    for (const auto& [file, entry] : images_[letterbox_.scale >= kHighDensity ? 1 : 0]) {
        if (entry.texture) files.push_back(file);
    }
    return files;
}

std::string Renderer::chosenFile(const std::string& file) const {
    if (letterbox_.scale < kHighDensity) return file;
    const std::string dense = highDensityName(file);
    std::error_code error;
    return std::filesystem::is_regular_file(resources_ / dense, error) ? dense : file;
}

void Renderer::drawObject(const DisplayObject& object, double parentAlpha) {
    if (!object.isVisible) return;
    const double alpha = parentAlpha * std::clamp(object.alpha, 0.0, 1.0);
    if (alpha <= 0) return;

    if (auto* group = dynamic_cast<const Group*>(&object)) {
        for (const auto& child : group->children()) {
            if (child) drawObject(*child, alpha);
        }
        return;
    }

    const Point c = object.toStage(0, 0), ex = object.toStage(1, 0), ey = object.toStage(0, 1);
    const double s = letterbox_.scale;
    const Point pc = letterbox_.toPixels(c.x, c.y);
    const Frame frame{{static_cast<float>(pc.x), static_cast<float>(pc.y)},
                      (ex.x - c.x) * s, (ex.y - c.y) * s, (ey.x - c.x) * s, (ey.y - c.y) * s, alpha};

    // Skip what lies wholly outside the target.
    const double hw = object.width() / 2, hh = object.height() / 2;
    float minX = frame.centre.x, maxX = minX, minY = frame.centre.y, maxY = minY;
    for (const auto& corner : {frame.at(-hw, -hh), frame.at(hw, -hh), frame.at(hw, hh), frame.at(-hw, hh)}) {
        minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y), maxY = std::max(maxY, corner.y);
    }
    if (maxX < 0 || maxY < 0 || minX > targetWidth_ || minY > targetHeight_) return;

    // Images first: most of what is drawn is one, and each cast that fails costs.
    if (auto* image = dynamic_cast<const ImageRect*>(&object)) {
        drawImage(*image, frame);
    } else if (auto* text = dynamic_cast<const Text*>(&object)) {
        drawText(*text, frame);
    } else if (auto* circle = dynamic_cast<const Circle*>(&object)) {
        drawCircle(*circle, frame);
    } else if (auto* rect = dynamic_cast<const Rect*>(&object)) {
        drawRect(*rect, frame);
    }
}

Renderer::Image& Renderer::image(const std::string& file) {
    auto& cache = images_[letterbox_.scale >= kHighDensity ? 1 : 0];
    auto found = cache.find(file);
    if (found == cache.end()) {
        Image loaded;
        // Decoded to the targets' format when opaque; art that lets the background
        // through keeps the format it decodes to, and so its blending.
        const DecodedPng decoded = readPng(resources_ / chosenFile(file));
        if (SDL_Surface* source = decoded.surface.get()) {
            loaded.opaque = decoded.opaque;
            const Uint32 format = source->format->format;
            if (softwarePixels_ && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888)) {
                // A streaming texture of a software renderer lends its pixels without a copy.
                loaded.texture = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_STREAMING, source->w, source->h);
                if (loaded.texture && SDL_UpdateTexture(loaded.texture, nullptr, source->pixels, source->pitch) != 0) {
                    SDL_DestroyTexture(loaded.texture);
                    loaded.texture = nullptr;
                }
                loaded.readable = loaded.texture != nullptr;
            }
            if (!loaded.texture) loaded.texture = SDL_CreateTextureFromSurface(target_, source);
        }
        if (loaded.texture) {
            SDL_SetTextureScaleMode(loaded.texture, SDL_ScaleModeLinear);
        } else if (warned_.insert(file).second) {
            std::cerr << "oskamir: missing image " << file << " in " << resources_.string() << "\n";
        }
        found = cache.emplace(file, loaded).first;
    }
    found->second.lastScene = scene_;
    return found->second;
}

void Renderer::drawImage(const ImageRect& object, const Frame& frame) {
    const Image& entry = image(object.file());
    if (entry.texture) {
        drawTexture(entry.texture, entry.opaque, object.width(), object.height(), frame, Color{255, 255, 255, 255},
                    entry.readable);
    } else {
        drawPlaceholder(object.width(), object.height(), frame);
    }
}

bool Renderer::uprightBox(const Frame& frame, double width, double height, SDL_FRect& box) {
    // Unsheared, the box's transform is a rotation after a scale; a negative determinant
    // is a mirror image.
    const double sx = std::hypot(frame.ux, frame.uy), vLength = std::hypot(frame.vx, frame.vy);
    const bool sheared = std::abs(frame.ux * frame.vx + frame.uy * frame.vy) > 1e-6 * sx * vLength;
    const double sy = frame.determinant() / sx;
    const double w = width * sx, h = height * std::abs(sy);
    const bool upright = !sheared && sy > 0 && frame.ux > 0 &&
                         std::abs(frame.uy / sx) * std::hypot(w, h) / 2 < kUprightPixels;
    const bool near = std::abs(frame.centre.x) + w / 2 < kCopyReach && std::abs(frame.centre.y) + h / 2 < kCopyReach;
    if (!upright || !near) return false;
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    box = {frame.centre.x - fw / 2, frame.centre.y - fh / 2, fw, fh};
    return true;
}

void Renderer::drawTexture(SDL_Texture* texture, bool opaque, double width, double height, const Frame& frame,
                           Color tint, bool readable) {
    // A box squeezed to a line or a point shows nothing. Its axes' lengths are left to
    // uprightBox: an axis is of length 0 exactly when both its parts are.
    if ((frame.ux == 0 && frame.uy == 0) || (frame.vx == 0 && frame.vy == 0) || frame.determinant() == 0) return;
    const SDL_Color color = toSdl(tint, frame.alpha);
    // Where nothing shows through, blending gives the same pixels at many times the cost.
    SDL_SetTextureBlendMode(texture, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    SDL_FRect destination;
    if (uprightBox(frame, width, height, destination)) {
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyF(target_, texture, nullptr, &destination);
        return;
    }
    // Turned, mirrored or skewed: straight into a software target's pixels, or textured
    // triangles, which no renderer turns through a copy of the image.
    if (readable && color.r == 255 && color.g == 255 && color.b == 255) {
        drawTurned(texture, width, height, frame, color.a, !(opaque && color.a == 255));
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    drawQuad(texture, width, height, frame, color);
}

void Renderer::drawTurned(SDL_Texture* texture, double width, double height, const Frame& frame, int alpha,
                          bool blend) {
    Uint32 format = 0;
    int w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return;
    // What was queued before is drawn first, so that this lands on top of it.
    SDL_RenderFlush(target_);
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    const TurnedImageSource source{static_cast<const std::uint32_t*>(pixels), pitch / 4, w, h,
                                   format == SDL_PIXELFORMAT_ABGR8888};
    const TurnedBox box{frame.centre.x, frame.centre.y, frame.ux, frame.uy, frame.vx, frame.vy, width, height};
    const SDL_Rect clip{contentLeft_, contentTop_, contentRight_ - contentLeft_, contentBottom_ - contentTop_};
    drawTurnedImage(softwarePixels_, clip, source, box, alpha, blend);
    SDL_UnlockTexture(texture);
}

void Renderer::drawQuad(SDL_Texture* texture, double width, double height, const Frame& frame, SDL_Color color) {
    const double hw = width / 2, hh = height / 2;
    auto corner = [&](double bx, double by, double u, double v) {
        return ClipPoint{frame.centre.x + bx * frame.ux + by * frame.vx, frame.centre.y + bx * frame.uy + by * frame.vy,
                         u, v};
    };
    // Up to eight corners once a box is cut by the four sides of the target.
    std::array<ClipPoint, 8> polygon{corner(-hw, -hh, 0, 0), corner(hw, -hh, 1, 0), corner(hw, hh, 1, 1),
                                     corner(-hw, hh, 0, 1)};
    int count = 4;
    // A pixel beyond each side, so that the cut edges themselves never show.
    const double left = -1, top = -1, right = targetWidth_ + 1.0, bottom = targetHeight_ + 1.0;
    const bool inside = std::all_of(polygon.begin(), polygon.begin() + 4, [&](const ClipPoint& p) {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    });
    if (!inside) {
        std::array<ClipPoint, 8> cut;
        count = clipToSide(polygon.data(), count, cut.data(), [&](const ClipPoint& p) { return p.x - left; });
        count = clipToSide(cut.data(), count, polygon.data(), [&](const ClipPoint& p) { return right - p.x; });
        count = clipToSide(polygon.data(), count, cut.data(), [&](const ClipPoint& p) { return p.y - top; });
        count = clipToSide(cut.data(), count, polygon.data(), [&](const ClipPoint& p) { return bottom - p.y; });
        if (count < 3) return;
    }
    std::array<SDL_Vertex, 8> vertices;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& p = polygon[i];
        vertices[i] = {{static_cast<float>(p.x), static_cast<float>(p.y)},
                       color,
                       {static_cast<float>(p.u), static_cast<float>(p.v)}};
    }
    std::array<int, 18> indices;
    for (int i = 0; i + 2 < count; ++i) {
        indices[3 * i] = 0, indices[3 * i + 1] = i + 1, indices[3 * i + 2] = i + 2;
    }
    SDL_RenderGeometry(target_, texture, vertices.data(), count, indices.data(), 3 * (count - 2));
}

void Renderer::drawRect(const Rect& rect, const Frame& frame) {
    const SDL_Color color = toSdl(rect.fillColor, frame.alpha);
    if (color.a == 0) return;
    SDL_SetRenderDrawBlendMode(target_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect box;
    if (uprightBox(frame, rect.width(), rect.height(), box)) {
        SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(target_, &box);
    } else {
        drawQuad(nullptr, rect.width(), rect.height(), frame, color);
    }
}

void Renderer::drawCircle(const Circle& circle, const Frame& frame) {
    const SDL_Color color = toSdl(circle.fillColor, frame.alpha);
    if (color.a == 0) return;
    SDL_SetRenderDrawBlendMode(target_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const double r = circle.radius();
    const double pixels = r * std::sqrt(std::abs(frame.determinant()));
    const int segments = std::clamp(static_cast<int>(pixels) + 12, 16, kMaxCircleSegments);
    std::array<SDL_Vertex, kMaxCircleSegments + 1> vertices;
    std::array<int, kMaxCircleSegments * 3> indices;
    vertices[0] = {frame.at(0, 0), color, {}};
    for (int i = 0; i < segments; ++i) {
        const double t = 2 * std::numbers::pi * i / segments;
        vertices[1 + i] = {frame.at(r * std::cos(t), r * std::sin(t)), color, {}};
        indices[3 * i] = 0, indices[3 * i + 1] = 1 + i, indices[3 * i + 2] = 1 + (i + 1) % segments;
    }
    SDL_RenderGeometry(target_, nullptr, vertices.data(), segments + 1, indices.data(), segments * 3);
}

namespace {

std::uint32_t packed(Color c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

// The glyphs in `fill` over their rim in `outline`, `pixels` wide, on one surface.
SDL_Surface* renderOutlined(const TextApi& ttf, TTF_Font* font, const std::string& text, int pixels, Color fill,
                            Color outline) {
    SDL_Surface* glyphs = ttf.ttf_render_utf8_blended(font, text.c_str(), SDL_Color{fill.r, fill.g, fill.b, 255});
    if (!glyphs) return nullptr;
    ttf.ttf_set_font_outline(font, pixels);
    SDL_Surface* rim =
        ttf.ttf_render_utf8_blended(font, text.c_str(), SDL_Color{outline.r, outline.g, outline.b, outline.a});
    ttf.ttf_set_font_outline(font, 0);
    if (rim) {
        // The rim's surface is the glyphs' grown by the outline on every side.
        SDL_Rect at{pixels, pixels, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, rim, &at);
    }
    SDL_FreeSurface(glyphs);
    return rim;
}

}  // namespace

void Renderer::drawText(const Text& text, const Frame& frame) {
    if (text.text().empty()) return;
    // Rendered at the size it shows at, so that a text scaled down stays sharp.
    const double pixelsPerUnit = std::sqrt(std::abs(frame.determinant()));
    const int pixelSize = fontPixelSize(text.size(), pixelsPerUnit);
    TextKeyView key{text.text(), text.font(), pixelSize};
    if (text.outlineWidth > 0) {
        key.outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
        key.fill = packed(Color{text.textColor.r, text.textColor.g, text.textColor.b, 255});
        key.outline = packed(text.outlineColor);
    }
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        TTF_Font* font = fonts_->font(text.font(), pixelSize);
        if (!font) return;
        const TextApi& ttf = *fonts_->api();  // a font came from it
        SDL_Surface* surface =
            key.outlinePixels > 0
                ? renderOutlined(ttf, font, text.text(), key.outlinePixels, text.textColor, text.outlineColor)
                : ttf.ttf_render_utf8_blended(font, text.text().c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        SDL_FreeSurface(surface);
        if (!texture) return;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const double grow = key.outlinePixels * text.size() / pixelSize;
        const TextKey stored{text.text(), text.font(), pixelSize, key.outlinePixels, key.fill, key.outline};
        found = texts_.emplace(stored, TextTexture{texture, frameNumber_, grow}).first;
    }
    found->second.lastUsed = frameNumber_;
    const double grow = found->second.grow;
    const Color tint = key.outlinePixels > 0 ? Color{255, 255, 255, text.textColor.a} : text.textColor;
    drawTexture(found->second.texture, false, text.width() + 2 * grow, text.height() + 2 * grow, frame, tint);
}

void Renderer::drawPlaceholder(double width, double height, const Frame& frame) {
    const double hw = width / 2, hh = height / 2;
    const SDL_Color color = toSdl(Color{255, 0, 255, 255}, frame.alpha);
    const std::array<SDL_FPoint, 5> outline{frame.at(-hw, -hh), frame.at(hw, -hh), frame.at(hw, hh), frame.at(-hw, hh),
                                            frame.at(-hw, -hh)};
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(target_, outline.data(), 5);
    SDL_RenderDrawLineF(target_, outline[0].x, outline[0].y, outline[2].x, outline[2].y);
    SDL_RenderDrawLineF(target_, outline[1].x, outline[1].y, outline[3].x, outline[3].y);
}

}  // namespace osk
