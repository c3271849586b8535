/*
 * Opens two shared libraries at run time and fills a table of function pointers from them, whole
 * or not at all. Callers reach the table through textApi(), which opens it once and keeps the
 * result, unless a test object has put its own table in front. That override lives in two atomics,
 * a flag and a pointer, whose order of writing matters.
 */
#include "platform/render/textapi.h"

#include "platform/runtime/sharedlibrary.h"

#include <atomic>
#include <iostream>
#include <string>

namespace osk {

namespace {

// Set while a TextLibrariesForTesting lives; its table, null for a missing library.
std::atomic<bool> testing{false};
std::atomic<const TextApi*> testingApi{nullptr};

// The library, or null with the reason in `problem`.
void* load(const char* soname, std::string& problem) {
    std::string error;
    void* library = openSharedLibrary(soname, error);
    if (!library) problem = std::string(soname) + " cannot be loaded (" + error + ")";
    return library;
}

}  // namespace

std::optional<TextApi> openTextApi(const char* ttfSoname, const char* fontconfigSoname) {
    std::string problem, missing;
    void* ttf = load(ttfSoname, problem);
    // Not tried once the first library has failed, so problem keeps the reason for that one.
    void* fontconfig = ttf ? load(fontconfigSoname, problem) : nullptr;
    TextApi api{};
    if (ttf && fontconfig) {
        bindSymbol(ttf, "TTF_Init", api.ttf_init, missing);
        bindSymbol(ttf, "TTF_WasInit", api.ttf_was_init, missing);
        bindSymbol(ttf, "TTF_OpenFont", api.ttf_open_font, missing);
        bindSymbol(ttf, "TTF_CloseFont", api.ttf_close_font, missing);
        bindSymbol(ttf, "TTF_SizeUTF8", api.ttf_size_utf8, missing);
        bindSymbol(ttf, "TTF_RenderUTF8_Blended", api.ttf_render_utf8_blended, missing);
        bindSymbol(ttf, "TTF_SetFontOutline", api.ttf_set_font_outline, missing);
        if (!missing.empty()) problem = std::string(ttfSoname) + " lacks " + missing;
    }
    // Still empty only if both libraries opened and the first lacked nothing. So fontconfig is not
    // null here, and missing starts empty: the message below names functions of this library
    // alone.
    if (problem.empty()) {
        bindSymbol(fontconfig, "FcInit", api.fc_init, missing);
        bindSymbol(fontconfig, "FcFini", api.fc_fini, missing);
        bindSymbol(fontconfig, "FcPatternCreate", api.fc_pattern_create, missing);
        bindSymbol(fontconfig, "FcPatternDestroy", api.fc_pattern_destroy, missing);
        bindSymbol(fontconfig, "FcPatternAddString", api.fc_pattern_add_string, missing);
        bindSymbol(fontconfig, "FcPatternAddInteger", api.fc_pattern_add_integer, missing);
        bindSymbol(fontconfig, "FcPatternAddLangSet", api.fc_pattern_add_lang_set, missing);
        bindSymbol(fontconfig, "FcPatternGetString", api.fc_pattern_get_string, missing);
        bindSymbol(fontconfig, "FcPatternGetInteger", api.fc_pattern_get_integer, missing);
        bindSymbol(fontconfig, "FcPatternGetCharSet", api.fc_pattern_get_char_set, missing);
        bindSymbol(fontconfig, "FcLangSetCreate", api.fc_lang_set_create, missing);
        bindSymbol(fontconfig, "FcLangSetAdd", api.fc_lang_set_add, missing);
        bindSymbol(fontconfig, "FcLangSetDestroy", api.fc_lang_set_destroy, missing);
        bindSymbol(fontconfig, "FcCharSetHasChar", api.fc_char_set_has_char, missing);
        bindSymbol(fontconfig, "FcConfigSubstitute", api.fc_config_substitute, missing);
        bindSymbol(fontconfig, "FcDefaultSubstitute", api.fc_default_substitute, missing);
        bindSymbol(fontconfig, "FcFontMatch", api.fc_font_match, missing);
        if (!missing.empty()) problem = std::string(fontconfigSoname) + " lacks " + missing;
    }
    if (problem.empty()) return api;
    // The same words as when no face can be used: the game goes on without text.
    std::cerr << "oskamir: fonts unavailable: " << problem << "; no text is shown\n";
    return std::nullopt;
}

const TextApi* textApi() {
    if (testing.load(std::memory_order_acquire)) return testingApi.load(std::memory_order_acquire);
    // Initialised by the first call that gets here, while calls from other threads wait. A failure
    // is kept as well, so later calls return null without another attempt or another line on
    // stderr.
    static const std::optional<TextApi> api = openTextApi(kTtfSoname, kFontconfigSoname);
    return api ? &*api : nullptr;
}

TextLibrariesForTesting::TextLibrariesForTesting(const char* ttfSoname, const char* fontconfigSoname)
    : api_(openTextApi(ttfSoname, fontconfigSoname)) {
    // The table goes in before the flag: a thread that sees the flag set then also sees this
    // pointer. The other way round, it could read null although both libraries had opened.
    testingApi.store(api_ ? &*api_ : nullptr, std::memory_order_release);
    testing.store(true, std::memory_order_release);
}

TextLibrariesForTesting::~TextLibrariesForTesting() {
    // The flag is cleared first, so that later calls turn to the ordinary table. Pointers handed
    // out before lead into api_ and end with this object.
    testing.store(false, std::memory_order_release);
    testingApi.store(nullptr, std::memory_order_release);
}

}  // namespace osk
