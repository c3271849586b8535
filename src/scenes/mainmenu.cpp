/*
 * Builds the menu's picture and buttons, starts its music and animations, and runs the info panel;
 * the level-select methods work on the same members. create loads the sounds, then builds
 * everything into one group, and from there control comes from button events and timed callbacks.
 * The two open flags and the Play button's isActive keep the overlays from being open together, so
 * both can use the one shadeRect_. clean cancels the running transitions and releases the audio.
 */
#include "scenes/mainmenu.h"

#include "platform/engine.h"
#include "scenes/unlockrule.h"

namespace osk::frontend {

namespace {
constexpr double kOverlayAlpha = 0.85;
constexpr double kOverlayFadeMs = 100;
constexpr double kBobMs = 300;
constexpr double kBobLowY = 200, kBobHighY = 190;
constexpr const char* kDisclaimer = "усі співпадіння з реальними людьми та подіями взагалі випадкові ";
}  // namespace

void MainMenu::showAfter(const std::shared_ptr<DisplayObject>& object, double ms) {
    // Guarded by the object itself: the timer ends silently once the object is removed.
    std::weak_ptr<DisplayObject> weak = object;
    // The callback holds only a weak reference, so it does not itself keep a removed object alive.
    timers().performWithDelay(
        ms,
        [weak] {
            if (auto shown = weak.lock()) shown->isVisible = true;
        },
        1, object);
}

void MainMenu::fadeIn(const std::shared_ptr<DisplayObject>& object) {
    // Starts from fully transparent whatever alpha the object had, then reaches 0.85 in 100 ms.
    object->alpha = 0;
    transitions().to(object, {.alpha = kOverlayAlpha, .time = kOverlayFadeMs});
}

// Puts the button into menuGroup_, so create must have made the group first. The pressed image has
// its own size: a level button is 42 wide at rest and 84 when pressed.
std::shared_ptr<Button> MainMenu::makeButton(const std::string& image, double width, double height,
                                             const std::string& overImage, double overWidth, double overHeight,
                                             const std::string& id, std::function<void(const ButtonEvent&)> handler) {
    return newButton({.defaultImage = image, .defaultWidth = width, .defaultHeight = height, .overImage = overImage,
                      .overWidth = overWidth, .overHeight = overHeight, .id = id, .onEvent = std::move(handler)},
                     menuGroup_.get());
}

// Returned while its fade is still running; the caller keeps it in shadeRect_ for the close
// handler to remove.
std::shared_ptr<Rect> MainMenu::makeShade() {
    auto shade = display::newRect(0, 0, display::contentWidth(), 320, menuGroup_.get());
    shade->setFillColor(0, 0, 0);
    fadeIn(shade);
    return shade;
}

GroupPtr MainMenu::create() {
    // The group and both sounds must exist before buildMenu, which fills the one and starts the
    // theme at once.
    menuGroup_ = display::newGroup();
    tapSound_ = audio().loadSound("tapsound.wav");
    themeMusic_ = audio().loadStream("theme.wav");
    buildMenu();
    return menuGroup_;
}

void MainMenu::buildMenu() {
    audio().play(themeMusic_);

    auto background = display::newImageRect("mainmenu.png", 580, 320, menuGroup_.get());
    background->setCenter(display::contentWidth() / 2, 160);

    ghost_ = display::newImageRect("ghost1-waiting.png", 26, 26, menuGroup_.get());
    ghost_->setCenter(150, 193);
    bobGhost(kBobLowY);

    KeyValueStore scoreStore(documents(), kScoreStoreName);
    syncedScores_ = syncScores(scoreStore);

    playButton_ = makeButton("playbtn.png", 146, 116, "playbtn-over.png", 146, 116, "PlayButton",
                             [this](const ButtonEvent& event) { onPlayButton(event); });
    playButton_->setReferencePoint(ReferencePoint::BottomCenter);
    playButton_->x = 365;
    // With the reference point at the bottom, the 116-high button spans y 324 to 440, just below
    // the background's lower edge at 320. The transition at the end of buildMenu brings it up to
    // 209 to 325.
    playButton_->y = 440;

    infoButton_ = makeButton("infobtn.png", 50, 50, "infobtn-over.png", 50, 50, "InfoButton",
                             [this](const ButtonEvent& event) { onInfoButton(event); });
    infoButton_->setReferencePoint(ReferencePoint::BottomCenter);
    infoButton_->x = display::contentWidth() / 8 - 10;
    infoButton_->y = 230;

    playMoveIn_ = transitions().to(playButton_, {.x = 378, .y = 325, .time = 300});
}

// One step of the endless bob; the handle always names the step under way.
void MainMenu::bobGhost(double toY) {
    // Exact comparison of doubles works because toY is always one of the two constants. From its
    // start at 193 the ghost goes to 200, then 190, then 200 again.
    const double nextY = toY == kBobLowY ? kBobHighY : kBobLowY;
    ghostBob_ = transitions().to(ghost_, {.y = toY, .time = kBobMs, .onComplete = [this, nextY] { bobGhost(nextY); }});
}

void MainMenu::onPlayButton(const ButtonEvent& event) {
    if (event.phase == "release" && !levelSelectOpen_ && playButton_->isActive) openLevelSelect();
}

void MainMenu::onInfoButton(const ButtonEvent& event) {
    if (levelSelectOpen_) return;
    if (event.phase == "release" && !infoPanelOpen_) openInfoPanel();
}

void MainMenu::openInfoPanel() {
    infoPanelOpen_ = true;
    // Blocks onPlayButton while the panel is open; closeInfoPanel turns the button on again.
    playButton_->isActive = false;
    shadeRect_ = makeShade();

    infoPanel_.disclaimer = display::newText(kDisclaimer, 0, 0, "Helvetica", 8, menuGroup_.get());
    infoPanel_.disclaimer->setReferencePoint(ReferencePoint::Center);
    infoPanel_.disclaimer->x = 250;
    infoPanel_.disclaimer->y = 300;
    fadeIn(infoPanel_.disclaimer);

    infoPanel_.image = display::newImageRect("info.png", 242, 120, menuGroup_.get());
    infoPanel_.image->setCenter(250, 125);
    fadeIn(infoPanel_.image);

    infoPanel_.closeButton = makeButton("closebtn.png", 44, 44, "closebtn-over.png", 44, 44, "CloseButton",
                                        [this](const ButtonEvent& event) { closeInfoPanel(event); });
    infoPanel_.closeButton->setCenter(30, 260);
    infoPanel_.closeButton->isVisible = false;
    showAfter(infoPanel_.closeButton, kCloseShowMs);
}

void MainMenu::closeInfoPanel(const ButtonEvent& event) {
    if (event.phase != "release") return;
    audio().play(tapSound_);
    display::remove(shadeRect_);
    display::remove(infoPanel_.image);
    display::remove(infoPanel_.disclaimer);
    display::remove(infoPanel_.closeButton);
    infoPanelOpen_ = false;
    infoButton_->isActive = true;
    playButton_->isActive = true;
}

void MainMenu::clean() {
    // The bob's completion callback uses this and starts the next step, so it has to be cancelled
    // before the menu goes away.
    safeCancelTransition(ghostBob_);
    safeCancelTransition(playMoveIn_);
    // Playback stops before the sounds are disposed of, and the ids then go back to 0, their value
    // before create.
    audio().stopAll();
    audio().dispose(tapSound_);
    audio().dispose(themeMusic_);
    tapSound_ = themeMusic_ = 0;
}

// A level without a score is reported as null, which keeps it distinct from a score of 0. The
// overlay keys appear only while an overlay is open.
nlohmann::json MainMenu::state() const {
    // The null test comes first because the lock-icon slot of level 1 is never filled; it reports
    // false.
    auto shown = [](const auto& object) { return object && !object->isRemoved() && object->isVisible; };
    nlohmann::json scores = nlohmann::json::array();
    nlohmann::json locked = nlohmann::json::array();
    for (int n = 1; n <= level::kLevelCount; ++n) {
        const auto& score = syncedScores_[n - 1];
        scores.push_back(score ? nlohmann::json(*score) : nlohmann::json(nullptr));
        locked.push_back(!isLevelUnlocked(n, syncedScores_));
    }
    nlohmann::json state = {
        {"levelSelectOpen", levelSelectOpen_},
        {"infoPanelOpen", infoPanelOpen_},
        {"syncedScores", scores},
        {"locked", locked},
        {"playActive", playButton_ && playButton_->isActive},
        {"ghostY", ghost_ ? ghost_->y : 0.0},
    };
    if (levelSelectOpen_) {
        nlohmann::json buttons = nlohmann::json::array();
        nlohmann::json lockIcons = nlohmann::json::array();
        for (int n = 1; n <= level::kLevelCount; ++n) {
            buttons.push_back(shown(levelSelect_.buttons[n - 1]));
            lockIcons.push_back(shown(levelSelect_.lockIcons[n - 1]));
        }
        state["messageLine"] = levelSelect_.messageLine ? levelSelect_.messageLine->text() : "";
        state["levelButtonsShown"] = buttons;
        state["lockIconsShown"] = lockIcons;
        state["closeShown"] = shown(levelSelect_.closeButton);
    }
    // Reuses the level select's key without a clash, since the two overlays are not open together.
    if (infoPanelOpen_) state["closeShown"] = shown(infoPanel_.closeButton);
    return state;
}

}  // namespace osk::frontend
