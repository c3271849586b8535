// The game in a desktop window: a resizable SDL window with the content area
// letterboxed into it, the mouse as touch, and the frame loop, which runs the logic at
// a fixed 30 frames per second whatever the display's rate, and draws whenever there is
// something new to show, at most at the display's rate.
#pragma once

#include <memory>
#include <string>

#include "platform/render/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace osk {

class Engine;
class Renderer;
class WindowAlert;

struct WindowOptions {
    std::string title = "Oskamir";
    int width = 960, height = 640;
};

class Window {
public:
    // Null, with the reason on stderr, when no window can be made (no display).
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // Runs the engine until the window is closed or the game ends. `alert` is the dialog
    // drawn over the game and given every touch while open; it may be null.
    void run(Engine& engine, WindowAlert* alert);

    void toggleFullscreen();
    // Whether the window is on screen: it opens hidden and shows once run has drawn the
    // first frame into it.
    bool isShown() const;

private:
    Window(SDL_Window* window, SDL_Renderer* renderer);
    void pixelSizeChanged();
    double displayFrameMs() const;
    Point toContent(int windowX, int windowY) const;

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace osk
