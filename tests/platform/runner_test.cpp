// The scripted runner: same script, same lines; screenshots at the screen size; the
// tree and the state as JSON. A small probe scene stands in for the game.
#include "app/headless/runner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "support/rgbaimage.h"

namespace osk::headless {
namespace {

// A red square at content (100, 100)-(140, 140), a text, a touch listener that prints
// where touches end, and a timer that prints every 500 ms.
class ProbeScene : public Scene {
public:
    GroupPtr create() override {
        auto group = display::newGroup();
        // The rectangle is given by its top left corner and size, so it covers content 100 to 140
        // both ways with its centre at (120, 120), the point the screenshot test samples. It goes
        // into the group before the text, and the tree test relies on that order.
        auto square = display::newRect(100, 100, 40, 40, group.get());
        square->setFillColor(255, 0, 0);
        square->myName = "square";
        display::newText("Рахунок: 0", 10, 10, "Helvetica", 16, group.get());
        // The id is kept because clean() needs it to take the listener off again. Only the "ended"
        // phase prints, so the script's "touch began 10 20" adds no line, while "touch ended 30
        // 40" gives "touch ended at 30".
        touches_ = runtime().addTouchListener([](const TouchEvent& event) {
            if (event.phase == "ended") print("touch ended at " + std::to_string(static_cast<int>(event.x)));
        });
        // A count of 0 makes the timer repeat until it is cancelled; the long run below counts
        // tens of thousands of ticks. The callback holds a bare `this`, so it must not outlive the
        // scene.
        timer_ = timers().performWithDelay(500, [this] { print("tick " + std::to_string(++ticks_)); }, 0);
        return group;
    }
    // Undoes what create() registered outside the group. A timer left running would call into a
    // destroyed scene, and a listener left behind would print touches for a scene that is gone.
    void clean() override {
        runtime().removeListener(touches_);
        safeCancelTimer(timer_);
    }
    // The runner puts these fields beside its own, so one object answers for "scene", "time" and
    // "ticks" in the tests below.
    nlohmann::json state() const override { return {{"ticks", ticks_}}; }

private:
    ListenerId touches_ = 0;
    TimerHandle timer_;
    int ticks_ = 0;
};

// Both steps are passed as functions for the runner to call, so nothing happens to the shared
// scenes() here. The factory makes a new ProbeScene for each call, so ticks_ starts at 0 again,
// which the comparison of two runs depends on.
RunnerOptions probeOptions() {
    RunnerOptions options;
    options.registerScenes = [] { scenes().registerScene("probe", [] { return std::make_unique<ProbeScene>(); }); };
    options.start = [] { scenes().gotoScene("probe"); };
    return options;
}

// With a tick every 500 ms, "wait 1000" gives two ticks. Then come one line for the ended touch,
// one for the state and the tree. The comment and the blank line must give neither a line nor an
// error.
const char* kScript = R"(# a comment, then a blank line

wait 1000
touch began 10 20
touch ended 30 40
state
tree
)";

TEST(Runner, SameScriptGivesTheSameLines) {
    std::vector<std::string> first, second;
    {
        // Each runner lives in a block of its own, so the first is destroyed before the second is
        // built. Both scenes work through the same runtime(), timers() and scenes() accessors, so
        // two runners must not overlap here.
        Runner runner(probeOptions());
        first = runner.run(kScript);
        EXPECT_TRUE(runner.errors().empty());
    }
    {
        Runner runner(probeOptions());
        second = runner.run(kScript);
    }
    // An ASSERT, because the lines below index up to first[3].
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[0], "print tick 1");
    EXPECT_EQ(first[1], "print tick 2");
    EXPECT_EQ(first[2], "print touch ended at 30");
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // "state ". That prefix is six characters long, hence substr(6) for the JSON after it.
    EXPECT_EQ(first[3].rfind("state ", 0), 0u);
    const auto state = nlohmann::json::parse(first[3].substr(6));
    EXPECT_EQ(state["scene"], "probe");
    EXPECT_EQ(state["ticks"], 2);
    // Time is compared to within one frame, as the clock need not stop exactly on the requested
    // millisecond.
    EXPECT_NEAR(state["time"].get<double>(), 1000, kFrameMs);
}

