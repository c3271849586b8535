#include "platform/render/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>

#include "platform/display/display.h"

namespace osk {

namespace {

struct FontName {
    std::string family;
    bool bold = false;
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "Helvetica-Bold" -> Helvetica, bold; the family is compared without case.
FontName parseName(const std::string& name) {
    const auto dash = name.rfind('-');
    const bool bold = dash != std::string::npos && dash > 0 && lower(name.substr(dash + 1)) == "bold";
    return bold ? FontName{name.substr(0, dash), true} : FontName{name, false};
}

// The letters of the game's texts that a face must have: Russian and Ukrainian.
bool coversCyrillic(FcPattern* match) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (FcChar32 c : {0x0410u, 0x044Fu, 0x0406u, 0x0456u, 0x0407u, 0x0457u, 0x0404u, 0x0454u, 0x0490u, 0x0491u}) {
        if (!FcCharSetHasChar(charset, c)) return false;
    }
    return true;
}

// The file fontconfig picks for a family; empty unless it covers Cyrillic and, when
// `exactFamily`, is that very family rather than a substitute.
std::string matchFile(const std::string& family, bool bold, bool exactFamily) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("uk"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::string file;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* matchedFile = nullptr;
        int weight = 0;
        const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                                lower(reinterpret_cast<const char*>(matchedFamily)) == lower(family);
        const bool weightOk = !bold || (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                                        weight >= FC_WEIGHT_DEMIBOLD);
        if ((!exactFamily || (sameFamily && weightOk)) && coversCyrillic(match) &&
            FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
            file = reinterpret_cast<const char*>(matchedFile);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

FontLibrary::FontLibrary() = default;

bool FontLibrary::ready() {
    // fontconfig reads its whole configuration first (some milliseconds): only once a
    // text needs a face, not at every start of a program that may show none.
    if (!started_) {
        started_ = true;
        ready_ = (TTF_WasInit() || TTF_Init() == 0) && FcInit();
        if (!ready_) std::cerr << "oskamir: fonts unavailable: " << TTF_GetError() << "\n";
    }
    return ready_;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    // fontconfig keeps its parsed configuration until told to let it go.
    if (ready_) FcFini();
}

const std::string& FontLibrary::fileFor(const std::string& name) {
    if (auto found = files_.find(name); found != files_.end()) return found->second;
    std::string file;
    if (ready()) {
        const FontName parsed = parseName(name);
        // Helvetica itself is rarely installed and its stand-ins often lack Cyrillic:
        // FreeSans is the face we ship against, so the same texts measure the same.
        if (lower(parsed.family) == "helvetica") file = matchFile("FreeSans", parsed.bold, true);
        if (file.empty()) file = matchFile(parsed.family, parsed.bold, false);
        if (file.empty()) file = matchFile("sans-serif", parsed.bold, false);
        if (file.empty()) std::cerr << "oskamir: no font with Cyrillic glyphs for \"" << name << "\"\n";
    }
    return files_.emplace(name, file).first->second;
}

TTF_Font* FontLibrary::font(const std::string& name, int pixelSize) {
    const std::string& file = fileFor(name);
    if (file.empty()) return nullptr;
    pixelSize = std::max(pixelSize, 1);
    const auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened) std::cerr << "oskamir: cannot open font " << file << ": " << TTF_GetError() << "\n";
    fonts_.emplace(key, opened);
    return opened;
}

Point FontLibrary::measure(const std::string& text, const std::string& name, double size) {
    TTF_Font* face = font(name, fontPixelSize(size, 1));
    int w = 0, h = 0;
    if (!face || TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return display::estimateTextSize(text, size);
    return {static_cast<double>(w), static_cast<double>(h)};
}

std::shared_ptr<FontLibrary> sharedFontLibrary() {
    static std::weak_ptr<FontLibrary> shared;
    auto library = shared.lock();
    if (!library) {
        library = std::make_shared<FontLibrary>();
        shared = library;
    }
    return library;
}

void installTextMeasure() {
    auto library = sharedFontLibrary();
    display::setTextMeasure([library](const std::string& text, const std::string& font, double size) {
        return library->measure(text, font, size);
    });
}

int fontPixelSize(double size, double pixelsPerUnit) {
    // Very large sizes only come from a text scaled up hard; the box is stretched then.
    return std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 512);
}

}  // namespace osk
