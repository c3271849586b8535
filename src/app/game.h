// The game on top of the engine: its content area, its scenes and its start-up.
// The window and the headless runner both start the game through these.
#pragma once

namespace osk::app {

struct ContentArea {
    double width = 480;   // landscape content units
    double height = 320;
};

// The content area for a screen of the given pixel size (either orientation).
ContentArea contentAreaFor(int pixelWidth, int pixelHeight);

// Registers every scene of the game with the engine's scene manager.
void registerScenes();

// The start-up sequence: status bar, nil-safe wrappers, the scene manager's view,
// then the first scene.
void start();

}  // namespace osk::app
