// Fonts by the game's names ("Helvetica", "helvetica", "Helvetica-Bold"), resolved
// through fontconfig to an installed face with Cyrillic glyphs, opened with SDL_ttf
// once per size; both libraries are opened with the first text (textapi.h). The same
// library measures texts headless and in the window.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/display/displayobject.h"

typedef struct _TTF_Font TTF_Font;

namespace osk {

struct TextApi;

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file for a name; empty when no usable face is installed (said once).
    const std::string& fileFor(const std::string& name);
    // The font at a pixel size (at least 1), or null when none is installed.
    TTF_Font* font(const std::string& name, int pixelSize);
    // Width and height of one line of text at a size in content units.
    Point measure(const std::string& text, const std::string& name, double size);
    // SDL_ttf and fontconfig, opened with the first text that needs a face; the fonts
    // given out are drawn through it. Null before that, or when they cannot be opened.
    const TextApi* api() const { return api_; }

private:
    bool ready();

    bool started_ = false, ready_ = false;
    const TextApi* api_ = nullptr;
    std::map<std::string, std::string> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

// The library every text is measured and drawn with; made on first use.
std::shared_ptr<FontLibrary> sharedFontLibrary();

// Installs the font-backed text measure (display::setTextMeasure).
void installTextMeasure();

// The pixel size a text of `size` content units is rendered at for one content unit
// covering `pixelsPerUnit` pixels.
int fontPixelSize(double size, double pixelsPerUnit);

}  // namespace osk
