// The engine: one instance owns every subsystem. Game code reaches them through the
// accessors below, as a script reaches its engine's globals. The window and the runner
// differ only in the options: clock source, audio and service backends, renderer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/display/display.h"
#include "platform/net/httpclient.h"
#include "platform/physics/physicsworld.h"
#include "platform/runtime/eventlog.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/timers.h"
#include "platform/runtime/transitions.h"
#include "platform/scene/scenemanager.h"
#include "platform/services/services.h"
#include "platform/services/sharedialog.h"
#include "platform/services/webpopup.h"
#include "platform/storage/credentialstore.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace osk {

// The window's sound, web view and keyring, made by the program that links the desktop
// library (SDL_mixer, WebKitGTK, libsecret). Where one is unset the engine records
// sound and web views and keeps credentials in memory, so that the runner and the
// tests never load those libraries.
struct DesktopBackends {
    std::function<std::unique_ptr<AudioBackend>(const std::string& resourceDir)> audio;
    std::function<std::unique_ptr<WebPopup>()> webPopup;
    std::function<std::unique_ptr<CredentialStore>()> credentials;
};

struct EngineOptions {
    bool headless = true;  // recording ad and social services; no window
    int pixelWidth = 480, pixelHeight = 320;
    double contentWidth = 480, contentHeight = 320;
    std::filesystem::path documents;  // empty: the default documents directory
    std::filesystem::path resources;  // empty: the built resource folder
    Settings settings = Settings::defaults();
    std::uint32_t seed = 1;
    DesktopBackends desktop;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One logic frame: timers, animations, physics, frame listeners, then scene switches.
    void stepFrame();
    // Whole frames until at least ms have passed, or until the game asks to end.
    void advance(double ms);

    Runtime& runtime() { return runtime_; }
    Timers& timers() { return timers_; }
    Transitions& transitions() { return transitions_; }
    PhysicsWorld& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    SceneManager& scenes() { return *scenes_; }
    const Documents& documents() const { return documents_; }
    const Settings& settings() const { return options_.settings; }
    AlertService& alerts() { return *alerts_; }
    AdService& ads() { return *ads_; }
    SocialService& social() { return *social_; }
    // Polled once a frame; answers arrive on the main thread.
    HttpClient& http() { return *http_; }
    CredentialStore& credentials() { return *credentials_; }
    WebPopup& webPopup() { return *webPopup_; }
    ShareDialog& shareDialog() { return *shareDialog_; }
    const std::filesystem::path& resources() const { return options_.resources; }

    void setAlerts(std::unique_ptr<AlertService> service) { alerts_ = std::move(service); }

private:
    EngineOptions options_;
    Runtime runtime_;
    Timers timers_{runtime_.clock()};
    Transitions transitions_{runtime_.clock()};
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SceneManager> scenes_;
    Documents documents_;
    std::unique_ptr<AlertService> alerts_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<WebPopup> webPopup_;
    std::unique_ptr<ShareDialog> shareDialog_;
    std::unique_ptr<HttpClient> http_;  // last: its pending callbacks go first
};

// The engine that is running; exactly one exists at a time.
Engine& engine();
bool hasEngine();

namespace detail {
// Where the running engine is registered; kept apart from Engine itself so that the
// display tree can ask for it without pulling in every subsystem.
Engine*& currentEngine();
}

inline Runtime& runtime() { return engine().runtime(); }
inline Timers& timers() { return engine().timers(); }
inline Transitions& transitions() { return engine().transitions(); }
inline PhysicsWorld& physics() { return engine().physics(); }
inline Audio& audio() { return engine().audio(); }
inline SceneManager& scenes() { return engine().scenes(); }
inline const Documents& documents() { return engine().documents(); }
inline const Settings& settings() { return engine().settings(); }

}  // namespace osk
