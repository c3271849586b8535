// oskamir-headless: the game on a virtual clock, driven by commands on standard input,
// printing every event line on standard output.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/headless/runner.h"

namespace {

// Returns 2 so that a caller can print the problem and leave with that exit status in one
// statement. The help option passes an empty problem, which prints the usage alone, and drops the
// 2 to exit with 0.
int usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "oskamir-headless: " << problem << "\n";
    std::cerr << "usage: oskamir-headless [--documents DIR] [--settings FILE] [--screen WxH] [--seed N] [--scene NAME]\n"
              << "commands on standard input, one a line: wait MS | touch PHASE X Y | system NAME | alert INDEX |\n"
              << "  screenshot FILE | state | tree | web URL | web close\n"
              << "  (blank lines and lines starting with # are skipped)\n"
              << "Without --documents the run uses a fresh temporary directory, without --settings\n"
              << "the built-in settings only, so that a script gives the same lines every time.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment, so a caller can still
    // choose a real one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    osk::headless::RunnerOptions options;
    // The lines that run() returns are dropped below, so output relies on this stream.
    options.echo = &std::cout;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            usage("");
            return 0;
        }
        // Checked before the name is looked at, so an unknown option in last place is reported as
        // missing its value.
        if (i + 1 >= argc) return usage("missing value after " + option);
        const std::string value = argv[++i];
        if (option == "--documents") {
            options.documents = value;
        } else if (option == "--settings") {
            options.settings = value;
        } else if (option == "--screen") {
            if (!osk::headless::parseScreenSize(value, options.screenWidth, options.screenHeight)) {
                return usage("--screen takes WxH, for example 960x640");
            }
        } else if (option == "--seed") {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            // A stop before the end of the text rejects input such as "12x". The upper limit keeps
            // the cast below from wrapping 4294967296 to 0.
            if (value.empty() || *end != '\0' || seed > 0xFFFFFFFFul) return usage("--seed takes a whole number");
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (option == "--scene") {
            options.scene = value;
        } else {
            return usage("unknown option " + option);
        }
    }

    osk::headless::Runner runner(options);
    if (!runner.errors().empty()) return 2;
    // finished() is tested first, so no further input is read once the run is over. Errors do not
    // end the loop; they only turn the exit status to 1.
    std::string line;
    while (!runner.finished() && std::getline(std::cin, line)) runner.run(line);
    return runner.errors().empty() ? 0 : 1;
}
