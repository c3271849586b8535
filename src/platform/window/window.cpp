#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/engine.h"
#include "platform/render/renderer.h"
#include "platform/window/alertdialog.h"

namespace osk {

namespace {

// After a stall (a dragged window, a slow disk) the logic catches up this many frames
// at most and then drops the rest, rather than racing through seconds of play.
constexpr int kMaxCatchUpFrames = 4;

double nowMs() {
    static const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerMs;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Hidden until its first frame is drawn: the game is set up between here and then, and
    // a window shown at once stays black all that while.
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::cerr << "oskamir: cannot open a window: " << SDL_GetError() << "\n";
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        std::cerr << "oskamir: no accelerated renderer (" << SDL_GetError() << "), drawing in software\n";
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        std::cerr << "oskamir: cannot draw into the window: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), sdlRenderer_(renderer) {}

Window::~Window() {
    renderer_.reset();
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
}

bool Window::isShown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

double Window::displayFrameMs() const {
    SDL_DisplayMode mode;
    const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
    return 1000.0 / (known ? mode.refresh_rate : 60);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return h;
}

void Window::toggleFullscreen() {
    const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Only the pixel size changes here. The scene on show keeps the content area it was laid
// out for and is letterboxed, whole and centred; the game may pick a new area for the
// next scene from the new pixel size.
void Window::pixelSizeChanged() {
    const int w = pixelWidth(), h = pixelHeight();
    if (w <= 0 || h <= 0) return;
    display::setPixelSize(w, h);
}

Point Window::toContent(int windowX, int windowY) const {
    // Window coordinates are in points, which a high-density drawable has more pixels of.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const double px = windowX * static_cast<double>(pixelWidth()) / std::max(ww, 1);
    const double py = windowY * static_cast<double>(pixelHeight()) / std::max(wh, 1);
    return letterboxFor(pixelWidth(), pixelHeight(), display::contentWidth(), display::contentHeight())
        .toContent(px, py);
}

void Window::run(Engine& engine, WindowAlert* alert) {
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, engine.resources());
    pixelSizeChanged();

    Runtime& runtime = engine.runtime();
    bool running = true, mouseDown = false, suspended = false, minimised = false, dirty = true;

    // A touch belongs to whoever had it when it began: one begun in the game ends in the
    // game even when a dialog opened meanwhile, so no object is left holding it.
    bool dialogTouch = false;
    auto touch = [&](const std::string& phase, int wx, int wy) {
        const Point p = toContent(wx, wy);
        if (phase == "began") dialogTouch = alert && alert->isOpen();
        if (dialogTouch) {
            if (alert) alert->handleTouch(phase, p.x, p.y);
        } else {
            runtime.dispatchTouch(phase, p.x, p.y);
        }
    };
    auto setSuspended = [&](bool value) {
        if (value == suspended) return;
        suspended = value;
        engine.audio().pauseAll(value);
        runtime.dispatchSystem(value ? "applicationSuspend" : "applicationResume");
    };

    double lastMs = nowMs(), lagMs = 0;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            dirty = true;
            switch (event.type) {
            case SDL_QUIT:
                runtime.dispatchSystem("applicationExit");
                running = false;
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F11 ||
                    ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                     (event.key.keysym.mod & KMOD_ALT))) {
                    toggleFullscreen();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                    mouseDown = true;
                    touch("began", event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) touch("moved", event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    touch("ended", event.button.x, event.button.y);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    pixelSizeChanged();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A drag that leaves with the focus ends nowhere: the system cancels it.
                    if (mouseDown) {
                        mouseDown = false;
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        touch("cancelled", x, y);
                    }
                    setSuspended(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised = true;
                    setSuspended(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimised = false;
                    setSuspended(false);
                    break;
                }
                break;
            }
        }
        if (!running) break;

        const double now = nowMs();
        lagMs = std::min(lagMs + (now - lastMs), kMaxCatchUpFrames * kFrameMs);
        lastMs = now;
        // Minimised, the game is away as on a phone: no frames run, and none are owed.
        if (minimised) {
            lagMs = 0;
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        while (lagMs >= kFrameMs && running) {
            engine.stepFrame();
            lagMs -= kFrameMs;
            dirty = true;
            if (runtime.exitRequested()) running = false;
        }
        if (!running) break;
        // The picture changes only with a logic frame or an input: until then, wait.
        if (!dirty) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(kFrameMs - lagMs) + 1);
            continue;
        }
        dirty = false;

        renderer_->beginFrame(display::contentWidth(), display::contentHeight());
        renderer_->showScene(engine.scenes().entered(), {display::stage().get(), alert ? alert->overlay().get() : nullptr});
        renderer_->draw(*display::stage());
        if (alert && alert->overlay()) renderer_->draw(*alert->overlay());
        renderer_->endFrame();
        SDL_RenderPresent(sdlRenderer_);
        if (!isShown()) {
            // The first frame is ready (its images loaded): show the window and draw it
            // again at once, into the window now on screen.
            SDL_ShowWindow(window_);
            dirty = true;
            continue;
        }
        // Never more often than the display shows: vsync paces the loop where the driver
        // honours it; where it does not (software, virtual displays) the loop sleeps.
        const double spent = nowMs() - now, displayMs = displayFrameMs();
        if (spent + 1 < displayMs) SDL_Delay(static_cast<Uint32>(displayMs - spent));
    }
}

}  // namespace osk
