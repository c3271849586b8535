// oskamir: the game in a desktop window.
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "app/game.h"
#include "platform/audio/mixeraudio.h"
#include "platform/engine.h"
#include "platform/render/fonts.h"
#include "platform/services/webkitpopup.h"
#include "platform/storage/secretservicestore.h"
#include "platform/window/alertdialog.h"
#include "platform/window/window.h"

namespace {

constexpr const char* kNoDisplay =
    "oskamir: there is no display to open the game's window on.\n"
    "Start it on a desktop, or under a virtual display:\n"
    "  xvfb-run -s '-screen 0 960x640x24' build/oskamir\n";

// Returns 2 so that a bad option can end main in one statement; --help prints the same text but
// drops that value and exits with 0.
int usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "oskamir: " << problem << "\n";
    std::cerr << "usage: oskamir [--documents DIR] [--settings FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path documents, settingsFile = osk::Settings::defaultPath();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            usage("");
            return 0;
        }
        // Every option from here on takes a value, so one check covers them all and the ++i below
        // cannot step past the last argument.
        if (i + 1 >= argc) return usage("missing value after " + option);
        if (option == "--documents") {
            documents = argv[++i];
        } else if (option == "--settings") {
            settingsFile = argv[++i];
            // Any other file that cannot be used is reported by the settings' load.
            std::error_code ec;
            // exists gives false with ec clear only when the file is absent; a path that cannot be
            // examined sets ec and gets no message here. The check runs only for a file named on
            // the command line, so a missing default file is not mentioned at this point.
            if (!std::filesystem::exists(settingsFile, ec) && !ec) {
                std::cerr << "oskamir: no settings file " << settingsFile.string() << "; using the built-in settings\n";
            }
        } else {
            return usage("unknown option " + option);
        }
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << kNoDisplay << "(" << SDL_GetError() << ")\n";
        return 1;
    }
    // Where nothing else is there SDL falls back to drivers that show nothing at all.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL_Init succeeds with these drivers too, so its success alone does not prove that a window
    // can be seen.
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        std::cerr << kNoDisplay << "(the video driver would be \"" << driver << "\")\n";
        SDL_Quit();
        return 1;
    }
    // Sound starts with the engine's audio, which plays on silently without a device.
    osk::installTextMeasure();

    {
        // The inner block fixes the order of the shutdown: the engine goes first, then the window,
        // and only then comes SDL_Quit, so neither destructor runs after SDL has closed.
        auto window = osk::Window::open(osk::WindowOptions{});
        if (!window) {
            std::cerr << kNoDisplay;
            SDL_Quit();
            return 1;
        }

        // The options need the window's size in pixels, so the window has to be open before the
        // engine is made.
        osk::EngineOptions options = osk::app::engineOptionsFor(false, window->pixelWidth(), window->pixelHeight());
        options.documents = documents;
        options.settings = osk::Settings::load(settingsFile);
        // Each session draws its own advertisements; only the runner repeats its draws.
        options.seed = std::random_device{}();
        options.desktop = {.audio = osk::makeMixerAudio,
                           .webPopup = osk::makeWebKitPopup,
                           .credentials = [] { return std::make_unique<osk::SecretServiceCredentialStore>("oskamir"); }};
        osk::Engine engine(std::move(options));

        auto alert = std::make_unique<osk::WindowAlert>();
        // Taken before the move, because alert is null afterwards. The engine is then handed the
        // ownership, and this plain pointer lets the window's loop reach the same dialog.
        osk::WindowAlert* dialog = alert.get();
        engine.setAlerts(std::move(alert));

        osk::app::registerScenes();
        osk::app::start();
        window->run(engine, dialog);
    }
    SDL_Quit();
    return 0;
}
