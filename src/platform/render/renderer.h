// Draws a display tree with an SDL_Renderer: the content area letterboxed into the
// target, groups as a chain of transforms with alpha multiplied down, images from the
// resource folder ("@2x" files on dense screens), rectangles, circles and texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/display/displayobject.h"
#include "platform/render/fonts.h"
#include "platform/render/letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace osk {

class Renderer {
public:
    // Draws into `target`, which the caller owns and keeps alive for this renderer's life.
    Renderer(SDL_Renderer* target, std::filesystem::path resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and sets the letterbox for this frame's content area.
    void beginFrame(double contentWidth, double contentHeight);
    // Draws a tree (the stage, or an overlay that has no parent) in content coordinates.
    void draw(const DisplayObject& root);
    // Drops text textures that were not drawn this frame.
    void endFrame();

    // The file that is drawn for an image name at the current scale: the name with "@2x"
    // before its extension where a pixel density of 2 or more has that file, else the name.
    std::string chosenFile(const std::string& file) const;

private:
    struct Frame;  // the transform and alpha of an object, in target pixels
    struct TextKey {
        std::string text, font;
        int pixelSize;
        // An outlined text is made in its colours; a plain one white, tinted as drawn.
        int outlinePixels = 0;
        std::uint32_t fill = 0, outline = 0;
        bool operator<(const TextKey& other) const {
            return std::tie(text, font, pixelSize, outlinePixels, fill, outline) <
                   std::tie(other.text, other.font, other.pixelSize, other.outlinePixels, other.fill, other.outline);
        }
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
        double grow = 0;  // pixels the outline adds on each side, over the pixels of one text unit
    };

    void drawObject(const DisplayObject& object, double parentAlpha);
    void drawImage(const ImageRect& image, const Frame& frame);
    void drawRect(const Rect& rect, const Frame& frame);
    void drawCircle(const Circle& circle, const Frame& frame);
    void drawText(const Text& text, const Frame& frame);
    void drawPlaceholder(double width, double height, const Frame& frame);
    void drawTexture(SDL_Texture* texture, double width, double height, const Frame& frame, Color tint);
    // The object's box as two triangles; without a texture, filled with the colour.
    void drawQuad(SDL_Texture* texture, double width, double height, const Frame& frame, SDL_Color color);
    SDL_Texture* imageTexture(const std::string& file);

    SDL_Renderer* target_;
    std::filesystem::path resources_;
    std::shared_ptr<FontLibrary> fonts_;
    Letterbox letterbox_;
    int targetWidth_ = 0, targetHeight_ = 0;
    long frameNumber_ = 0;
    std::map<std::pair<std::string, bool>, SDL_Texture*> images_;  // by name and density; null when missing
    std::set<std::string> warned_;
    std::map<TextKey, TextTexture> texts_;
};

}  // namespace osk
