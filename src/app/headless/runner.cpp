/*
 * Runs the game without a window, driven by a text script. The constructor builds the engine and
 * enters the first scene; run() then splits a script into lines, and runLine() passes each command
 * to execute(), which moves time on, sends input or reports. Output, from the event sink as well
 * as from commands, goes through emit(), while problems gather in errors_ and on standard error
 * without stopping the script. The display, the scene manager and the event sink are reached
 * through globals, so construction and destruction keep a strict order.
 */
#include "app/headless/runner.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <system_error>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/net/httpclient.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen.h"
#include "platform/render/renderer.h"
#include "platform/display/framesprite.h"

namespace osk::headless {

namespace {

// Geometry rounded to what a person reads, whole numbers printed whole, so that float
// noise (and -0) does not make two equal runs print differently.
nlohmann::json tidy(double value) {
    // Four decimals are kept: 12.00004 prints as 12 and 0.12346 as 0.1235. A tiny negative such as
    // -0.00001 rounds to -0, which the integer cast turns into 0. The 1e15 bound keeps the cast
    // within range, and infinities and NaN fail the test and stay doubles.
    const double rounded = std::round(value * 10000) / 10000;
    if (rounded == std::trunc(rounded) && std::abs(rounded) < 1e15) return static_cast<long long>(rounded);
    return rounded;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "oskamir-runner-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern then holds the folder's path.
    // An empty path tells the caller that it failed.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

bool parseNumber(std::istringstream& in, double& value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The whole word must be a number: "1e3" passes as 1000, "12ms" does not, and "inf" and "nan"
    // parse but are refused. On failure value may already have been overwritten.
    return end && *end == '\0' && std::isfinite(value);
}

// The longest virtual time one `wait` may take: an hour of play, a few seconds of real
// time. Longer waits would keep the run busy for days; a script can chain several.
constexpr double kLongestWaitMs = 3600.0 * 1000.0;

bool nothingLeft(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

// Accepts text such as "1136x640", each side from 1 to 16384. Width and height are written only on
// success, so a caller's defaults survive bad text.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x, which rules out "11a36x640". For "x640" nothing
    // is read and the test still passes, but the width is then 0 and is refused below.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

nlohmann::json treeJson(const DisplayObject& object) {
    nlohmann::json node{{"type", object.typeName()},
                        {"x", tidy(object.x)},
                        {"y", tidy(object.y)},
                        {"rotation", tidy(object.rotation)},
                        {"xScale", tidy(object.xScale)},
                        {"yScale", tidy(object.yScale)},
                        {"alpha", tidy(object.alpha)},
                        {"visible", object.isVisible},
                        {"myName", object.myName},
                        {"width", tidy(object.width())},
                        {"height", tidy(object.height())}};
    // These casts add keys to the common ones, so a reader can tell kinds apart by the keys
    // present. A frame sprite is looked for among images and gets both "file" and "frame".
    if (auto* text = dynamic_cast<const Text*>(&object)) {
        node["text"] = text->text();
        node["font"] = text->font();
        node["size"] = tidy(text->size());
    } else if (auto* image = dynamic_cast<const ImageRect*>(&object)) {
        node["file"] = image->file();
        if (auto* sprite = dynamic_cast<const FrameSprite*>(&object)) node["frame"] = sprite->currentFrame();
    }
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        auto children = nlohmann::json::array();
        for (const auto& child : group->children()) {
            // Recursion keeps the group's own child order and skips null entries.
            if (child) children.push_back(treeJson(*child));
        }
        node["children"] = std::move(children);
    }
    return node;
}

Runner::Runner(RunnerOptions options) : options_(std::move(options)) {
    installTextMeasure();
    // Set before the engine and the scenes exist, so that lines sent while the first scene is made
    // are recorded too. The sink holds this, so the destructor has to clear it.
    setEventSink([this](const std::string& kind, const std::string& text) {
        emit(text.empty() ? kind : kind + " " + text);
    });

    documents_ = options_.documents;
    if (documents_.empty()) {
        documents_ = makeTemporaryDirectory();
        // Marks the folder for deletion by the destructor. A folder passed in the options is never
        // marked and stays after the run.
        ownsDocuments_ = !documents_.empty();
        // Never the player's own scores: a run without a folder of its own writes nothing.
        if (!ownsDocuments_) {
            documents_ = "/nonexistent/oskamir-runner";
            errors_.push_back("cannot make a temporary documents folder");
            std::cerr << "oskamir-headless: cannot make a temporary documents folder; nothing is saved\n";
        }
    }

    EngineOptions engineOptions = app::engineOptionsFor(true, options_.screenWidth, options_.screenHeight);
    engineOptions.documents = documents_;
    engineOptions.resources = options_.resources;
    engineOptions.settings = options_.settings.empty() ? Settings::defaults() : Settings::load(options_.settings);
    engineOptions.seed = options_.seed;
    engine_ = std::make_unique<Engine>(std::move(engineOptions));

    (options_.registerScenes ? options_.registerScenes : app::registerScenes)();
    if (options_.scene.empty()) {
        (options_.start ? options_.start : app::start)();
    } else if (scenes().hasScene(options_.scene)) {
        // Naming a scene bypasses the start function, so app::start() does not make its root group
        // here. An unknown name is recorded as an error and the runner carries on.
        scenes().gotoScene(options_.scene);
    } else {
        errors_.push_back("no scene named " + options_.scene);
        std::cerr << "oskamir-headless: no scene named " << options_.scene << "\n";
    }
    // An address the open web popup is about to load, as its page would lead it there.
    addCommand("web", [this](const std::string& arguments) -> std::string {
        if (arguments == "close") {
            engine_->webPopup().close();
            return {};
        }
        if (arguments.empty()) return "web takes an address, or close";
        return engine_->webPopup().navigate(arguments) ? "" : "no web popup is open";
    });

    // The first scene is there before the first command, at time 0.
    scenes().applyPending();
}

Runner::~Runner() {
    // The renderer uses the target's SDL renderer and the engine's resources, so it goes first.
    // The current scene is left while the engine still exists, and the sink is cleared after the
    // engine, so lines sent during the teardown still have a live receiver. The temporary folder
    // is removed last, once the engine is gone.
    renderer_.reset();
    target_.reset();
    if (engine_) scenes().leaveCurrent();
    engine_.reset();
    setEventSink(nullptr);
    if (ownsDocuments_) {
        std::error_code error;
        std::filesystem::remove_all(documents_, error);
    }
}

void Runner::emit(const std::string& line) {
    // lines_ keeps the output of the whole run, start-up included, while collecting_ gathers what
    // the current run() call returns. The echo is flushed at each line, so a program reading it
    // through a pipe need not wait for a buffer to fill.
    lines_.push_back(line);
    if (collecting_) collecting_->push_back(line);
    if (options_.echo) *options_.echo << line << std::endl;
}

bool Runner::finished() const { return engine_->runtime().exitRequested(); }

void Runner::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

std::vector<std::string> Runner::run(const std::string& script) {
    std::vector<std::string> produced;
    // A command may itself call run(). The inner call collects separately, then restores the outer
    // list and appends its lines there, so both callers get them in order and lines_ holds each
    // once.
    auto* outer = collecting_;
    collecting_ = &produced;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) runLine(line);
    collecting_ = outer;
    if (outer) outer->insert(outer->end(), produced.begin(), produced.end());
    return produced;
}

void Runner::runLine(const std::string& raw) {
    // Blank lines and # comments are counted too, so reported numbers match the script. The count
    // goes on across run() calls: after a script of three lines, the next one starts at 4.
    ++lineNumber_;
    const std::string line = trim(raw);
    if (line.empty() || line.front() == '#' || finished()) return;
    const auto space = line.find_first_of(" \t");
    // "touch began 150 195" splits into "touch" and "began 150 195". Without a space, the npos
    // length takes the whole line as the name.
    const std::string name = line.substr(0, space);
    const std::string arguments = space == std::string::npos ? "" : trim(line.substr(space));
    if (std::string problem = execute(name, arguments); !problem.empty()) {
        // A web address's query may hold tokens: the report shows the address without it.
        const std::string shown = name == "web" ? name + " " + urlWithoutQuery(arguments) : line;
        const std::string message = "line " + std::to_string(lineNumber_) + ": " + problem + ": " + shown;
        errors_.push_back(message);
        std::cerr << "oskamir-headless: " << message << "\n";
    }
}

// Returns the problem as text, or an empty string when the command worked; runLine() adds the line
// number and the command. Arguments are checked in full before anything is dispatched, so a
// malformed line has no effect on the game.
std::string Runner::execute(const std::string& name, const std::string& arguments) {
    std::istringstream in(arguments);
    if (name == "wait") {
        double ms = 0;
        if (!parseNumber(in, ms) || ms < 0 || !nothingLeft(in)) return "wait takes a time in ms";
        if (ms > kLongestWaitMs)
            return "wait takes at most " + std::to_string(static_cast<long>(kLongestWaitMs)) + " ms";
        engine_->advance(ms);  // "wait 1" is one frame; an exit asked for meanwhile ends the run there
        return {};
    }
    if (name == "touch") {
        std::string phase;
        double x = 0, y = 0;
        // Points far off any screen would only feed the physics infinities.
        constexpr double kFarOff = 1e6;
        if (!(in >> phase) || !parseNumber(in, x) || !parseNumber(in, y) || !nothingLeft(in) ||
            std::abs(x) > kFarOff || std::abs(y) > kFarOff) {
            return "touch takes a phase and a content point";
        }
        engine_->runtime().dispatchTouch(phase, x, y);
        return {};
    }
    if (name == "system") {
        std::string type;
        if (!(in >> type) || !nothingLeft(in)) return "system takes an event name";
        engine_->runtime().dispatchSystem(type);
        return {};
    }
    if (name == "alert") {
        double index = 0;
        // The range is checked before the cast to int below, and 1.5 is refused rather than cut to
        // 1.
        if (!parseNumber(in, index) || index != std::floor(index) || index < 0 || index > 1000 || !nothingLeft(in))
            return "alert takes a button number";
        if (!engine_->alerts().isOpen()) return "no alert is open";
        engine_->alerts().answer(static_cast<int>(index));
        return {};
    }
    if (name == "screenshot") {
        if (arguments.empty()) return "screenshot takes a file name";
        return screenshot(arguments) ? "" : "the screenshot was not written";
    }
    if (name == "state") {
        // The indent of -1 keeps the JSON on one line, so a reader can take one line as one
        // answer. Invalid UTF-8 is replaced, where the default handler would throw.
        emit("state " + state().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return {};
    }
    if (name == "tree") {
        emit("tree " + tree().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return {};
    }
    // Looked up after the built-in names, so an added command cannot take the place of "wait" or
    // "state". Adding a name twice keeps the later command.
    if (auto command = commands_.find(name); command != commands_.end()) return command->second(arguments);
    return "unknown command";
}

nlohmann::json Runner::state() const {
    const Scene* scene = engine_->scenes().current();
    nlohmann::json result = scene ? scene->state() : nlohmann::json::object();
    // A string key cannot be set on an array or a plain value, so a scene state of 5 becomes
    // {"value": 5} first. The runner's "scene" and "time" are written last and replace any keys of
    // those names from the scene.
    if (!result.is_object()) result = nlohmann::json{{"value", result}};
    result["scene"] = engine_->scenes().currentName();
    result["time"] = tidy(engine_->runtime().nowMs());
    return result;
}

nlohmann::json Runner::tree() const { return treeJson(*display::stage()); }

bool Runner::screenshot(const std::filesystem::path& file) {
    // Made only when a frame is asked for: most scripts never draw.
    if (!target_) {
        // Kept for later screenshots. Its pixel size is fixed by the options, whereas the content
        // size is read anew for each frame, since entering a scene may change it.
        target_ = std::make_unique<OffscreenTarget>(options_.screenWidth, options_.screenHeight);
        renderer_ = std::make_unique<Renderer>(target_->renderer(), engine_->resources(), target_->surface());
    }
    if (!target_->isValid()) return false;
    renderer_->beginFrame(display::contentWidth(), display::contentHeight());
    renderer_->showScene(engine_->scenes().entered(), {display::stage().get()});
    renderer_->draw(*display::stage());
    renderer_->endFrame();
    // SDL may hold draw commands back until the frame is presented, so this comes before the
    // picture is saved.
    SDL_RenderPresent(target_->renderer());
    return target_->savePng(file);
}

}  // namespace osk::headless
