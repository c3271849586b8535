// Easing curves: progress in [0, 1] -> eased fraction, 0 at 0 and 1 at 1.
#pragma once

namespace osk {

using Easing = double (*)(double progress);

namespace easing {
double linear(double p);
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double inExpo(double p);
double outExpo(double p);
double inOutExpo(double p);
}  // namespace easing

}  // namespace osk
