// The level-play scene: one scene, driven by a LevelDefinition, plays every level. It
// builds the world and the HUD, runs the rounds and shots, ends the level with its
// result overlay, and pauses; leaving it stops everything it started.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/heldeffects.h"
#include "level/leveldefinition.h"
#include "platform/audio/audio.h"
#include "platform/display/displayobject.h"
#include "platform/display/framesprite.h"
#include "platform/runtime/events.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scenemanager.h"
#include "platform/services/services.h"
#include "platform/widgets/button.h"

namespace osk::level {

// The world group's x while the structure screen shows; the launch screen is at 0.
constexpr double kStructureScreenX = -480;

using ImagePtr = std::shared_ptr<ImageRect>;
using TextPtr = std::shared_ptr<Text>;
using ButtonPtr = std::shared_ptr<Button>;

// Where a level keeps its per-level best score, which outlives the scene: score1 to
// score16 for the sixteen levels, a value of its own for a variant.
struct BestScoreSlot {
    std::function<std::optional<int>()> get;
    std::function<void(int)> set;
};

// The microblog share step: called at every level end, won or lost; gives back the
// share button's action, which is called with the share message at every release.
using MicroblogShareStep = std::function<std::function<void(const std::string& message)>()>;

struct LevelSceneOptions {
    LevelDefinition definition;
    BestScoreSlot perLevelBest;
    MicroblogShareStep microblogShare;  // for a definition whose channel is microblog
};

// The projectile: a two-frame sprite with a body, and the flags of its shot.
struct Projectile {
    std::shared_ptr<FrameSprite> sprite;
    bool isReady = false;  // picked up for aiming
    bool inAir = false;    // launched, until the next round makes it ready
    bool isHit = false;    // this shot has ended
    int trailNum = 0;      // size of the next trail dot, 0 or 1; never reset
    double radius = 12;

    FrameSprite* operator->() const { return sprite.get(); }
};

// The idle bob's three move times.
struct BobTimes {
    double rise = 375, down = 175, up = 175;
};

// One visit's state: groups, objects, flags, counters and the held timers and animations.
struct LevelState {
    GroupPtr hudGroup, worldGroup, trailGroup, structureGroup;

    ImagePtr background1, background2;
    std::array<ImagePtr, 4> decorations;
    std::vector<ImagePtr> foregrounds;
    ImagePtr ground1, ground2;
    ImagePtr aimRing, aimArrow, launchGlow;
    Projectile projectile;
    ImagePtr projectilePoof, monsterPoof;
    // Made once; each shot shows them in turn in the trail group.
    std::vector<std::shared_ptr<Circle>> trailDots;
    std::vector<ImagePtr> monsters;  // as placed; a broken one is removed from its group

    std::array<ImagePtr, 4> shotIcons;
    TextPtr scoreText, bestScoreText, tapPrompt, lowScoreNotice;
    ButtonPtr pauseButton, pauseMenuButton;
    std::shared_ptr<Rect> pauseShade;

    // The result overlay.
    std::shared_ptr<Rect> resultShade;
    ImagePtr resultImage;
    ButtonPtr menuButton, restartButton, nextButton, facebookButton;

    bool gameActive = false;
    bool awaitingTap = false;
    std::string screenSide = "left";
    bool panAllowed = true;
    int shotsLeft = 4;
    long long score = 0;
    long long bestScore = 0;
    int monstersLeft = 0;
    std::optional<std::string> result;  // "yes" or "no" once the level has ended
    BobTimes bobTimes;

    TimerHandle firstRoundTimer, trailTimer, shotEndTimer, vanishTimer, blinkTimer;
    TransitionHandle roundPan, slideIn, bobTransition, ringShrink, swipeTransition, monsterPoofTransition;

    std::function<void(const std::string&)> microblogShareAction;
};

class LevelScene : public Scene {
public:
    explicit LevelScene(LevelSceneOptions options);
    ~LevelScene() override;

    // new(): builds the scene and returns its world group.
    GroupPtr create() override;
    void clean() override;
    nlohmann::json state() const override;

    const LevelState& levelState() const { return s_; }
    const LevelDefinition& definition() const { return def_; }

    // Handlers reached from the engine's events (public so that tests can drive them).
    void onTouch(const TouchEvent& event);
    void onFrame();
    void onSystemEvent(const SystemEvent& event);
    void onProjectileCollision(const CollisionEvent& event);
    void onMonsterPostCollision(DisplayObject& monster, double force);

private:
    // Assembly and clean-up.
    void startLevel();
    void buildScenery();
    void buildGround();
    void buildAimRing();
    void buildProjectile();
    void buildLayout();
    void orderLayers();
    void buildHud();
    // The file's content, or nothing when it is there but damaged.
    std::optional<std::string> loadTextFile(const std::string& name);
    void saveTextFile(const std::string& name, const std::string& text);
    void disposeSounds();

    // Rounds, aiming and the camera.
    void startRound();
    void placeProjectile();
    void onProjectileReady();
    void startBob(BobTimes times);
    void bobDown();
    void bobUp();
    bool bobMustStop();
    void launchProjectile(Point release);
    void prepareTrail();
    void dropTrailDot();
    void onSwipeLeftDone();
    void onSwipeRightDone();
    void swipeRelease(const TouchEvent& event);
    void dragPan(const TouchEvent& event);
    void followAim(const TouchEvent& event);

    // Collisions, scoring and the end of a shot.
    void onTap();
    void endShot(bool collided, const std::string& hitStructure);
    void vanishProjectile();
    void startPromptBlink();
    void stopProjectile();
    void setScore(long long value);
    void placeScoreText(double centreY);
    bool levelDecided() const;
    std::string decidedResult() const;

    // Level end and the result overlay.
    void endLevel(const std::string& result);
    void advertisementStep();
    void makeResultOverlay(bool won);
    void fadeInResultOverlay(bool won);
    void showEndScoreLine(bool won);
    void showBestScore();
    void onMenuButton(const ButtonEvent& event);
    void onRestartButton(const ButtonEvent& event);
    void onNextButton(const ButtonEvent& event);
    void onFacebookButton(const ButtonEvent& event);
    void shareToSocialFeed(const std::string& message);

    // Pause and system events.
    void onPauseButton(const ButtonEvent& event);
    void onPauseMenuButton(const ButtonEvent& event);
    void pauseGame();
    void resumeGame();
    void onQuitAlert(const AlertAnswer& answer);

    // Sounds, buttons, and the timers and animations the scene holds.
    enum Sound { tapSound, blastoffSound, ghostPoofSound, monsterPoofSound, impactSound, weeSound,
                 newRoundSound, youWinSound, youLoseSound, soundCount };
    void play(Sound sound);
    ButtonPtr makeButton(const std::string& id, const std::string& image, const std::string& overImage, double width,
                         double height, void (LevelScene::*handler)(const ButtonEvent&));
    TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
    TransitionHandle animate(const DisplayObjectPtr& object, Tween tween);

    LevelDefinition def_;
    BestScoreSlot perLevelBest_;
    MicroblogShareStep microblogShare_;
    LevelState s_;
    HeldEffects held_;
    std::array<SoundId, soundCount> sounds_{};
    ListenerId touchListener_ = 0, frameListener_ = 0, systemListener_ = 0;
    // Lets answers that arrive after the scene has gone (an open alert) find it gone.
    std::shared_ptr<LevelScene*> alive_;
    // The best-score file did not read cleanly this visit.
    bool bestScoreDamaged_ = false;
};

}  // namespace osk::level
