// The main menu's level-select overlay: the 4 x 4 grid of level buttons, their lock
// icons, the message line for locked levels and the Close button.
#include <string>

#include "platform/engine.h"
#include "scenes/mainmenu.h"
#include "scenes/unlockrule.h"

namespace osk::frontend {

namespace {
// Applies to the buttons of levels 1 and 2 only; the rest of the grid is visible at once.
constexpr double kEarlyButtonShowMs = 200;

std::string levelButtonId(int level) {
    // The last row's last two ids begin in lower case; other code finds them by these names.
    return (level >= 15 ? "level" : "Level") + std::to_string(level) + "Button";
}
}  // namespace

void MainMenu::openLevelSelect() {
    audio().play(tapSound_);
    // onPlayButton and onInfoButton both test this flag, so neither can open another overlay over
    // this one.
    levelSelectOpen_ = true;
    shadeRect_ = makeShade();

    levelSelect_.messageLine = display::newText("", 0, 0, "Helvetica", 14, menuGroup_.get());
    levelSelect_.messageLine->setReferencePoint(ReferencePoint::Center);
    levelSelect_.messageLine->x = 230;
    levelSelect_.messageLine->y = 18;

    for (int n = 1; n <= level::kLevelCount; ++n) {
        const std::string number = std::to_string(n);
        auto button = makeButton("level" + number + "btn.png", 42, 42, "level" + number + "btn-over.png", 84, 84,
                                 levelButtonId(n), [this, n](const ButtonEvent& event) { onLevelButton(n, event); });
        // Level 7 gives column 2 and row 1: its button is centred 168 to the right of a quarter of
        // the content width, at y 154.
        const int column = (n - 1) % 4, row = (n - 1) / 4;
        button->setCenter(display::contentWidth() / 4 + 84 * column, 100 + 54 * row);
        if (n <= 2) {
            button->isVisible = false;
            showAfter(button, kEarlyButtonShowMs);
        }
        levelSelect_.buttons[n - 1] = button;

        if (n >= 2) {
            auto lockIcon = display::newImageRect("zamok.png", 44, 44, menuGroup_.get());
            lockIcon->setCenter(button->center().x, button->center().y);
            // Decided at opening, by the same rule that onLevelButton applies to a tap.
            lockIcon->isVisible = !isLevelUnlocked(n, syncedScores_);
            levelSelect_.lockIcons[n - 1] = lockIcon;
        }
    }

    levelSelect_.closeButton = makeButton("closebtn.png", 44, 44, "closebtn-over.png", 44, 44, "CloseButton",
                                          [this](const ButtonEvent& event) { closeLevelSelect(event); });
    levelSelect_.closeButton->setCenter(30, 260);
    levelSelect_.closeButton->isVisible = false;
    showAfter(levelSelect_.closeButton, kCloseShowMs);
}

// Level 1 skips the lock test. For the others, a locked level answers an event of any phase with
// its message, while entering takes a release on a button that is still active.
void MainMenu::onLevelButton(int level, const ButtonEvent& event) {
    Button& button = *levelSelect_.buttons[level - 1];
    if (level == 1) {
        if (event.phase == "release" && button.isActive) enterLevel(button, level);
        return;
    }
    // A level-1 score of 0 from the store gives way to a level-1 end of this run.
    if (level == 2 && syncedScores_[0] == 0) syncedScores_[0] = level::perLevelBestScore(1);

    // Tested after the level-2 refresh above, so a level-1 score made in this run can count
    // without the menu being built again.
    if (!isLevelUnlocked(level, syncedScores_)) {
        levelSelect_.messageLine->setText(lockMessage(level, syncedScores_));
        return;
    }
    if (event.phase == "release" && button.isActive) enterLevel(button, level);
}

// Clearing isActive makes a further release on this button fail the test in onLevelButton, so the
// scene is not requested twice. Level 7 leads to "loadlevel7".
void MainMenu::enterLevel(Button& button, int level) {
    audio().play(tapSound_);
    button.isActive = false;
    scenes().gotoScene("loadlevel" + std::to_string(level));
}

// The removed objects stay referenced in levelSelect_ until the next opening overwrites them;
// state() looks at them only while levelSelectOpen_ is set.
void MainMenu::closeLevelSelect(const ButtonEvent& event) {
    if (event.phase != "release") return;
    audio().play(tapSound_);
    for (auto& button : levelSelect_.buttons) display::remove(button);
    display::remove(shadeRect_);
    display::remove(levelSelect_.closeButton);
    display::remove(levelSelect_.messageLine);
    for (auto& lockIcon : levelSelect_.lockIcons) display::remove(lockIcon);
    levelSelectOpen_ = false;
    playButton_->isActive = true;
}

}  // namespace osk::frontend
