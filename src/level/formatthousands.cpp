#include "level/formatthousands.h"

namespace osk::level {

std::string formatThousands(long long value) {
    const std::string digits = std::to_string(value);
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    std::string text = digits.substr(0, first);
    // A comma goes before every full group of three counted from the last digit.
    for (std::size_t i = first; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace osk::level
