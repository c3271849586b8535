/*
 * Sizes the engine for a screen, registers the scenes and opens the first one. The sizes come from
 * contentAreaFor(), at start-up for the pixel size passed in and later for the display's current
 * one. registerScenes() has to run before start(), which goes to its first scene by registered
 * name.
 */
#include "app/game.h"

#include <memory>
#include <string>

#include "level/bestscores.h"
#include "levels/levels.h"
#include "levels/levelscenes.h"
#include "platform/engine.h"
#include "scenes/loadingscreen.h"
#include "scenes/mainmenu.h"
#include "social/level1variant.h"

namespace osk::app {

namespace {
// Weak, so this handle does not keep the group alive: rootGroup() gives null before start() and
// once the group is gone.
std::weak_ptr<Group> root;

// The game's own scenes lay themselves out against the area of the screen as it is now.
SceneFactory withContentArea(SceneFactory factory) {
    return [factory = std::move(factory)] {
        applyContentArea();
        return factory();
    };
}
}  // namespace

EngineOptions engineOptionsFor(bool headless, int pixelWidth, int pixelHeight) {
    // A 1136 by 640 screen has the ratio 1.775, so its area is 568 by 320; 1024 by 768 gives 480
    // by 360.
    const ContentArea area = contentAreaFor(pixelWidth, pixelHeight);
    EngineOptions options;
    options.headless = headless;
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    options.contentWidth = area.width;
    options.contentHeight = area.height;
    return options;
}

void applyContentArea() {
    const ContentArea area = contentAreaFor(display::pixelWidth(), display::pixelHeight());
    display::setContentSize(area.width, area.height);
}

void registerScenes() {
    SceneManager& manager = scenes();
    manager.registerScene("loadmainmenu", withContentArea([] {
                              return std::make_unique<frontend::LoadingScreen>("mainmenu");
                          }));
    for (int n = 1; n <= level::kLevelCount; ++n) {
        const std::string target = "level" + std::to_string(n);
        // The name is captured by value because the factory runs after this loop turn has ended.
        // For n = 1, "loadlevel1" makes a loading screen for "level1".
        manager.registerScene("load" + target, withContentArea([target] {
                                  return std::make_unique<frontend::LoadingScreen>(target);
                              }));
    }
    manager.registerScene("mainmenu", withContentArea([] { return std::make_unique<frontend::MainMenu>(); }));
    levels::registerLevelScenes(manager, withContentArea);
    social::registerLevel1Variant(manager, levels::definition(1), withContentArea);
}

void start() {
    display::setStatusBarHidden(true);
    GroupPtr group = display::newGroup();
    display::stage()->insertAt(0, group);
    group->insert(scenes().view());
    root = group;
    scenes().gotoScene("loadmainmenu");
}

GroupPtr rootGroup() { return root.lock(); }

}  // namespace osk::app
