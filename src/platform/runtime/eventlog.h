// What the game does that a person would notice, as event lines: "print TEXT" for a
// console line, "sound NAME", "scene NAME", "ad ...", "social ...", "http ...", "alert ...".
// The window prints console lines on stdout; the runner prints every event line.
#pragma once

#include <functional>
#include <string>

namespace osk {

using EventSink = std::function<void(const std::string& kind, const std::string& text)>;

void setEventSink(EventSink sink);
void emitEvent(const std::string& kind, const std::string& text);

// A console line of the game.
void print(const std::string& text);

}  // namespace osk
