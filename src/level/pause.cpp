// Pausing while the projectile waits at the launch point, the quit alert, and the
// application's suspension and exit.
#include "level/levelscene.h"
#include "platform/engine.h"

namespace osk::level {

namespace {
constexpr double kShadeAlpha = 0.5;
constexpr double kResumeBobMs = 375;  // whatever the level's own bob times
}  // namespace

void LevelScene::onPauseButton(const ButtonEvent& event) {
    if (event.phase != "release" || !s_.pauseButton->isActive) return;
    play(tapSound);
    if (s_.gameActive)
        pauseGame();
    else
        resumeGame();
}

void LevelScene::pauseGame() {
    s_.gameActive = false;
    physics().pause();
    s_.pauseShade = display::newRect(0, 0, display::contentWidth(), 320, s_.hudGroup.get());
    s_.pauseShade->setFillColor(0, 0, 0);
    s_.pauseShade->alpha = kShadeAlpha;
    s_.pauseMenuButton->isVisible = true;
    s_.pauseMenuButton->isActive = true;
    s_.pauseMenuButton->toFront();
    s_.pauseButton->toFront();
    safeCancelTransition(s_.bobTransition);  // the projectile stays where the bob had it
}

void LevelScene::resumeGame() {
    display::remove(s_.pauseShade);
    s_.pauseMenuButton->isVisible = false;
    s_.pauseMenuButton->isActive = false;
    s_.gameActive = true;
    physics().start();
    startBob({kResumeBobMs, kResumeBobMs, kResumeBobMs});
}

void LevelScene::onPauseMenuButton(const ButtonEvent& event) {
    if (event.phase != "release" || !s_.pauseMenuButton->isActive) return;
    play(tapSound);
    std::weak_ptr<LevelScene*> scene = alive_;
    engine().alerts().show("Ти впевнений?", def_.pauseAlertMessage, {"Так", "Скасувати"},
                           [scene](const AlertAnswer& answer) {
                               if (auto self = scene.lock(); self && *self) (*self)->onQuitAlert(answer);
                           });
}

void LevelScene::onQuitAlert(const AlertAnswer& answer) {
    // "Скасувати" and anything else leave the game paused.
    if (answer.clicked && answer.index == 1) scenes().gotoScene("loadmainmenu");
}

void LevelScene::onSystemEvent(const SystemEvent& event) {
    if (event.type == "applicationSuspend") {
        // Only while the projectile waits at the launch point; a second pause cannot come.
        if (s_.gameActive && s_.pauseButton->isVisible) pauseGame();
    } else if (event.type == "applicationExit") {
        if (runtime().isDevice()) runtime().exitApplication();
    }
}

}  // namespace osk::level
