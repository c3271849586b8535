// Collects the engine's event lines ("KIND TEXT") for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/eventlog.h"

namespace osk::test {

class EventCapture {
public:
    EventCapture() {
        setEventSink([this](const std::string& kind, const std::string& text) { lines.push_back(kind + " " + text); });
    }
    ~EventCapture() { setEventSink(nullptr); }
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace osk::test
