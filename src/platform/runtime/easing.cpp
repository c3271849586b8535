#include "platform/runtime/easing.h"

#include <cmath>

namespace osk::easing {

double linear(double p) { return p; }
double inQuad(double p) { return p * p; }
double outQuad(double p) { return p * (2 - p); }
double inOutQuad(double p) { return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p; }

// The exponential curves are pinned to exactly 0 and 1 at their ends; the raw formula
// is off by 2^-10 there.
double inExpo(double p) { return p <= 0 ? 0 : std::pow(2.0, 10 * (p - 1)); }
double outExpo(double p) { return p >= 1 ? 1 : 1 - std::pow(2.0, -10 * p); }
double inOutExpo(double p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return p < 0.5 ? 0.5 * std::pow(2.0, 20 * p - 10) : 1 - 0.5 * std::pow(2.0, -20 * p + 10);
}

}  // namespace osk::easing
