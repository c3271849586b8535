/*
 * Turns text into a JSON value, or into a short reason why it gives none. A scan of the raw
 * characters bounds the nesting before the parser runs, so input that is too deep never becomes a
 * tree of values. jsonObjectOf puts the outcome of a file read in front of that and a check for an
 * object behind it.
 */
#include "platform/storage/jsonread.h"

namespace osk {

namespace {

// The deepest nesting of arrays and objects, counted outside strings; exact for valid JSON,
// and the parse that follows rejects anything else. Stops counting past the limit.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that the inner quote of "a\"[" does not end the
            // string and the bracket is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kJsonDepthLimit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* problem) {
    if (nestingDepth(text) > kJsonDepthLimit) {
        if (problem) *problem = "nests deeper than " + std::to_string(kJsonDepthLimit) + " levels";
        return std::nullopt;
    }
    // With exceptions off, bad input comes back as a discarded value instead of a throw.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        if (problem) *problem = "is not JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::json> jsonObjectOf(const FileRead& file, std::string& problem) {
    // Set first so that a failed read keeps its own reason; parseJson overwrites it only when it
    // fails.
    problem = file.problem;
    if (file.outcome != FileRead::Outcome::read) return std::nullopt;
    std::optional<nlohmann::json> parsed = parseJson(file.content, &problem);
    if (parsed && !parsed->is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace osk
