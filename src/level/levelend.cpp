// The level's end: play stops for good, the advertisement draw, the win bonus, the
// result overlay and its buttons, the best score, and the share action.
#include <climits>

#include "level/formatthousands.h"
#include "level/levelscene.h"
#include "platform/engine.h"

namespace osk::level {

namespace {

constexpr long long kWinBonusPerShot = 20000;
constexpr double kOverlayHeight = 320;
constexpr double kShadeAlpha = 0.65, kShadeFadeMs = 200, kOverlayFadeMs = 500;
constexpr double kButtonY = 186, kButtonSpacing = 72;
constexpr double kMenuXAfterWin = 227, kMenuXAfterLoss = 266;
constexpr double kShareButtonY = 220, kShareButtonSlideToY = 255;
constexpr double kScoreLineY = 30, kScoreLineRevealMs = 1000;
constexpr Color kInfoTextColour{228, 228, 228, 255};

// A setting that is absent becomes empty text, so the calls that use it still go ahead.
std::string settingOrEmpty(const std::string& name) { return settings().get(name).value_or(""); }

}  // namespace

// Only "yes" is a win; any other text counts as a loss. The result is stored before anything else
// happens, so a second call returns at once and cannot add the bonus, draw an advertisement or
// build the overlay again.
void LevelScene::endLevel(const std::string& result) {
    if (s_.result) return;  // a level ends once
    s_.result = result;
    const bool won = result == "yes";

    play(won ? youWinSound : youLoseSound);
    s_.gameActive = false;
    physics().pause();
    s_.pauseButton->isVisible = false;
    s_.pauseButton->isActive = false;
    safeCancelTimer(s_.blinkTimer);
    s_.tapPrompt->isVisible = false;

    // Play stays stopped: no shot step, no round set-up, no launch, no trail goes on.
    safeCancelTimer(s_.shotEndTimer);
    safeCancelTimer(s_.vanishTimer);
    safeCancelTransition(s_.roundPan);
    safeCancelTransition(s_.slideIn);
    safeCancelTransition(s_.ringShrink);
    safeCancelTimer(s_.trailTimer);
    // A release whose launch is stopped leaves no aim showing under the overlay.
    s_.aimRing->isVisible = false;
    s_.aimArrow->isVisible = false;

    advertisementStep();
    // Two shots left add 40,000. The bonus has to go in before the comparison with the best score
    // below, or it would not count towards the record.
    if (won) setScore(s_.score + s_.shotsLeft * kWinBonusPerShot);
    makeResultOverlay(won);
    fadeInResultOverlay(won);
    showEndScoreLine(won);

    // Only a strictly higher score is written to the file; an equal one leaves it alone.
    if (s_.score > s_.bestScore) {
        s_.bestScore = s_.score;
        saveTextFile(def_.levelName + ".data", std::to_string(s_.bestScore));
    }
    // Hands over the best score, not this round's, at every end, even after a loss. The setter
    // takes an int, so a larger value is cut to INT_MAX instead of overflowing in the cast.
    if (perLevelBest_.set) perLevelBest_.set(static_cast<int>(std::min<long long>(s_.bestScore, INT_MAX)));
    showBestScore();
}

void LevelScene::advertisementStep() {
    // Leaves before the roll, so a level without advertisements takes no number from the random
    // sequence.
    if (def_.adChance <= 0) return;
    engine().ads().init("android", settingOrEmpty("adAppId"));
    // A roll of 1 shows the advertisement, so a larger adChance makes it rarer. The roll is
    // printed either way.
    const int adRoll = runtime().random(1, def_.adChance);
    if (adRoll == 1) engine().ads().showFullScreen();
    print(std::to_string(adRoll));
}

void LevelScene::makeResultOverlay(bool won) {
    const double width = display::contentWidth();
    s_.resultShade = display::newRect(0, 0, width, kOverlayHeight);
    s_.resultShade->setFillColor(0, 0, 0);
    s_.resultShade->alpha = 0;

    s_.resultImage = display::newImageRect(won ? "youwin.png" : "youlose.png", 390, 154);
    s_.resultImage->setCenter(240, 165);

    // After a win the three buttons stand at 227, 299 and 371; after a loss the visible two stand
    // at 266 and 338. Both sets are centred close to 300.
    const double menuX = won ? kMenuXAfterWin : kMenuXAfterLoss;
    s_.menuButton = makeButton("MenuButton", "menubtn.png", "menubtn-over.png", 60, 60, &LevelScene::onMenuButton);
    s_.menuButton->setCenter(menuX, kButtonY);
    s_.restartButton =
        makeButton("RestartButton", "restartbtn.png", "restartbtn-over.png", 60, 60, &LevelScene::onRestartButton);
    s_.restartButton->setCenter(menuX + kButtonSpacing, kButtonY);
    s_.nextButton =
        makeButton("NextButton", "nextlevelbtn.png", "nextlevelbtn-over.png", 60, 60, &LevelScene::onNextButton);
    s_.nextButton->setCenter(menuX + 2 * kButtonSpacing, kButtonY);
    // The button is made after a loss too, but stays hidden, and the fade-in skips it.
    s_.nextButton->isVisible = won;

    // The share client is made at every end, won or lost.
    if (def_.shareChannel == ShareChannel::microblog && microblogShare_) s_.microblogShareAction = microblogShare_();

    s_.facebookButton = makeButton("FacebookButton", "facebookbtn.png", "facebookbtn-over.png", 302, 40,
                                   &LevelScene::onFacebookButton);
    s_.facebookButton->setCenter(240, kShareButtonY);
    s_.facebookButton->isVisible = won;
    s_.facebookButton->isActive = won;

    // The order of insertion is the drawing order: the shade lies at the back, and the share
    // button goes in before the result image so that it can come out from behind it. All but the
    // shade, which is already transparent, get alpha 0 here for the fade-in.
    for (const DisplayObjectPtr& object : std::initializer_list<DisplayObjectPtr>{
             s_.resultShade, s_.facebookButton, s_.resultImage, s_.menuButton, s_.restartButton, s_.nextButton}) {
        if (object != s_.resultShade) object->alpha = 0;
        s_.hudGroup->insert(object);
    }
}

// Needs the objects from makeResultOverlay at their starting places: the share button's slide is
// relative, so it ends at 255 only because it starts at 220.
void LevelScene::fadeInResultOverlay(bool won) {
    animate(s_.resultShade, {.alpha = kShadeAlpha, .time = kShadeFadeMs});
    for (const DisplayObjectPtr& object :
         std::initializer_list<DisplayObjectPtr>{s_.resultImage, s_.menuButton, s_.restartButton})
        animate(object, {.alpha = 1, .time = kOverlayFadeMs});
    if (!won) return;
    animate(s_.nextButton, {.alpha = 1, .time = kOverlayFadeMs});
    // Slides down from under the result image.
    animate(s_.facebookButton, {.y = s_.facebookButton->y + (kShareButtonSlideToY - kShareButtonY), .alpha = 1,
                                .time = kOverlayFadeMs, .easing = easing::inOutExpo});
}

// After a loss the score text is removed altogether. After a win the same text object is reused
// with a label in front, which is why the final score must be set before this call.
void LevelScene::showEndScoreLine(bool won) {
    if (!won) {
        display::remove(s_.scoreText);
        return;
    }
    s_.scoreText->isVisible = false;
    s_.scoreText->setText("Очки: " + s_.scoreText->text());
    placeScoreText(kScoreLineY);
    // The overlay was made after this text and would otherwise cover it.
    s_.scoreText->toFront();
    // The line appears after 1000 ms, when the 500 ms fade of the overlay is over.
    after(kScoreLineRevealMs, [this] { s_.scoreText->isVisible = true; });
}

void LevelScene::showBestScore() {
    auto makeInfoText = [this](const std::string& text, const std::string& font) {
        auto info = display::newText(text, 0, 0, font, 32, s_.hudGroup.get());
        info->setTextColor(kInfoTextColour.r, kInfoTextColour.g, kInfoTextColour.b, kInfoTextColour.a);
        // Made at size 32 and shown at half scale, so it appears as size 16.
        info->xScale = info->yScale = 0.5;
        return info;
    };
    s_.bestScoreText = makeInfoText(def_.bestScoreLabel + formatThousands(s_.bestScore), def_.hudFont);
    // Adding half the width to 15 keeps the left edge at 15 however long the number is: a text 100
    // wide is centred at 65. The notice below keeps its right edge at 370 in the same way.
    s_.bestScoreText->setCenter(15 + s_.bestScoreText->contentWidth() / 2, 304);

    // Compares the best score, already updated by endLevel, so a weak round after a good one
    // brings no notice.
    if (def_.lowScoreThreshold && s_.bestScore < *def_.lowScoreThreshold) {
        s_.lowScoreNotice = makeInfoText(def_.lowScoreMessage, "Helvetica");
        s_.lowScoreNotice->setCenter(370 - s_.lowScoreNotice->contentWidth() / 2, 70);
    }
}

void LevelScene::onMenuButton(const ButtonEvent& event) {
    if (event.phase != "release") return;
    play(tapSound);
    scenes().gotoScene("loadmainmenu");
}

void LevelScene::onRestartButton(const ButtonEvent& event) {
    if (event.phase != "release") return;
    play(tapSound);
    scenes().gotoScene("load" + def_.levelName);
}

void LevelScene::onNextButton(const ButtonEvent& event) {
    if (event.phase != "release") return;
    // The way on depends on the best score of this run of the program, not on the last result. An
    // unset score blocks it, and a score equal to the threshold is enough.
    const auto best = perLevelBest_.get ? perLevelBest_.get() : std::nullopt;
    if (!best || *best < def_.passThreshold) return;  // not even the sound
    play(tapSound);
    scenes().gotoScene("load" + def_.nextLevelName);
}

void LevelScene::onFacebookButton(const ButtonEvent& event) {
    // The button is active only after a win, so a release after a loss ends here, before the
    // sound.
    if (event.phase != "release" || !s_.facebookButton->isActive) return;
    play(tapSound);
    // Uses the plain number from s_.score, win bonus included, without the commas and label of the
    // score line.
    const std::string message = def_.shareMessagePrefix + std::to_string(s_.score) + def_.shareMessageSuffix;
    if (def_.shareChannel == ShareChannel::microblog) {
        // The action exists only if makeResultOverlay was given a maker for it; without one
        // nothing is sent.
        if (s_.microblogShareAction) s_.microblogShareAction(message);
    } else {
        shareToSocialFeed(message);
    }
}

void LevelScene::shareToSocialFeed(const std::string& message) {
    // The client is made with the application id and the one permission; nothing waits
    // for the log-in, and no answer is read.
    const std::string appId = settingOrEmpty("socialAppId");
    const std::vector<std::string> permissions = {"publish_actions"};
    auto& social = engine().social();
    social.login(appId, permissions);
    social.postToFeed(message, settingOrEmpty("storePageLink"));
    social.login(appId, permissions);
    print("");  // the second log-in gives nothing
}

}  // namespace osk::level
