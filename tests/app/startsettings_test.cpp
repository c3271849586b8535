// The game starts, on the built-in settings, whatever stands at the settings path.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/headless/runner.h"

namespace {

namespace fs = std::filesystem;

// Each case puts something else at the settings path, starts a runner there and lets it run. It
// must reach the main menu without errors, and stderr must name the path.
TEST(StartSettings, ASettingsPathThatIsNoReadableFileStartsTheGameOnTheBuiltInSettings) {
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
    std::string pattern = (fs::temp_directory_path() / "oskamir-startsettings-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    struct Case {
        const char* kind;
        std::function<void(const fs::path&)> make;
    };
    // The pipe has no writer, so a plain blocking open for reading would never return.
    const Case cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"deep", [](const fs::path& p) {
             // The brackets balance, so only the depth is unusual: a parser recursing once per
             // level could exhaust its stack.
             std::ofstream(p) << "{\"unread\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path settings = dir / c.kind;
        c.make(settings);
        osk::headless::RunnerOptions options;
        options.documents = dir / "documents";
        options.settings = settings;
        // Capturing starts before the runner is built, so that messages from its construction are
        // caught too.
        testing::internal::CaptureStderr();
        osk::headless::Runner runner(options);
        runner.run("wait 3000");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(runner.errors().empty());
        EXPECT_EQ(runner.state()["scene"], "mainmenu");
        EXPECT_NE(err.find("the settings file " + settings.string()), std::string::npos) << err;
    }
    fs::remove_all(dir);
}

}  // namespace
