// The player's side of a round: the pan back and the slide-in, the idle bob, aiming,
// launching with the trail, the camera, drags and swipes, and the per-frame steps.
#include <cmath>

#include "level/aim.h"
#include "level/decoration.h"
#include "level/levelscene.h"
#include "platform/engine.h"

namespace osk::level {

namespace {

constexpr double kRoundPanMs = 1000;
constexpr Point kSlideFrom{-20, 253};
constexpr Point kLaunchPoint{150, 253};
constexpr double kSlideInMs = 1000;
constexpr double kBobTop = 190, kBobBottom = 200;
// A pick-up sets y to the middle of the bob, 195, so aiming starts from the same height wherever
// in its 190 to 200 travel the projectile was touched.
constexpr double kPickedUpY = 195;
constexpr double kAimRingAlpha = 0.75;
constexpr double kAimRingSmallScale = 0.1;
constexpr double kReleaseShrinkMs = 175;
constexpr double kTrailStartMs = 50, kTrailPeriodMs = 50;
constexpr int kTrailDots = 50;
constexpr std::array<double, 2> kTrailRadii = {2.5, 1.5};
constexpr double kPanTouchMinX = 180;  // on the launch screen only touches right of it pan
constexpr double kSwipeLength = 100;
constexpr double kSwipePanMs = 700, kSwipeSpringBackMs = 100, kSwipeRestMs = 200;
// Strictly between these bounds the world is placed at 240 - x, which holds the projectile at
// screen x 240: at x 500 the world stands at -260, and close to x 720 at nearly -480.
constexpr double kFollowMin = 240, kFollowMax = 720;
constexpr double kTiltMin = -45, kTiltMax = 30;
constexpr Point kGlowOffset{-10, 3};
constexpr double kWorldEnd = 960;

}  // namespace

// When the world is shifted left, the pan home runs first and its onComplete places the
// projectile, so the slide-in is not played out of view. A world at 0 or shifted right is set to 0
// at once.
void LevelScene::startRound() {
    if (s_.result) return;  // the level has ended: no further round
    if (s_.worldGroup->x < 0) {
        s_.roundPan = animate(s_.worldGroup, {.x = 0, .time = kRoundPanMs, .easing = easing::inOutExpo,
                                              .onComplete = [this] { placeProjectile(); }});
    } else {
        s_.worldGroup->x = 0;
        placeProjectile();
    }
}

// Restores the visibility and active body that stopProjectile took away, then starts the slide-in.
// inAir and isHit deliberately keep the last shot's values until onProjectileReady: inAir blocks a
// pick-up during the slide, and isHit stops onFrame from counting the start at x -20, which is
// below 0, as a miss.
void LevelScene::placeProjectile() {
    s_.panAllowed = true;
    s_.awaitingTap = false;
    safeCancelTimer(s_.shotEndTimer);

    s_.ground1->toFront();
    s_.ground2->toFront();

    auto& projectile = s_.projectile;
    projectile->setCenter(kSlideFrom.x, kSlideFrom.y);
    projectile->stopAtFrame(1);
    projectile->rotation = 0;
    projectile->isVisible = true;
    projectile->body()->setActive(true);
    play(newRoundSound);
    // It slides in behind the ground, whose image covers it below y 244.
    s_.slideIn = animate(projectile.sprite, {.x = kLaunchPoint.x, .y = kLaunchPoint.y, .time = kSlideInMs,
                                             .onComplete = [this] { onProjectileReady(); }});
}

void LevelScene::onProjectileReady() {
    auto& projectile = s_.projectile;
    s_.gameActive = true;
    projectile.inAir = false;
    projectile.isHit = false;
    // The ground was put in front for the slide-in; from here the projectile has to be drawn over
    // it again.
    projectile->toFront();
    // Gravity does not move a static body, so the bob alone decides y until launchProjectile makes
    // the body dynamic.
    projectile->body()->setType(BodyType::Static);

    s_.pauseButton->isVisible = true;
    s_.pauseButton->isActive = true;

    startBob({static_cast<double>(def_.bobRiseTime), static_cast<double>(def_.bobDownTime),
              static_cast<double>(def_.bobUpTime)});
}

// The first leg climbs from the slide-in's end at y 253 to 190 in times.rise. After it bobDown and
// bobUp start each other through onComplete. A bob still running is cancelled first, so that two
// chains do not pull at the same y.
void LevelScene::startBob(BobTimes times) {
    s_.bobTimes = times;
    safeCancelTransition(s_.bobTransition);
    s_.bobTransition = animate(s_.projectile.sprite, {.y = kBobTop, .time = times.rise, .onComplete = [this] { bobDown(); }});
}

// Asked before each further leg. A visible ring means the projectile is being aimed; a true answer
// makes the caller return without starting a leg, which ends the chain.
bool LevelScene::bobMustStop() {
    if (!s_.projectile.inAir && !s_.aimRing->isVisible) return false;
    safeCancelTransition(s_.bobTransition);
    return true;
}

void LevelScene::bobDown() {
    if (bobMustStop()) return;
    s_.bobTransition = animate(s_.projectile.sprite,
                               {.y = kBobBottom, .time = s_.bobTimes.down, .onComplete = [this] { bobUp(); }});
}

void LevelScene::bobUp() {
    if (bobMustStop()) return;
    s_.bobTransition = animate(s_.projectile.sprite,
                               {.y = kBobTop, .time = s_.bobTimes.up, .onComplete = [this] { bobDown(); }});
}

// At most one branch runs for an event, then aiming and panning are applied on top of it. A
// pick-up therefore gets its ring scale and rotation from followAim within the same call.
void LevelScene::onTouch(const TouchEvent& event) {
    if (!s_.gameActive) return;
    auto& projectile = s_.projectile;

    if (event.phase == "began" && !projectile.inAir && inAimBox(event.xStart, event.yStart) &&
        s_.screenSide == "left") {
        // Pick-up.
        safeCancelTransition(s_.bobTransition);
        // The height is fixed before the ring copies the projectile's position; otherwise the ring
        // would sit at some point of the bob.
        projectile->y = kPickedUpY;
        projectile.isReady = true;
        s_.aimRing->x = projectile->x;
        s_.aimRing->y = projectile->y;
        s_.aimRing->alpha = kAimRingAlpha;
        s_.aimRing->xScale = s_.aimRing->yScale = kAimRingSmallScale;
        s_.aimRing->isVisible = true;
        s_.aimArrow->isVisible = true;
    } else if (event.phase == "began") {
        onTap();
    } else if (event.phase == "ended" && !projectile.isReady && !projectile.inAir && s_.panAllowed) {
        swipeRelease(event);
    } else if (event.phase == "ended" && projectile.isReady) {
        // Launch, once the ring has shrunk; a new pick-up meanwhile does not move the release point.
        const Point release{event.x, event.y};
        s_.ringShrink = animate(s_.aimRing, {.xScale = kAimRingSmallScale, .yScale = kAimRingSmallScale,
                                             .time = kReleaseShrinkMs,
                                             .onComplete = [this, release] { launchProjectile(release); }});
        play(blastoffSound);
        // The button stays hidden and inactive from the release until onProjectileReady brings it
        // back for the next round.
        s_.pauseButton->isVisible = false;
        s_.pauseButton->isActive = false;
    }

    if (s_.aimRing->isVisible) followAim(event);
    // This test comes after the branches because swipeRelease may just have cleared panAllowed; a
    // drag step now would overwrite the x that its transition is animating.
    if (s_.panAllowed) dragPan(event);
}

// Finishes a drag by panning fully or springing back. On the left side, a touch from x 400 to 290
// covers 110, at least kSwipeLength, and pans to the structures; one from 400 to 330 covers only
// 70 and returns to 0. Panning stays locked until the transition's callback releases it, and a
// release at the starting x does nothing.
void LevelScene::swipeRelease(const TouchEvent& event) {
    if (event.xStart > event.x && s_.screenSide == "left" && event.xStart > kPanTouchMinX) {
        print("Swiped left!");
        s_.panAllowed = false;
        safeCancelTransition(s_.swipeTransition);
        if (event.xStart - event.x >= kSwipeLength) {
            s_.swipeTransition = animate(s_.worldGroup, {.x = kStructureScreenX, .time = kSwipePanMs,
                                                         .onComplete = [this] { onSwipeLeftDone(); }});
        } else {
            s_.swipeTransition = animate(s_.worldGroup, {.x = 0, .time = kSwipeSpringBackMs,
                                                         .onComplete = [this] { s_.panAllowed = true; }});
        }
    } else if (event.xStart < event.x && s_.screenSide == "right") {
        print("Swiped right!");
        s_.panAllowed = false;
        safeCancelTransition(s_.swipeTransition);
        if (event.x - event.xStart >= kSwipeLength) {
            s_.swipeTransition =
                animate(s_.worldGroup, {.x = 0, .time = kSwipePanMs, .onComplete = [this] { onSwipeRightDone(); }});
        } else {
            s_.swipeTransition = animate(s_.worldGroup, {.x = kStructureScreenX, .time = kSwipeSpringBackMs,
                                                         .onComplete = [this] { s_.panAllowed = true; }});
        }
    }
}

// screenSide changes only when the pan has arrived, and dragging stays locked for the rest period
// too: 700 + 200 = 900 ms after the release.
void LevelScene::onSwipeLeftDone() {
    s_.screenSide = "right";
    after(kSwipeRestMs, [this] { s_.panAllowed = true; });
}

void LevelScene::onSwipeRightDone() {
    s_.screenSide = "left";
    after(kSwipeRestMs, [this] { s_.panAllowed = true; });
}

void LevelScene::followAim(const TouchEvent& event) {
    auto& projectile = s_.projectile;
    const AimPose pose = aimPose({projectile->x, projectile->y}, {event.x, event.y});
    s_.aimRing->xScale = s_.aimRing->yScale = pose.ringScale;
    projectile->rotation = pose.rotation;
    s_.aimArrow->rotation = pose.rotation;
}

// Positions come from the whole drag, not from the last step. On the left, a touch from x 400 to
// 340 puts the world at -60, while a drag to the right is held at 0.
void LevelScene::dragPan(const TouchEvent& event) {
    if (s_.screenSide == "left" && event.xStart > kPanTouchMinX) {
        s_.worldGroup->x = std::min(0.0, event.x - event.xStart);  // no lower limit
    } else if (s_.screenSide == "right") {
        s_.worldGroup->x = std::max(kStructureScreenX, event.x - event.xStart + kStructureScreenX);  // no upper limit
    }
}

void LevelScene::launchProjectile(Point release) {
    auto& projectile = s_.projectile;
    // Once a shot: a second release during the shrink, or the level's end meanwhile, pushes nothing.
    if (s_.result || projectile.inAir) return;
    safeCancelTransition(s_.bobTransition);
    s_.aimRing->isVisible = false;
    s_.aimArrow->isVisible = false;
    s_.panAllowed = false;

    const Point force = launchForce({projectile->x, projectile->y}, release);
    play(weeSound);
    projectile->stopAtFrame(2);
    // The body must be dynamic before the force is applied, since a static body does not respond
    // to forces.
    projectile->body()->setType(BodyType::Dynamic);
    projectile->body()->applyForce(force.x, force.y, projectile->x, projectile->y);
    projectile.isReady = false;
    // From here contacts count as shots, onFrame limits the tilt, and onTouch refuses a new
    // pick-up.
    projectile.inAir = true;

    // The last shot's dots leave the trail group to be laid again.
    auto& trail = *s_.trailGroup;
    while (trail.numChildren() > 0) trail.detach(trail.child(trail.numChildren() - 1).get());
    // One held sequence, its start delay included: trailTimer names whichever part runs.
    s_.trailTimer = after(kTrailStartMs, [this] {
        s_.trailTimer = after(kTrailPeriodMs, [this] { dropTrailDot(); }, kTrailDots);
    });

    s_.launchGlow->x = projectile->x;
    s_.launchGlow->y = projectile->y;
    s_.launchGlow->isVisible = true;
}

void LevelScene::prepareTrail() {
    // The dots are made here and reused shot after shot, so that laying one costs no allocation.
    s_.trailGroup->reserve(kTrailDots);
    // Clearing first keeps the pool at exactly kTrailDots entries if this runs again.
    s_.trailDots.clear();
    for (int i = 0; i < kTrailDots; ++i) {
        s_.trailDots.push_back(std::make_shared<Circle>(kTrailRadii[0]));
        s_.trailDots.back()->setFillColor(255, 255, 255, 255);
    }
}

// The number of dots already in the group is the index of the next pooled one. This works because
// launchProjectile empties the group: with 0 children it takes dot 0, with 7 dot 7, and once the
// pool is used up it lays nothing.
void LevelScene::dropTrailDot() {
    auto& projectile = s_.projectile;
    const std::size_t next = s_.trailGroup->numChildren();
    if (next >= s_.trailDots.size()) return;
    const auto& dot = s_.trailDots[next];
    dot->setRadius(kTrailRadii[projectile.trailNum]);
    dot->x = projectile->x;
    dot->y = projectile->y;
    s_.trailGroup->insert(dot);
    // Flips between 0 and 1, the two indexes of kTrailRadii. The launch does not reset it, so the
    // sizes go on alternating from one shot to the next.
    projectile.trailNum = 1 - projectile.trailNum;
}

void LevelScene::onFrame() {
    if (!s_.gameActive) return;
    auto& projectile = s_.projectile;

    // Hiding the projectile ends the following, so the pan started by vanishProjectile is not
    // overwritten on the next frame.
    if (projectile->isVisible && !s_.awaitingTap && projectile->x > kFollowMin && projectile->x < kFollowMax)
        s_.worldGroup->x = kFollowMin - projectile->x;

    if (projectile.inAir) projectile->rotation = std::clamp(projectile->rotation, kTiltMin, kTiltMax);

    if (s_.launchGlow->isVisible) {
        s_.launchGlow->rotation = projectile->rotation;
        s_.launchGlow->x = projectile->x + kGlowOffset.x;
        s_.launchGlow->y = projectile->y + kGlowOffset.y;
    }

    for (const auto& decoration : s_.decorations) {
        const Point moved = stepDecoration(def_.decorationMode, def_.decorationSpeed, {decoration->x, decoration->y});
        decoration->x = moved.x;
        decoration->y = moved.y;
    }

    if (!projectile.isHit && (projectile->x >= kWorldEnd || projectile->x < 0)) {
        // Set before endShot so that the next frame does not use up a second shot. A first contact
        // sets the same flag, so a projectile that leaves the world after hitting something is not
        // counted again.
        projectile.isHit = true;
        safeCancelTimer(s_.trailTimer);
        endShot(false, "no");
    }
}

}  // namespace osk::level
