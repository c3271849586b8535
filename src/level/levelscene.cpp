// Assembly of the level scene, its best-score file, its state and its clean-up.
#include "level/levelscene.h"

#include <charconv>
#include <optional>

#include "level/bestscores.h"
#include "level/bodypresets.h"
#include "level/decoration.h"
#include "platform/engine.h"

namespace osk::level {

namespace {

constexpr double kSettleMs = 2000;     // the structures settle before the first round
constexpr double kGravityY = 11;
// The HUD's texts stand over bright skies and drifting clouds: a rim in the art's own ink,
// as wide as its line work (1.5 units once the texts are scaled to a half), keeps them legible.
constexpr Color kHudInk{43, 29, 58, 255};
constexpr double kHudOutlineWidth = 3;

// The order must match the Sound enum: create() loads file i into sounds_[i], and play() indexes
// that array by enum value. impactSound is 4, so it plays impact.wav.
const std::array<const char*, 9> kSoundFiles = {"tapsound.wav", "blastoff.wav", "ghostpoof.wav",
                                                "monsterpoof.wav", "impact.wav",  "wee.wav",
                                                "newround.wav", "youwin.wav",   "youlose.wav"};

// Best-score files hold a few digits; a larger one is damaged and never read whole.
constexpr std::size_t kBestScoreReadLimit = 64 * 1024;

// The best score a file holds: decimal digits, with blanks or a line end around them
// tolerated (a hand-edited file must not lose its score); blank is 0. Anything else is
// damaged, and nothing then.
std::optional<long long> parseBestScore(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    // One past the last character that is not blank: " 120\n" gives first 1 and last 3, leaving
    // "120".
    const char* end = text.data() + last + 1;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops at the first character that is not a digit, so the ptr test rejects "12a"
    // and "1 2". ec catches text without a leading number, such as "+5", and numbers too large for
    // long long. A minus sign does parse, hence the sign test.
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

}  // namespace

// Only stores the options; nothing is built until create(). alive_ is a shared cell pointing at
// this scene: a late callback holds it weakly and tests its content before using the scene.
LevelScene::LevelScene(LevelSceneOptions options)
    : def_(std::move(options.definition)),
      perLevelBest_(std::move(options.perLevelBest)),
      microblogShare_(std::move(options.microblogShare)),
      alive_(std::make_shared<LevelScene*>(this)) {}

LevelScene::~LevelScene() { *alive_ = nullptr; }

// The groups must exist before startLevel(), whose builders fill them. The HUD group is not put
// into the world group, so panning the world by its x leaves the HUD in place.
GroupPtr LevelScene::create() {
    s_.hudGroup = display::newGroup();
    s_.worldGroup = display::newGroup();
    s_.worldGroup->x = kStructureScreenX;  // a level opens on the structure screen
    s_.trailGroup = display::newGroup();
    s_.structureGroup = display::newGroup();
    for (std::size_t i = 0; i < kSoundFiles.size(); ++i) sounds_[i] = audio().loadSound(kSoundFiles[i]);
    startLevel();
    return s_.worldGroup;
}

// Physics starts first because the builders add bodies. buildLayout() follows the ground and the
// projectile because its last step raises them above the structures. Listeners come after the
// builders, so their handlers find the objects made.
void LevelScene::startLevel() {
    physics().start(true);
    physics().setDrawMode("normal");
    physics().setGravity(0, kGravityY);

    buildScenery();
    buildGround();
    buildAimRing();
    buildProjectile();
    prepareTrail();
    buildLayout();
    buildHud();

    // A damaged file counts as 0, and is kept aside by the save that replaces it.
    const std::optional<std::string> text = loadTextFile(def_.levelName + ".data");
    // Two failures end here as nullopt: a file that could not be read, and one whose text does not
    // parse, such as "abc". Both set bestScoreDamaged_ and give a best score of 0. A missing file
    // arrives as "0" and counts as undamaged.
    const std::optional<long long> best = text ? parseBestScore(*text) : std::nullopt;
    bestScoreDamaged_ = !best;
    s_.bestScore = best.value_or(0);

    touchListener_ = runtime().addTouchListener([this](const TouchEvent& e) { onTouch(e); });
    frameListener_ = runtime().addFrameListener([this](const FrameEvent&) { onFrame(); });
    systemListener_ = runtime().addSystemListener([this](const SystemEvent& e) { onSystemEvent(e); });

    // Physics already runs during this wait, which is what lets the structures settle. The timer
    // is held, so leaving the level early cancels it.
    s_.firstRoundTimer = after(kSettleMs, [this] { startRound(); });
}

// World x 0 to 480 is the launch screen; the structure screen starts at 480 and shows when the
// group's x is -480. The second background spans 480 to 1060, past that screen's right edge at
// 960.
void LevelScene::buildScenery() {
    Group* world = s_.worldGroup.get();
    s_.background1 = display::newImageRect(def_.background1Image, def_.background1Width, 320, world);
    s_.background1->setCenter(def_.background1Width / 2.0, 160);
    s_.background2 = display::newImageRect(def_.background2Image, 580, 320, world);
    s_.background2->setCenter(480 + 290, 160);

    const auto layout = decorationLayout(def_.decorationMode, def_.decorationImages);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        s_.decorations[i] = display::newImageRect(layout[i].image, layout[i].width, layout[i].height, world);
        s_.decorations[i]->setCenter(layout[i].centre.x, layout[i].centre.y);
    }

