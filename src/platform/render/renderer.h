// Draws a display tree with an SDL_Renderer: the content area letterboxed into the
// target, groups as a chain of transforms with alpha multiplied down, images from the
// resource folder ("@2x" files on dense screens), rectangles, circles and texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/display/displayobject.h"
#include "platform/render/fonts.h"
#include "platform/render/letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_FRect;
struct SDL_Surface;

namespace osk {

class Renderer {
public:
    // Draws into `target`, which the caller owns and keeps alive for this renderer's life.
    // A software target may come with the surface it draws into: turned images are then
    // drawn straight into it, sampled smoothly, rather than as SDL's textured triangles.
    Renderer(SDL_Renderer* target, std::filesystem::path resources, SDL_Surface* softwarePixels = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and sets the letterbox for this frame's content area.
    void beginFrame(double contentWidth, double contentHeight);
    // Draws a tree (the stage, or an overlay that has no parent) in content coordinates.
    void draw(const DisplayObject& root);
    // Drops text textures that were not drawn this frame.
    void endFrame();

    // Called after beginFrame with the count of scenes entered so far and the trees that
    // will be drawn. When the count has changed since the last call, another scene is on
    // show: releases the images that neither these trees name nor the scene before drew
    // since the last switch, then loads those the trees name. What the new scene shows is
    // kept, and so is what the scene just left drew, so that a loading screen between two
    // levels does not make the second load again what both share.
    void showScene(std::uint64_t scenesEntered, std::initializer_list<const DisplayObject*> roots);
    // The image files loaded at the current density, in name order (tests, diagnostics).
    std::vector<std::string> residentImages() const;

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
    };
    struct TextKeyView {
        std::string_view text, font;
        int pixelSize;
        int outlinePixels = 0;
        std::uint32_t fill = 0, outline = 0;
    };
    // Found by views, so that a lookup in a frame copies no string.
    struct TextOrder {
        using is_transparent = void;
        template <class K>
        static auto tied(const K& key) {
            return std::tuple<std::string_view, std::string_view, int, int, std::uint32_t, std::uint32_t>(
                key.text, key.font, key.pixelSize, key.outlinePixels, key.fill, key.outline);
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return tied(a) < tied(b);
        }
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
        double grow = 0;  // pixels the outline adds on each side, over the pixels of one text unit
    };
    struct Image {
        SDL_Texture* texture = nullptr;  // null when the file is missing or unreadable
        bool opaque = false;             // no pixel lets what is below show through
        bool readable = false;           // its pixels can be read while drawing (software targets)
        std::uint64_t lastScene = 0;     // the scene count when it was last drawn or named
    };

    void drawObject(const DisplayObject& object, double parentAlpha);
    void drawImage(const ImageRect& image, const Frame& frame);
    void drawRect(const Rect& rect, const Frame& frame);
    void drawCircle(const Circle& circle, const Frame& frame);
    void drawText(const Text& text, const Frame& frame);
    void drawPlaceholder(double width, double height, const Frame& frame);
    // Whether the box is drawn as an upright rectangle (turned by less than shows), and where.
    bool uprightBox(const Frame& frame, double width, double height, SDL_FRect& box);
    void drawTexture(SDL_Texture* texture, bool opaque, double width, double height, const Frame& frame, Color tint,
                     bool readable = false);
    // A turned image drawn straight into the software target's surface.
    void drawTurned(SDL_Texture* texture, double width, double height, const Frame& frame, int alpha, bool blend);
    // The object's box as triangles, cut to the target; without a texture, filled with the colour.
    void drawQuad(SDL_Texture* texture, double width, double height, const Frame& frame, SDL_Color color);
    Image& image(const std::string& file);

    SDL_Renderer* target_;
    SDL_Surface* softwarePixels_ = nullptr;
    int contentLeft_ = 0, contentTop_ = 0, contentRight_ = 0, contentBottom_ = 0;  // this frame's clip
    std::filesystem::path resources_;
    std::shared_ptr<FontLibrary> fonts_;
    Letterbox letterbox_;
    int targetWidth_ = 0, targetHeight_ = 0;
    long frameNumber_ = 0;
    std::uint64_t scene_ = 0;          // scene switches seen
    std::uint64_t scenesEntered_ = 0;  // the count showScene last saw
    std::map<std::string, Image, std::less<>> images_[2];  // by name, at low and high density
    std::set<std::string> warned_;
    std::map<TextKey, TextTexture, TextOrder> texts_;
};

}  // namespace osk
