/*
 * Shows an image and starts a timer that changes the scene; clean cancels the timer and removes
 * the image.
 */
#include "scenes/loadingscreen.h"

#include "platform/engine.h"

namespace osk::frontend {

GroupPtr LoadingScreen::create() {
    GroupPtr group = display::newGroup();
    loadingImage_ = display::newImageRect("loading.png", 580, 320);
    loadingImage_->x = display::contentWidth() / 2;
    loadingImage_->y = 160;
    // The callback holds its own copy of the target name, so it needs nothing from this object
    // when it fires.
    switchTimer_ = timers().performWithDelay(kShowMs, [target = targetScene_] { scenes().gotoScene(target); });
    return group;
}

void LoadingScreen::clean() {
    safeCancelTimer(switchTimer_);
    display::remove(loadingImage_);
}

nlohmann::json LoadingScreen::state() const {
    return {{"targetScene", targetScene_},
            {"switchPending", switchTimer_.isPending()},
            {"loadingImageShown", loadingImage_ != nullptr}};
}

}  // namespace osk::frontend
