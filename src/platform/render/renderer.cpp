#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <numbers>
#include <system_error>
#include <vector>

namespace osk {

namespace {

// Text textures not drawn for this many frames are dropped (a score that changes every
// frame would otherwise pile them up); the grace spares texts that blink.
constexpr long kTextGraceFrames = 60;
constexpr double kHighDensity = 2.0;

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

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path resources)
    : target_(target), resources_(std::move(resources)), fonts_(sharedFontLibrary()) {}

Renderer::~Renderer() {
    for (auto& [file, texture] : images_) {
        if (texture) SDL_DestroyTexture(texture);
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
    SDL_RenderClear(target_);
    // What lies outside the content area (a scrolling world) stays out of the bars.
    const SDL_Rect content{static_cast<int>(std::lround(letterbox_.offsetX)), static_cast<int>(std::lround(letterbox_.offsetY)),
                           static_cast<int>(std::lround(contentWidth * letterbox_.scale)),
                           static_cast<int>(std::lround(contentHeight * letterbox_.scale))};
    SDL_RenderSetClipRect(target_, &content);
}

void Renderer::draw(const DisplayObject& root) { drawObject(root, 1.0); }

void Renderer::endFrame() {
    std::erase_if(texts_, [this](auto& item) {
        if (frameNumber_ - item.second.lastUsed < kTextGraceFrames) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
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

    if (auto* text = dynamic_cast<const Text*>(&object)) {
        drawText(*text, frame);
    } else if (auto* circle = dynamic_cast<const Circle*>(&object)) {
        drawCircle(*circle, frame);
    } else if (auto* rect = dynamic_cast<const Rect*>(&object)) {
        drawRect(*rect, frame);
    } else if (auto* image = dynamic_cast<const ImageRect*>(&object)) {
        drawImage(*image, frame);
    }
}

SDL_Texture* Renderer::imageTexture(const std::string& file) {
    const auto key = std::make_pair(file, letterbox_.scale >= kHighDensity);
    if (auto found = images_.find(key); found != images_.end()) return found->second;
    SDL_Texture* texture = IMG_LoadTexture(target_, (resources_ / chosenFile(file)).c_str());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else if (warned_.insert(file).second) {
        std::cerr << "oskamir: missing image " << file << " in " << resources_.string() << "\n";
    }
    images_.emplace(key, texture);
    return texture;
}

void Renderer::drawImage(const ImageRect& image, const Frame& frame) {
    if (SDL_Texture* texture = imageTexture(image.file())) {
        drawTexture(texture, image.width(), image.height(), frame, Color{255, 255, 255, 255});
    } else {
        drawPlaceholder(image.width(), image.height(), frame);
    }
}

void Renderer::drawTexture(SDL_Texture* texture, double width, double height, const Frame& frame, Color tint) {
    const double sx = std::hypot(frame.ux, frame.uy), vLength = std::hypot(frame.vx, frame.vy);
    if (sx <= 0 || vLength <= 0 || frame.determinant() == 0) return;
    const SDL_Color color = toSdl(tint, frame.alpha);
    const bool sheared = std::abs(frame.ux * frame.vx + frame.uy * frame.vy) > 1e-6 * sx * vLength;
    if (sheared) {
        // A rotated parent scaled unevenly skews its children: only a textured quad draws that.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        drawQuad(texture, width, height, frame, color);
        return;
    }
    // Otherwise the box's transform is a rotation after a scale; a negative determinant
    // is a mirror image, drawn as a vertical flip under the rotation.
    const double sy = frame.determinant() / sx;
    const double angle = std::atan2(frame.uy, frame.ux) * 180 / std::numbers::pi;
    const auto w = static_cast<float>(width * sx), h = static_cast<float>(height * std::abs(sy));
    const SDL_FRect destination{frame.centre.x - w / 2, frame.centre.y - h / 2, w, h};
    const SDL_FPoint pivot{w / 2, h / 2};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(target_, texture, nullptr, &destination, angle, &pivot,
                      sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Renderer::drawQuad(SDL_Texture* texture, double width, double height, const Frame& frame, SDL_Color color) {
    const double hw = width / 2, hh = height / 2;
    const std::array<SDL_Vertex, 4> vertices{SDL_Vertex{frame.at(-hw, -hh), color, {0, 0}},
                                             SDL_Vertex{frame.at(hw, -hh), color, {1, 0}},
                                             SDL_Vertex{frame.at(hw, hh), color, {1, 1}},
                                             SDL_Vertex{frame.at(-hw, hh), color, {0, 1}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target_, texture, vertices.data(), 4, indices.data(), 6);
}

void Renderer::drawRect(const Rect& rect, const Frame& frame) {
    const SDL_Color color = toSdl(rect.fillColor, frame.alpha);
    if (color.a == 0) return;
    drawQuad(nullptr, rect.width(), rect.height(), frame, color);
}

void Renderer::drawCircle(const Circle& circle, const Frame& frame) {
    const SDL_Color color = toSdl(circle.fillColor, frame.alpha);
    if (color.a == 0) return;
    const double r = circle.radius();
    const double pixels = r * std::sqrt(std::abs(frame.determinant()));
    const int segments = std::clamp(static_cast<int>(pixels) + 12, 16, 96);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(segments + 1);
    indices.reserve(segments * 3);
    vertices.push_back({frame.at(0, 0), color, {}});
    for (int i = 0; i < segments; ++i) {
        const double t = 2 * std::numbers::pi * i / segments;
        vertices.push_back({frame.at(r * std::cos(t), r * std::sin(t)), color, {}});
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % segments});
    }
    SDL_RenderGeometry(target_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

namespace {

std::uint32_t packed(Color c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

// The glyphs in `fill` over their rim in `outline`, `pixels` wide, on one surface.
SDL_Surface* renderOutlined(TTF_Font* font, const std::string& text, int pixels, Color fill, Color outline) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{fill.r, fill.g, fill.b, 255});
    if (!glyphs) return nullptr;
    TTF_SetFontOutline(font, pixels);
    SDL_Surface* rim = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{outline.r, outline.g, outline.b, outline.a});
    TTF_SetFontOutline(font, 0);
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
    TextKey key{text.text(), text.font(), pixelSize};
    if (text.outlineWidth > 0) {
        key.outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
        key.fill = packed(Color{text.textColor.r, text.textColor.g, text.textColor.b, 255});
        key.outline = packed(text.outlineColor);
    }
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        TTF_Font* font = fonts_->font(text.font(), pixelSize);
        if (!font) return;
        SDL_Surface* surface =
            key.outlinePixels > 0
                ? renderOutlined(font, text.text(), key.outlinePixels, text.textColor, text.outlineColor)
                : TTF_RenderUTF8_Blended(font, text.text().c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        SDL_FreeSurface(surface);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const double grow = key.outlinePixels * text.size() / pixelSize;
        found = texts_.emplace(key, TextTexture{texture, frameNumber_, grow}).first;
    }
    found->second.lastUsed = frameNumber_;
    const double grow = found->second.grow;
    const Color tint = key.outlinePixels > 0 ? Color{255, 255, 255, text.textColor.a} : text.textColor;
    drawTexture(found->second.texture, text.width() + 2 * grow, text.height() + 2 * grow, frame, tint);
}

void Renderer::drawPlaceholder(double width, double height, const Frame& frame) {
    const double hw = width / 2, hh = height / 2;
    const SDL_Color color = toSdl(Color{255, 0, 255, 255}, frame.alpha);
    const std::array<SDL_FPoint, 5> outline{frame.at(-hw, -hh), frame.at(hw, -hh), frame.at(hw, hh), frame.at(-hw, hh),
                                            frame.at(-hw, -hh)};
    SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(target_, outline.data(), 5);
    SDL_RenderDrawLineF(target_, outline[0].x, outline[0].y, outline[2].x, outline[2].y);
    SDL_RenderDrawLineF(target_, outline[1].x, outline[1].y, outline[3].x, outline[3].y);
}

}  // namespace osk
