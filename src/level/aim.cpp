/*
 * Turns the positions of projectile and finger into the aim's look and the shot's push, keeping no
 * state.
 */
#include "level/aim.h"

#include <cmath>
#include <numbers>

namespace osk::level {

namespace {
constexpr double kRingScalePerUnit = -0.02;
constexpr double kForcePerUnitOfPull = 2.5;
}  // namespace

bool inAimBox(double xStart, double yStart) { return xStart > 115 && xStart < 180 && yStart > 160 && yStart < 230; }

AimPose aimPose(Point projectile, Point finger) {
    const double dx = finger.x - projectile.x, dy = finger.y - projectile.y;
    const double distance = std::ceil(std::sqrt(dy * dy + dx * dx));
    const double direction = std::ceil(std::atan2(dy, dx) * 180 / std::numbers::pi);
    return {kRingScalePerUnit * distance, direction + 270};
}

Point launchForce(Point projectile, Point release) {
    return {kForcePerUnitOfPull * (projectile.x - release.x), kForcePerUnitOfPull * (projectile.y - release.y)};
}

}  // namespace osk::level
