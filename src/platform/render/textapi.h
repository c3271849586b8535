// SDL_ttf and fontconfig, opened with the first text measured or drawn rather than
// linked: with FreeType, HarfBuzz, GLib and the rest they bring, they are a good part of
// what the loader would map at every start of the runner and the win search, which may
// show no text at all. SDL_ttf draws on the SDL the program links.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <optional>

namespace osk {

struct TextApi {
    decltype(&::TTF_Init) ttf_init;
    decltype(&::TTF_WasInit) ttf_was_init;
    decltype(&::TTF_OpenFont) ttf_open_font;
    decltype(&::TTF_CloseFont) ttf_close_font;
    decltype(&::TTF_SizeUTF8) ttf_size_utf8;
    decltype(&::TTF_RenderUTF8_Blended) ttf_render_utf8_blended;
    decltype(&::TTF_SetFontOutline) ttf_set_font_outline;

    decltype(&::FcInit) fc_init;
    decltype(&::FcFini) fc_fini;
    decltype(&::FcPatternCreate) fc_pattern_create;
    decltype(&::FcPatternDestroy) fc_pattern_destroy;
    decltype(&::FcPatternAddString) fc_pattern_add_string;
    decltype(&::FcPatternAddInteger) fc_pattern_add_integer;
    decltype(&::FcPatternAddLangSet) fc_pattern_add_lang_set;
    decltype(&::FcPatternGetString) fc_pattern_get_string;
    decltype(&::FcPatternGetInteger) fc_pattern_get_integer;
    decltype(&::FcPatternGetCharSet) fc_pattern_get_char_set;
    decltype(&::FcLangSetCreate) fc_lang_set_create;
    decltype(&::FcLangSetAdd) fc_lang_set_add;
    decltype(&::FcLangSetDestroy) fc_lang_set_destroy;
    decltype(&::FcCharSetHasChar) fc_char_set_has_char;
    decltype(&::FcConfigSubstitute) fc_config_substitute;
    decltype(&::FcDefaultSubstitute) fc_default_substitute;
    decltype(&::FcFontMatch) fc_font_match;
};

inline constexpr const char* kTtfSoname = "libSDL2_ttf-2.0.so.0";
inline constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

// Both libraries of these sonames opened, or nothing, said on stderr in one line, when
// either cannot be opened or lacks a function. They stay loaded for the rest of the run.
std::optional<TextApi> openTextApi(const char* ttfSoname, const char* fontconfigSoname);
// The two libraries by their major versions, opened on the first call; null when they
// cannot be: the game then shows no text.
const TextApi* textApi();

// For tests: while one lives, textApi() gives the libraries of these sonames, opened by
// the constructor; a name that does not exist stands for a missing library. One at a
// time, made and ended on one thread.
class TextLibrariesForTesting {
public:
    TextLibrariesForTesting(const char* ttfSoname, const char* fontconfigSoname);
    ~TextLibrariesForTesting();
    TextLibrariesForTesting(const TextLibrariesForTesting&) = delete;
    TextLibrariesForTesting& operator=(const TextLibrariesForTesting&) = delete;

private:
    std::optional<TextApi> api_;
};

}  // namespace osk