TEST(Runner, TheSceneEntersBeforeTheFirstCommand) {
    Runner runner(probeOptions());
    // lines() also holds what was said during construction, before any run(). run() returns only
    // the lines of its own script, which is why the test above finds "print tick 1" first and not
    // "scene probe".
    EXPECT_EQ(runner.lines().front(), "scene probe");
    EXPECT_EQ(runner.state()["scene"], "probe");
    EXPECT_EQ(runner.state()["time"], 0);
}

TEST(Runner, TreeHoldsTheStageChildren) {
    Runner runner(probeOptions());
    const auto tree = runner.tree();
    EXPECT_EQ(tree["type"], "group");
    // Must stop the test when it fails, as the next step indexes into the children.
    ASSERT_FALSE(tree["children"].empty());
    // stage -> the scene manager's view -> the scene's group -> the square and the text.
    const auto& sceneGroup = tree["children"][0]["children"][0];
    ASSERT_EQ(sceneGroup["children"].size(), 2u);
    const auto& square = sceneGroup["children"][0];
    EXPECT_EQ(square["type"], "rect");
    EXPECT_EQ(square["myName"], "square");
    EXPECT_EQ(square["width"], 40);
    EXPECT_EQ(square["visible"], true);
    const auto& text = sceneGroup["children"][1];
    EXPECT_EQ(text["type"], "text");
    EXPECT_EQ(text["text"], "Рахунок: 0");
    // The width comes from measuring the text with a font, so only its being positive is checked.
    EXPECT_GT(text["width"].get<double>(), 0);
}

TEST(Runner, ScreenshotHasTheScreenSizeAndShowsTheScene) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // one another's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("oskamir-runner-shot-" + std::to_string(getpid()) + ".png");
    // Clears a file left by an earlier process with the same id, so that the image loaded below
    // can only come from this run.
    std::filesystem::remove(file);
    RunnerOptions options = probeOptions();
    options.screenWidth = 960;
    options.screenHeight = 640;
    Runner runner(options);
    runner.run("screenshot " + file.string());
    ASSERT_TRUE(runner.errors().empty());

    const auto image = test::loadRgba(file);
    ASSERT_NE(image, nullptr);
    const SDL_Surface* shot = image.get();
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 640);
    auto pixel = [shot](int x, int y) {
        // Rows are stepped by pitch, not by w * 4, because SDL may pad them. A pixel is four bytes
        // in the order red, green, blue, alpha; the alpha is left out of the comparison.
        const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Two pixels a content unit: the square's centre (120, 120) lands at (240, 240).
    EXPECT_EQ(pixel(240, 240), (std::array<int, 3>{255, 0, 0}));
    // Pixel (600, 400) is content (300, 200), well away from both the square and the text at (10,
    // 10), so the black background shows.
    EXPECT_EQ(pixel(600, 400), (std::array<int, 3>{0, 0, 0}));
    std::filesystem::remove(file);
}

// A scene that shows the given images side by side, and others far off the screen.
class PictureScene : public Scene {
public:
    PictureScene(std::vector<std::string> shown, std::vector<std::string> offScreen)
        : shown_(std::move(shown)), offScreen_(std::move(offScreen)) {}
    GroupPtr create() override {
        auto group = display::newGroup();
        double x = 40;
        // The shown pictures stand at x 40, 100, 160 and so on: steps of 60 for a width of 40
        // leave 20 free between neighbours, so none hides another.
        for (const auto& file : shown_) {
            auto image = display::newImageRect(file, 40, 40, group.get());
            image->x = x, image->y = 100;
            x += 60;
        }
        // These belong to the scene's group like the others but stand far past the right edge.
        // They show that loading follows what the scene holds, not only what it draws.
        for (const auto& file : offScreen_) display::newImageRect(file, 40, 40, group.get())->x = 2000;
        return group;
    }

private:
    std::vector<std::string> shown_, offScreen_;
};