    const std::array<Point, 2> foregroundCentres = {{{240, 160}, {720, 160}}};
    for (std::size_t i = 0; i < def_.foregroundImages.size() && i < foregroundCentres.size(); ++i) {
        auto foreground = display::newImageRect(def_.foregroundImages[i], 480, 320, world);
        foreground->setCenter(foregroundCentres[i].x, foregroundCentres[i].y);
        s_.foregrounds.push_back(foreground);
    }
}

void LevelScene::buildGround() {
    // Each stands on the bottom of the play area; its body is a 36-unit strip inside the image.
    auto makeGround = [this](const std::string& image, double width, double left, const Shape& shape) {
        auto ground = display::newImageRect(image, width, 76);
        // setCenter takes the middle, so the left edge is converted: the second image, 580 wide
        // from 480, is centred at x 770. Its height of 76 puts the centre's y at 282 and the lower
        // edge on 320.
        ground->setCenter(left + width / 2, 320 - 38);
        ground->myName = "ground";
        physics().addBody(ground, {.type = BodyType::Static, .density = 1, .friction = 0.5, .bounce = 0, .shape = shape});
        s_.worldGroup->insert(ground);
        return ground;
    };
    s_.ground1 = makeGround(def_.groundImages.first, 480, 0, ground1Shape);
    s_.ground2 = makeGround(def_.groundImages.second, 580, 480, ground2Shape);
}

void LevelScene::buildAimRing() {
    s_.aimRing = display::newImageRect("orb.png", 96, 96, s_.worldGroup.get());
    s_.aimRing->isVisible = false;
}

// The projectile starts hidden and as a static body, which gravity does not move, so it stays at
// the launch point (150, 195) while the structures settle.
void LevelScene::buildProjectile() {
    s_.aimArrow = display::newImageRect("arrow.png", 240, 240, s_.worldGroup.get());
    s_.aimArrow->setCenter(150, 195);
    s_.aimArrow->isVisible = false;

    auto& projectile = s_.projectile;
    projectile.sprite = display::newFrameSprite({"ghost1-waiting.png", "ghost1.png"}, 26, 26);
    projectile->setCenter(150, 195);
    projectile->isVisible = false;
    projectile->rotation = 0;
    projectile->stopAtFrame(1);
    physics().addBody(projectile.sprite, {.type = BodyType::Static, .density = 1, .friction = 0.15, .bounce = 0.4,
                                          .radius = projectile.radius});
    // Has to follow addBody, which gives the sprite its body. A bullet body is checked along its
    // path between steps, so a fast shot does not skip through a thin piece.
    projectile->body()->setBullet(true);
    projectile->addCollisionListener([this](const CollisionEvent& e) { onProjectileCollision(e); });

    s_.launchGlow = display::newImageRect("blastglow.png", 54, 54);
    s_.launchGlow->setCenter(150, 195);
    s_.launchGlow->isVisible = false;

    s_.projectilePoof = display::newImageRect("poof.png", 80, 70);
    s_.monsterPoof = display::newImageRect("greenpoof.png", 80, 70);
    for (auto* poof : {&s_.projectilePoof, &s_.monsterPoof}) (*poof)->isVisible = false;

    for (const DisplayObjectPtr& object : std::initializer_list<DisplayObjectPtr>{
             s_.trailGroup, s_.launchGlow, projectile.sprite, s_.projectilePoof, s_.monsterPoof})
        s_.worldGroup->insert(object);
}

// monstersLeft comes straight from the definition, so monsterCount has to equal the number of
// objects named "monster"; otherwise the level starts with a wrong counter.
void LevelScene::buildLayout() {
    s_.monstersLeft = def_.monsterCount;  // trusted, not counted

    for (const PlacedObject& placed : def_.objects) {
        auto object = display::newImageRect(placed.imageFile, placed.imageWidth, placed.imageHeight);
        object->setCenter(placed.x, placed.y);
        object->myName = placed.myName;
        const bool isMonster = placed.myName == "monster";
        if (isMonster) object->setFlag("isHit", false);
        physics().addBody(object, {.type = bodyTypeFrom(placed.bodyType), .density = placed.density,
                                   .friction = placed.friction, .bounce = placed.bounce,
                                   .shape = placed.shape.value_or(Shape{})});
        s_.structureGroup->insert(object);
        if (isMonster) {
            // The event names the struck monster, so the listener need not capture it. Capturing
            // the shared pointer would make the object keep itself alive through its own listener.
            object->addPostCollisionListener(
                [this](const PostCollisionEvent& e) { onMonsterPostCollision(*e.self, e.force); });
            s_.monsters.push_back(object);
        }
    }
    orderLayers();
}

// Puts the structure group into the world above the trail and the glow, then raises the ground,
// projectile and poofs over it in list order. From back to front: scenery, ring, arrow, trail,
// glow, structures, ground, projectile, poofs.
void LevelScene::orderLayers() {
    s_.worldGroup->insert(s_.structureGroup);
    for (const DisplayObjectPtr& object : std::initializer_list<DisplayObjectPtr>{
             s_.ground1, s_.ground2, s_.projectile.sprite, s_.projectilePoof, s_.monsterPoof})
        object->toFront();
    s_.hudGroup->toFront();
}

void LevelScene::buildHud() {
    Group* hud = s_.hudGroup.get();
    // Black bars from -160 to 0 and from 320 to 480 hide whatever reaches past the 320-unit play
    // area on a taller display.
    for (double top : {-160.0, 320.0}) display::newRect(0, top, 480, 160, hud)->setFillColor(0, 0, 0);

    for (std::size_t i = 0; i < s_.shotIcons.size(); ++i) {
        s_.shotIcons[i] = display::newImageRect("lifeicon.png", 22, 22, hud);
        s_.shotIcons[i]->setCenter(20 + 25.0 * static_cast<double>(i), 18);
    }

    s_.scoreText = display::newText("0", 0, 0, def_.hudFont, 52, hud);
    s_.scoreText->setTextColor(255, 255, 255);
    s_.scoreText->outlineColor = kHudInk;
    s_.scoreText->outlineWidth = kHudOutlineWidth;
    s_.scoreText->xScale = s_.scoreText->yScale = 0.5;
    placeScoreText(20);

    s_.tapPrompt = display::newText("ТИЦНИ ЩОБ ПРОДОВЖИТИ", 0, 0, "Helvetica", 36, hud);
    s_.tapPrompt->setTextColor(249, 203, 64);
    s_.tapPrompt->outlineColor = kHudInk;
    s_.tapPrompt->outlineWidth = kHudOutlineWidth;
    s_.tapPrompt->xScale = s_.tapPrompt->yScale = 0.5;
    s_.tapPrompt->setCenter(display::contentWidth() / 2, 18);
    s_.tapPrompt->isVisible = false;

    s_.pauseButton = makeButton("PauseButton", "pausebtn.png", "pausebtn-over.png", 44, 44, &LevelScene::onPauseButton);
    s_.pauseButton->setCenter(display::contentWidth() - 38, 288);
    s_.pauseMenuButton = makeButton("PauseMenuButton", "pausemenubtn.png", "pausemenubtn-over.png", 44, 44,
                                    &LevelScene::onPauseMenuButton);
    s_.pauseMenuButton->setCenter(38, 288);
    // Hiding alone is not enough: the release handlers test isActive, so the two properties change
    // together, as they do for the menu button in pauseGame() and resumeGame().
    for (auto* button : {&s_.pauseButton, &s_.pauseMenuButton}) {
        (*button)->isVisible = false;
        (*button)->isActive = false;
        hud->insert(*button);
    }
}

// Text that was read comes back unparsed. A missing file is created holding "0", and "0" is
// returned even if that write fails. A damaged file gives nullopt and is left as it is on disk.
std::optional<std::string> LevelScene::loadTextFile(const std::string& name) {
    FileRead file = documents().load(name, kBestScoreReadLimit);
    switch (file.outcome) {
    case FileRead::Outcome::read: return std::move(file.content);
    case FileRead::Outcome::missing: break;
    case FileRead::Outcome::damaged:
        // Not a file we can read (a directory, a pipe, too large): nothing to count, and
        // nothing to write over until a save keeps it aside.
        return std::nullopt;
    }
    documents().write(name, "0");  // a file that cannot be created is not reported
    return "0";
}

void LevelScene::saveTextFile(const std::string& name, const std::string& text) {
    // The best-score file is the only one the scene saves. What a damaged one held is kept
    // beside it first; replaced atomically; a failure is not reported.
    documents().replace(name, text, bestScoreDamaged_);
}

// Playback stops before the sounds are freed, so none is disposed of while it plays. Zeroed ids
// make a second call skip them, as it does a slot that was never loaded.
void LevelScene::disposeSounds() {
    audio().stopAll();
    for (SoundId& sound : sounds_) {
        if (sound) audio().dispose(sound);
        sound = 0;
    }
}

// Clearing alive_ comes first, so a quit alert still open does nothing when answered later.
// Listeners go before the HUD group, because onSystemEvent() reads the pause button.
void LevelScene::clean() {
    *alive_ = nullptr;
    physics().stop();
    for (ListenerId* id : {&touchListener_, &frameListener_, &systemListener_}) {
        runtime().removeListener(*id);
        *id = 0;
    }
    // The world group is not removed here, as create() handed it to the caller. The trail and
    // structure groups inside it are removed explicitly.
    display::remove(s_.hudGroup);
    display::remove(s_.trailGroup);
    display::remove(s_.structureGroup);
    // Stops what after() and animate() started: callbacks such as the first round's hold a bare
    // this and must not fire once the scene is destroyed.
    held_.cancelAll();
    disposeSounds();
}

void LevelScene::play(Sound sound) { audio().play(sounds_[sound]); }

// Binds a member function, chosen by pointer, as the button's callback. The callback holds a bare
// this, so the button must not deliver events after the scene is gone.
ButtonPtr LevelScene::makeButton(const std::string& id, const std::string& image, const std::string& overImage,
                                 double width, double height, void (LevelScene::*handler)(const ButtonEvent&)) {
    return newButton({.defaultImage = image, .defaultWidth = width, .defaultHeight = height, .overImage = overImage,
                      .overWidth = width, .overHeight = height, .id = id,
                      .onEvent = [this, handler](const ButtonEvent& e) { (this->*handler)(e); }});
}

// Start the scene's timers here rather than through timers() directly: only a handle given to
// held_ is cancelled by clean(). animate() keeps the same rule for transitions.
TimerHandle LevelScene::after(double ms, std::function<void()> fn, int iterations) {
    return held_.hold(timers().performWithDelay(ms, std::move(fn), iterations));
}

TransitionHandle LevelScene::animate(const DisplayObjectPtr& object, Tween tween) {
    return held_.hold(transitions().to(object, std::move(tween)));
}

// Objects are tested for null because a snapshot may be taken before create(), and for removal
// because the scene keeps pointers to some objects already taken off the display.
nlohmann::json LevelScene::state() const {
    using nlohmann::json;
    const auto& p = s_.projectile;
    json projectile = json::object();
    if (p.sprite) {
        projectile = {{"x", p->x},
                      {"y", p->y},
                      {"rotation", p->rotation},
                      {"visible", p->isVisible},
                      {"frame", p->currentFrame()},
                      {"isReady", p.isReady},
                      {"inAir", p.inAir},
                      {"isHit", p.isHit},
                      {"bodyType", p->body() ? bodyTypeName(p->body()->type()) : "none"}};
    }
    json monsters = json::array();
    // s_.monsters keeps broken monsters as removed objects: with three placed and one broken, two
    // positions are listed.
    for (const auto& monster : s_.monsters)
        if (!monster->isRemoved()) monsters.push_back({{"x", monster->x}, {"y", monster->y}});
    auto shown = [](const auto& object) { return object && !object->isRemoved() && object->isVisible; };
    auto buttonState = [&](const ButtonPtr& button) -> json {
        if (!button || button->isRemoved()) return nullptr;
        return {{"shown", button->isVisible}, {"active", button->isActive}};
    };
    json shotIcons = json::array();
    for (const auto& icon : s_.shotIcons)
        if (icon) shotIcons.push_back(icon->alpha);
    json perLevelBest = nullptr;
    // get may be an empty function, which would throw if called. The inner test asks whether a
    // value is present, so a best score of 0 is reported as 0, not null.
    if (perLevelBest_.get)
        if (auto value = perLevelBest_.get()) perLevelBest = *value;
    json perLevelBestScores = json::object();
    for (int n = 1; n <= kLevelCount; ++n)
        if (auto value = perLevelBestScore(n)) perLevelBestScores["score" + std::to_string(n)] = *value;

    // gameActive is also false before the first round, so "paused" is taken from the shade that
    // pauseGame() makes and resumeGame() removes.
    return {{"levelName", def_.levelName},
            {"score", s_.score},
            {"shotsLeft", s_.shotsLeft},
            {"monstersLeft", s_.monstersLeft},
            {"bestScore", s_.bestScore},
            {"gameActive", s_.gameActive},
            {"awaitingTap", s_.awaitingTap},
            {"screenSide", s_.screenSide},
            {"panAllowed", s_.panAllowed},
            {"camera", s_.worldGroup ? s_.worldGroup->x : 0.0},
            {"projectile", projectile},
            {"aimRing", {{"visible", shown(s_.aimRing)}, {"scale", s_.aimRing ? s_.aimRing->xScale : 0.0}}},
            {"trailDots", s_.trailGroup ? s_.trailGroup->numChildren() : 0},
            {"monsters", monsters},
            {"shotIcons", shotIcons},
            {"scoreText", s_.scoreText && !s_.scoreText->isRemoved() ? json(s_.scoreText->text()) : json(nullptr)},
            {"tapPrompt", shown(s_.tapPrompt)},
            {"physicsRunning", physics().isRunning()},
            {"result", s_.result ? json(*s_.result) : json(nullptr)},
            {"paused", static_cast<bool>(s_.pauseShade)},
            {"pauseButton", buttonState(s_.pauseButton)},
            {"pauseMenuButton", buttonState(s_.pauseMenuButton)},
            {"menuButton", buttonState(s_.menuButton)},
            {"restartButton", buttonState(s_.restartButton)},
            {"nextButton", buttonState(s_.nextButton)},
            {"facebookButton", buttonState(s_.facebookButton)},
            {"bestScoreText", s_.bestScoreText ? json(s_.bestScoreText->text()) : json(nullptr)},
            {"lowScoreNotice", static_cast<bool>(s_.lowScoreNotice)},
            {"perLevelBestScore", perLevelBest},
            {"perLevelBestScores", perLevelBestScores}};
}

}  // namespace osk::level
