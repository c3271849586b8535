/*
 * Builds the subsystems, runs them frame by frame and takes them down in a fixed order. The
 * constructor fills in missing paths, registers the instance in the slot behind
 * detail::currentEngine(), resets the shared display state and picks desktop or recording
 * backends. advance() repeats stepFrame() until its time is up or the game asks to exit.
 */
#include "platform/engine.h"

#include <cstdlib>
#include <iostream>

#include "platform/render/resourcedir.h"

namespace osk {

namespace {

EngineOptions resolved(EngineOptions options) {
    if (options.documents.empty()) options.documents = defaultDocumentsDirectory();
    if (options.resources.empty()) options.resources = defaultResourceDirectory();
    return options;
}

}  // namespace

// options_ is declared before documents_, so the completed documents path is ready when documents_
// is built from it.
Engine::Engine(EngineOptions options) : options_(resolved(std::move(options))), documents_(options_.documents) {
    Engine*& current = detail::currentEngine();
    if (current) {
        // Two engines would share one stage and one set of listeners.
        std::cerr << "oskamir: an engine is running already\n";
        std::abort();
    }
    current = this;
    display::resetStage();
    display::setPixelSize(options_.pixelWidth, options_.pixelHeight);
    display::setContentSize(options_.contentWidth, options_.contentHeight);
    runtime_.seed(options_.seed);

    physics_ = std::make_unique<PhysicsWorld>();
    scenes_ = std::make_unique<SceneManager>();
    // The window may put its own dialog in place of the recording alert (setAlerts).
    alerts_ = std::make_unique<RecordingAlertService>();
    const DesktopBackends& desktop = options_.desktop;
    audio_ = std::make_unique<Audio>(desktop.audio ? desktop.audio(options_.resources.string())
                                                   : std::make_unique<RecordingAudio>());
    if (options_.headless) {
        ads_ = std::make_unique<RecordingAdService>();
        social_ = std::make_unique<RecordingSocialService>();
    } else {
        ads_ = std::make_unique<DesktopAdService>();
        social_ = std::make_unique<DesktopSocialService>(options_.settings.get("socialSharePage").value_or(""));
    }
    credentials_ = desktop.credentials ? desktop.credentials() : std::make_unique<MemoryCredentialStore>();
    webPopup_ = desktop.webPopup ? desktop.webPopup() : std::make_unique<RecordingWebPopup>();
    shareDialog_ = makeShareDialog(options_.headless, options_.settings.get("microblogSharePage"));
    http_ = std::make_unique<HttpClient>(HttpOptions::fromSettings(options_.settings));
}

Engine::~Engine() {
    // The scene cleans up first, while everything it may touch still exists.
    scenes_->leaveCurrent();
    // Drops unfinished requests without calling their callbacks, while the objects those callbacks
    // may refer to still exist.
    http_.reset();
    timers_.cancelAll();
    transitions_.cancelAll();
    physics_->stop();
    audio_->stopAll();
    display::resetStage();
    display::releaseRemoved();
    scenes_.reset();
    detail::currentEngine() = nullptr;
}

// The clock moves first, so timers and transitions work from the new time. Scene switches wait
// until the frame listeners have run, and removed display objects are released last, after the
// frame's other work.
void Engine::stepFrame() {
    runtime_.advanceClock();
    http_->poll();
    webPopup_->pump();
    timers_.update();
    transitions_.update();
    physics_->step();
    runtime_.runFrameListeners();
    scenes_->applyPending();
    display::releaseRemoved();
}

// May overshoot: if each frame took 30 ms, 100 ms would run four frames, to 120.
void Engine::advance(double ms) {
    const double end = runtime_.nowMs() + ms;
    while (runtime_.nowMs() + kClockSlackMs < end && !runtime_.exitRequested()) stepFrame();
}

}  // namespace osk