// Images of a scene that is gone are released at the next switch; what the new scene
// shows and what the scene just left drew stay, so that a loading screen between two
// scenes does not make the second load again what both show. What the new scene has
// off the screen is loaded at the switch, before it comes into view.
TEST(Runner, ASceneSwitchReleasesTheImagesNoLongerShown) {
    const auto resources =
        std::filesystem::temp_directory_path() / ("oskamir-runner-images-" + std::to_string(getpid()));
    std::filesystem::create_directories(resources);
    for (const char* name : {"a", "b", "c", "d", "loading"}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 0, 255));
        std::string problem;
        ASSERT_TRUE(writePng(surface, resources / (std::string(name) + ".png"), problem)) << problem;
        SDL_FreeSurface(surface);
    }
    RunnerOptions options;
    options.resources = resources;
    options.registerScenes = [] {
        using Files = std::vector<std::string>;
        // For each scene, the first list is what it shows and the second what it holds off the
        // screen. b.png is in "first" and "second" but not in "loading", which makes it the
        // picture that has to survive the loading screen.
        const std::map<std::string, std::pair<Files, Files>> shows{{"first", {{"a.png", "b.png"}, {}}},
                                                                   {"loading", {{"loading.png"}, {}}},
                                                                   {"second", {{"b.png", "c.png"}, {"d.png"}}},
                                                                   {"third", {{"c.png"}, {}}}};
        for (const auto& [name, files] : shows) {
            // The factory takes its own copy of the lists, because it is called after this
            // function has returned and its map is gone.
            scenes().registerScene(name, [files] { return std::make_unique<PictureScene>(files.first, files.second); });
        }
    };
    options.start = [] { scenes().gotoScene("first"); };
    Runner runner(options);
    // The returned string is the error text; an empty one means that the command succeeded, as the
    // check of errors() at the end confirms.
    runner.addCommand("goto", [](const std::string& scene) {
        scenes().gotoScene(scene);
        return std::string();
    });
    const auto shot = resources / "shot.png";
    using Files = std::vector<std::string>;
    struct Step {
        const char* scene;
        Files resident;
    };
    // At "loading", a and b stay because "first" has just been left. At "second", a goes, while b
    // stays since the new scene shows it, and loading.png stays as the picture of the scene just
    // left. At "third", loading.png goes, and b and d stay for one switch more. The lists are
    // compared whole, so their alphabetical order matters too.
    const Step steps[] = {
        {"first", {"a.png", "b.png"}},
        {"loading", {"a.png", "b.png", "loading.png"}},
        {"second", {"b.png", "c.png", "d.png", "loading.png"}},
        {"third", {"b.png", "c.png", "d.png"}},
    };
    // Captured over all steps, since a picture that is missing shows up as a warning on stderr,
    // which is searched at the end in addition to the runner's own errors.
    testing::internal::CaptureStderr();
    for (const Step& step : steps) {
        // gotoScene only queues the switch, so the wait lets a frame pass to apply it before the
        // screenshot draws the new scene.
        runner.run(std::string("goto ") + step.scene + "\nwait 1\nscreenshot " + shot.string() + "\n");
        ASSERT_NE(runner.renderer(), nullptr);
        EXPECT_EQ(runner.renderer()->residentImages(), step.resident) << step.scene;
        // Gone from the folder once drawn: were it loaded again, it would show as missing.
        std::filesystem::remove(resources / "b.png");
    }
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(runner.errors().empty());
    EXPECT_EQ(warnings.find("missing image"), std::string::npos) << warnings;
    std::filesystem::remove_all(resources);
}

TEST(Runner, BadLinesAreReportedAndTheRestRuns) {
    Runner runner(probeOptions());
    // In order: an unknown command, a negative wait, a touch without its y, and an answer with no
    // alert open. The last line is good and must still run. The single tick at 500 ms also shows
    // that the refused waits did not move the clock.
    const auto lines = runner.run("wiat 100\nwait -5\ntouch began 1\nalert 1\nwait 500\n");
    ASSERT_EQ(runner.errors().size(), 4u);
    EXPECT_NE(runner.errors()[0].find("line 1"), std::string::npos);
    // Errors are kept in script order, so index 3 belongs to the fourth line.
    EXPECT_NE(runner.errors()[3].find("no alert is open"), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"print tick 1"});
}

