// Contacts into points and each shot into the next round or the level's end: the first
// contact, breaking monsters, the score, the vanish, the prompt and the taps.
#include <cmath>
#include <cstdio>

#include "level/bodypresets.h"
#include "level/formatthousands.h"
#include "level/levelscene.h"
#include "platform/engine.h"

namespace osk::level {

namespace {

constexpr long long kFirstContactPoints = 500;
constexpr double kBreakForce = 1.5;  // a monster breaks only above it
constexpr double kPointsPerUnitOfForce = 5000;
constexpr double kVanishAfterHitMs = 500, kVanishAfterOtherMs = 1700;
constexpr double kShotStepMs = 300;
constexpr double kPanToStructuresMs = 500;
constexpr double kProjectilePoofIn = 100, kProjectilePoofOut = 2000;
constexpr double kMonsterPoofIn = 50, kMonsterPoofOut = 500;
constexpr double kBlinkPeriodMs = 350;
constexpr double kUsedShotAlpha = 0.3;
constexpr double kScoreRightMargin = 38;

// The force as the console shows a number: up to 14 significant digits, no trailing zeros.
std::string forceText(double force) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", force);
    return text;
}

}  // namespace

void LevelScene::onProjectileCollision(const CollisionEvent& event) {
    if (event.phase != "began") return;
    play(impactSound);
    auto& projectile = s_.projectile;
    // A contact before the launch (a piece flung onto the waiting projectile) is no shot.
    if (projectile.isHit || !projectile.inAir) return;
    s_.launchGlow->isVisible = false;
    safeCancelTimer(s_.trailTimer);
    projectile.isHit = true;
    endShot(true, event.other && isHitKind(event.other->myName) ? "yes" : "no");
    setScore(s_.score + kFirstContactPoints);
}

void LevelScene::onMonsterPostCollision(DisplayObject& monster, double force) {
    if (!(force > kBreakForce) || monster.flag("isHit") || monster.isRemoved()) return;
    play(monsterPoofSound);
    monster.setFlag("isHit", true);
    print("Monster destroyed! Force: " + forceText(force));
    monster.isVisible = false;
    if (monster.body()) monster.body()->setActive(false);

    safeCancelTransition(s_.monsterPoofTransition);
    s_.monsterPoof->x = monster.x;
    s_.monsterPoof->y = monster.y;
    s_.monsterPoof->alpha = 0;
    s_.monsterPoof->isVisible = true;
    // The fade-out is held under the same name too, so that a second break stops the whole
    // old fade before the puff fades in at its new place.
    s_.monsterPoofTransition = animate(s_.monsterPoof, {.alpha = 1, .time = kMonsterPoofIn, .onComplete = [this] {
        s_.monsterPoofTransition = animate(s_.monsterPoof, {.alpha = 0, .time = kMonsterPoofOut});
    }});
    s_.monstersLeft = std::max(0, s_.monstersLeft - 1);
    monster.removeSelf();
    setScore(s_.score + static_cast<long long>(std::ceil(kPointsPerUnitOfForce * force)));
}

void LevelScene::setScore(long long value) {
    s_.score = std::max(0LL, value);
    s_.scoreText->setText(formatThousands(s_.score));
    placeScoreText(20);
}

void LevelScene::placeScoreText(double centreY) {
    const auto& text = s_.scoreText;
    text->setCenter(display::contentWidth() - text->contentWidth() / 2 - kScoreRightMargin, centreY);
}

bool LevelScene::levelDecided() const { return s_.shotsLeft == 0 || s_.monstersLeft == 0; }

std::string LevelScene::decidedResult() const { return s_.monstersLeft == 0 ? "yes" : "no"; }

void LevelScene::endShot(bool collided, const std::string& hitStructure) {
    s_.launchGlow->isVisible = false;

    if (s_.shotsLeft >= 1) --s_.shotsLeft;
    for (std::size_t i = static_cast<std::size_t>(s_.shotsLeft); i < s_.shotIcons.size(); ++i)
        s_.shotIcons[i]->alpha = kUsedShotAlpha;  // dimmed from the right

    const bool decided = levelDecided();
    const std::string result = decidedResult();  // as it stands now: a later break changes nothing

    if (collided) {
        s_.vanishTimer = after(hitStructure == "yes" ? kVanishAfterHitMs : kVanishAfterOtherMs,
                               [this] { vanishProjectile(); });
        return;
    }
    stopProjectile();
    s_.shotEndTimer = after(kShotStepMs, [this, decided, result] {
        if (decided)
            endLevel(result);
        else
            startRound();
    });
}

void LevelScene::stopProjectile() {
    auto& projectile = s_.projectile;
    projectile->body()->setLinearVelocity(0, 0);
    projectile->body()->setType(BodyType::Static);
    projectile->isVisible = false;
    projectile->body()->setActive(false);
    projectile->rotation = 0;
}

void LevelScene::vanishProjectile() {
    auto& projectile = s_.projectile;
    stopProjectile();
    play(ghostPoofSound);

    s_.projectilePoof->x = projectile->x;
    s_.projectilePoof->y = projectile->y;
    s_.projectilePoof->alpha = 0;
    s_.projectilePoof->isVisible = true;
    animate(s_.projectilePoof, {.alpha = 1, .time = kProjectilePoofIn, .onComplete = [this] {
                                    animate(s_.projectilePoof, {.alpha = 0, .time = kProjectilePoofOut});
                                }});

    if (s_.worldGroup->x > kStructureScreenX)
        animate(s_.worldGroup, {.x = kStructureScreenX, .time = kPanToStructuresMs});

    s_.shotEndTimer = after(kShotStepMs, [this] {
        s_.awaitingTap = true;
        startPromptBlink();
    });
}

void LevelScene::startPromptBlink() {
    s_.blinkTimer = after(kBlinkPeriodMs, [this] { s_.tapPrompt->isVisible = !s_.tapPrompt->isVisible; }, 0);
}

void LevelScene::onTap() {
    const bool wasAwaiting = s_.awaitingTap;
    s_.awaitingTap = false;
    safeCancelTimer(s_.blinkTimer);
    s_.tapPrompt->isVisible = false;
    if (levelDecided())
        endLevel(decidedResult());
    else if (wasAwaiting)
        startRound();
}

}  // namespace osk::level
