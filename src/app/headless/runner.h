// The scripted runner: the game on the virtual clock with the recording audio and
// services, driven by one command a line (wait, touch, system, alert, screenshot,
// state, tree). Every event the game makes comes back as a line, in order, so the
// same script gives the same lines. oskamir-headless and the scene tests both use it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/displayobject.h"
#include "platform/runtime/recentlog.h"

namespace osk {

class Engine;
class Renderer;
class OffscreenTarget;

namespace headless {

struct RunnerOptions {
    std::filesystem::path documents;  // empty: a fresh temporary directory, removed afterwards
    std::filesystem::path settings;   // empty: the built-in defaults only
    std::filesystem::path resources;  // empty: the default resource folder
    int screenWidth = 480, screenHeight = 320;
    std::uint32_t seed = 1;
    std::string scene;                // empty: the game's start-up sequence
    std::ostream* echo = nullptr;     // where each line goes as it happens, if anywhere
    // How the game is brought up; empty means the game's own registerScenes and start.
    std::function<void()> registerScenes;
    std::function<void()> start;
};

// The display tree as JSON: type, geometry, alpha, visibility, myName, file or text,
// and the children of groups.
nlohmann::json treeJson(const DisplayObject& object);

class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs one command or a script of them; returns the lines they produced. Blank
    // lines and lines starting with '#' are skipped; a bad line is reported in errors().
    std::vector<std::string> run(const std::string& script);

    // The current scene's state with "scene" and "time" added.
    nlohmann::json state() const;
    nlohmann::json tree() const;
    // Writes the current frame, at the screen size, as PNG.
    bool screenshot(const std::filesystem::path& file);

    // The recent lines and errors of the whole run, oldest first: a long run keeps the
    // last kKeptLines of each at least, not all of them. run() returns all it produced.
    static constexpr std::size_t kKeptLines = 4096;
    const std::vector<std::string>& lines() const { return lines_.entries(); }
    const std::vector<std::string>& errors() const { return errors_.entries(); }
    // Whether the game asked to end; later commands are then ignored.
    bool finished() const;
    Engine& engine() { return *engine_; }
    // What draws the screenshots; null until the first one.
    const Renderer* renderer() const { return renderer_.get(); }
    const std::filesystem::path& documents() const { return documents_; }

    // An extra command for a test tool: the handler gets the rest of the line and
    // returns an error message, or "" when all went well.
    using Command = std::function<std::string(const std::string& arguments)>;
    void addCommand(const std::string& name, Command command);

private:
    void runLine(const std::string& line);
    std::string execute(const std::string& name, const std::string& arguments);
    void emit(const std::string& line);

    RunnerOptions options_;
    std::filesystem::path documents_;
    bool ownsDocuments_ = false;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    std::map<std::string, Command> commands_;
    RecentLog<std::string> lines_{kKeptLines};
    RecentLog<std::string> errors_{kKeptLines};
    std::vector<std::string>* collecting_ = nullptr;
    int lineNumber_ = 0;
};

// Parses "WxH" ("960x640"); false when it is not two positive whole numbers.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace headless
}  // namespace osk
