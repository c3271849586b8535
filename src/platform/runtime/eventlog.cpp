/*
 * Hands events to one shared sink; while none is set, only console lines still appear, on stdout.
 */
#include "platform/runtime/eventlog.h"

#include <iostream>

namespace osk {

namespace {
EventSink& sink() {
    // Built on first use, so static initialization order does not matter.
    static EventSink s;
    return s;
}
}  // namespace

void setEventSink(EventSink s) { sink() = std::move(s); }

void emitEvent(const std::string& kind, const std::string& text) {
    if (sink()) sink()(kind, text);
}

void print(const std::string& text) {
    if (sink()) sink()("print", text);
    else std::cout << text << std::endl;
}

}  // namespace osk
