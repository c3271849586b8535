// The game on top of the engine: its content area, its scenes and its start-up.
// The window and the headless runner both start the game through these.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace osk::app {

struct ContentArea {
    double width = 480;   // landscape content units
    double height = 320;
};

// The content area for a screen of the given pixel size (either orientation).
ContentArea contentAreaFor(int pixelWidth, int pixelHeight);

// Engine options for a screen of the given pixel size, with its content area.
EngineOptions engineOptionsFor(bool headless, int pixelWidth, int pixelHeight);

// Sets the display's content size from its current pixel size. Every scene applies it
// as it is entered (registerScenes wraps their factories), so a resized window lays
// out the next scene anew while the current one keeps its layout.
void applyContentArea();

// Registers every scene of the game with the engine's scene manager.
void registerScenes();

// The start-up sequence: status bar, the scene manager's view inside rootGroup, then
// the first scene.
void start();

// The first object on the stage; it holds the scene manager's view for the whole run.
std::shared_ptr<Group> rootGroup();

}  // namespace osk::app
