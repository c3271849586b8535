// The running engine, apart from Engine itself so that the display tree can reach it.
#include <cstdlib>
#include <iostream>

#include "platform/engine.h"

namespace osk {

namespace detail {
Engine*& currentEngine() {
    static Engine* current = nullptr;
    return current;
}
}  // namespace detail

Engine& engine() {
    Engine* current = detail::currentEngine();
    if (!current) {
        std::cerr << "oskamir: no engine is running\n";
        std::abort();
    }
    return *current;
}

bool hasEngine() { return detail::currentEngine() != nullptr; }

}  // namespace osk
