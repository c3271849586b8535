#include "platform/render/fonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>

#include "platform/display/display.h"
#include "platform/render/textapi.h"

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
bool coversCyrillic(const TextApi& fc, FcPattern* match) {
    FcCharSet* charset = nullptr;
    if (fc.fc_pattern_get_char_set(match, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (FcChar32 c : {0x0410u, 0x044Fu, 0x0406u, 0x0456u, 0x0407u, 0x0457u, 0x0404u, 0x0454u, 0x0490u, 0x0491u}) {
        if (!fc.fc_char_set_has_char(charset, c)) return false;
    }
    return true;
}

// The file fontconfig picks for a family; empty unless it covers Cyrillic and, when
// `exactFamily`, is that very family rather than a substitute.
std::string matchFile(const TextApi& fc, const std::string& family, bool bold, bool exactFamily) {
    FcPattern* pattern = fc.fc_pattern_create();
    fc.fc_pattern_add_string(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc.fc_pattern_add_integer(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.fc_pattern_add_integer(pattern, FC_SLANT, FC_SLANT_ROMAN);
    fc.fc_pattern_add_string(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcLangSet* langs = fc.fc_lang_set_create();
    fc.fc_lang_set_add(langs, reinterpret_cast<const FcChar8*>("uk"));
    fc.fc_pattern_add_lang_set(pattern, FC_LANG, langs);
    fc.fc_lang_set_destroy(langs);
    fc.fc_config_substitute(nullptr, pattern, FcMatchPattern);
    fc.fc_default_substitute(pattern);

    std::string file;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = fc.fc_font_match(nullptr, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* matchedFile = nullptr;
        int weight = 0;
        const bool sameFamily = fc.fc_pattern_get_string(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                                lower(reinterpret_cast<const char*>(matchedFamily)) == lower(family);
        const bool weightOk = !bold || (fc.fc_pattern_get_integer(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                                        weight >= FC_WEIGHT_DEMIBOLD);
        if ((!exactFamily || (sameFamily && weightOk)) && coversCyrillic(fc, match) &&
            fc.fc_pattern_get_string(match, FC_FILE, 0, &matchedFile) == FcResultMatch) {
            file = reinterpret_cast<const char*>(matchedFile);
        }
        fc.fc_pattern_destroy(match);
    }
    fc.fc_pattern_destroy(pattern);
    return file;
}

}  // namespace

FontLibrary::FontLibrary() = default;

bool FontLibrary::ready() {
    // SDL_ttf and fontconfig are opened, and fontconfig reads its whole configuration
    // (some milliseconds), only once a text needs a face, not at every start of a
    // program that may show none. Without the libraries textApi() has said why.
    if (!started_) {
        started_ = true;
        api_ = textApi();
        ready_ = api_ && (api_->ttf_was_init() || api_->ttf_init() == 0) && api_->fc_init();
        if (api_ && !ready_) std::cerr << "oskamir: fonts unavailable: " << TTF_GetError() << "\n";
    }
    return ready_;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font) api_->ttf_close_font(font);
    }
    // fontconfig keeps its parsed configuration until told to let it go.
    if (ready_) api_->fc_fini();
}

const std::string& FontLibrary::fileFor(const std::string& name) {
    if (auto found = files_.find(name); found != files_.end()) return found->second;
    std::string file;
    if (ready()) {
        const FontName parsed = parseName(name);
        // Helvetica itself is rarely installed and its stand-ins often lack Cyrillic:
        // FreeSans is the face we ship against, so the same texts measure the same.
        if (lower(parsed.family) == "helvetica") file = matchFile(*api_, "FreeSans", parsed.bold, true);
        if (file.empty()) file = matchFile(*api_, parsed.family, parsed.bold, false);
        if (file.empty()) file = matchFile(*api_, "sans-serif", parsed.bold, false);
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
    TTF_Font* opened = api_->ttf_open_font(file.c_str(), pixelSize);
    if (!opened) std::cerr << "oskamir: cannot open font " << file << ": " << TTF_GetError() << "\n";
    fonts_.emplace(key, opened);
    return opened;
}

Point FontLibrary::measure(const std::string& text, const std::string& name, double size) {
    TTF_Font* face = font(name, fontPixelSize(size, 1));
    int w = 0, h = 0;
    if (!face || api_->ttf_size_utf8(face, text.c_str(), &w, &h) != 0) return display::estimateTextSize(text, size);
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