TEST(Runner, WaitsBeyondAnHourAreRefusedAndTheClockStays) {
    struct Case {
        const char* line;
        bool accepted;
        double timeAfter;
    };
    // The last two cases fix the limit as inclusive: 3600000 ms passes and 3600001 is refused. The
    // huge values must be refused as well and leave the clock at 0.
    const Case cases[] = {
        {"wait 1e12", false, 0},
        {"wait 1e300", false, 0},
        {"wait 3600001", false, 0},
        {"wait 3600000", true, 3600000},
    };
    for (const Case& c : cases) {
        // A new runner for each case starts its clock at 0, so timeAfter needs no running total.
        Runner runner(probeOptions());
        runner.run(c.line);
        EXPECT_EQ(runner.errors().empty(), c.accepted) << c.line;
        // The second condition keeps front() from being called on an empty list when the
        // expectation above has already failed.
        if (!c.accepted && !runner.errors().empty()) {
            EXPECT_NE(runner.errors().front().find("wait takes at most 3600000 ms"), std::string::npos) << c.line;
        }
        EXPECT_NEAR(runner.state()["time"].get<double>(), c.timeAfter, kFrameMs) << c.line;
    }
}

TEST(Runner, ALongRunKeepsItsRecentLinesOnlyAndEachRunReturnsAllOfItsOwn) {
    Runner runner(probeOptions());
    for (int hour = 1; hour <= 3; ++hour) {
        // Two hours are 7200000 ms, which at one tick per 500 ms gives 14400 lines. The bad line
        // adds an error but no line, so the last line produced is still a tick.
        const auto produced = runner.run("wait 3600000\nwait 3600000\nbad line");
        EXPECT_EQ(produced.size(), 14400u);
        EXPECT_EQ(produced.back(), "print tick " + std::to_string(hour * 14400));
        // The kept lines may number anything from kKeptLines to twice that, so callers must not
        // count on an exact length. The result of run() is not cut by this limit.
        EXPECT_LE(runner.lines().size(), 2 * Runner::kKeptLines);
        EXPECT_GE(runner.lines().size(), Runner::kKeptLines);
        EXPECT_EQ(runner.lines().back(), produced.back());
    }
    EXPECT_EQ(runner.errors().size(), 3u);
}

TEST(Runner, AFailedWebLineIsReportedWithoutItsQuery) {
    Runner runner(probeOptions());
    std::ostringstream said;
    // The old buffer has to be back in place before the ASSERT below: that may leave the test and
    // destroy `said` while std::cerr still writes to it.
    auto* const before = std::cerr.rdbuf(said.rdbuf());
    runner.run("web https://cb.example/done?oauth_token=t-secret&oauth_verifier=v-secret#frag\n");
    std::cerr.rdbuf(before);
    ASSERT_EQ(runner.errors().size(), 1u);
    // The message is kept in errors() and also printed, so both copies are checked. Everything
    // from the question mark on must be gone, which takes the fragment with it; the command and
    // the address before it stay readable.
    for (const std::string& report : {runner.errors().front(), said.str()}) {
        EXPECT_NE(report.find("no web popup is open: web https://cb.example/done"), std::string::npos) << report;
        EXPECT_EQ(report.find("secret"), std::string::npos) << report;
        EXPECT_EQ(report.find('?'), std::string::npos) << report;
    }
}

TEST(Runner, UnknownStartSceneIsAnError) {
    RunnerOptions options = probeOptions();
    // Names the scene to start with. The error is already there after construction, with no run()
    // needed.
    options.scene = "nowhere";
    Runner runner(options);
    EXPECT_FALSE(runner.errors().empty());
}

TEST(Runner, ExtraCommandsCanBeAdded) {
    Runner runner(probeOptions());
    std::string seen;
    // "web" is also a command of the runner itself, as the test above shows. The handler added
    // here takes its place, or this line would fail for want of an open popup.
    runner.addCommand("web", [&](const std::string& arguments) {
        seen = arguments;
        return std::string();
    });
    runner.run("web https://example.test/a b");
    // A handler gets everything after the first space as one string, so the space inside the
    // arguments survives.
    EXPECT_EQ(seen, "https://example.test/a b");
    EXPECT_TRUE(runner.errors().empty());
}

TEST(ScreenSize, ParsesWidthByHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(parseScreenSize("960x640", w, h));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 640);
    // In turn: no separator, no width, no height, a negative width, something after the height, a
    // zero width, and letters. Each must be refused as a whole.
    for (const char* bad : {"960", "x640", "960x", "-1x5", "10x10x", "0x5", "axb"}) {
        EXPECT_FALSE(parseScreenSize(bad, w, h)) << bad;
    }
}

}  // namespace
}  // namespace osk::headless
