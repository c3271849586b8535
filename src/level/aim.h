// The slingshot's geometry: where a touch picks the projectile up, how the aim ring and
// the projectile turn with the finger, and the push of a release.
#pragma once

#include "platform/display/displayobject.h"

namespace osk::level {

// The start point must lie strictly inside x 115..180, y 160..230.
bool inAimBox(double xStart, double yStart);

struct AimPose {
    double ringScale = 0;  // negative: the ring is drawn turned by half a turn
    double rotation = 0;   // of the projectile and the arrow, degrees
};

// The ring's scale and the projectile's rotation for a finger at `finger`.
AimPose aimPose(Point projectile, Point finger);

// 2.5 times the pull: away from the release point, in proportion to its distance.
Point launchForce(Point projectile, Point release);

}  // namespace osk::level
