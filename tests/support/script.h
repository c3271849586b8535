// Pieces of runner scripts and checks of the lines they give, shared by the scene tests.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless/runner.h"

namespace osk::test {

// Runs script lines and fails the test on a line the runner could not run.
inline std::vector<std::string> runScript(headless::Runner& runner, const std::string& script) {
    auto lines = runner.run(script);
    EXPECT_TRUE(runner.errors().empty()) << runner.errors().front();
    return lines;
}

// One `touch` command line at a content point.
inline std::string touchLine(const std::string& phase, double x, double y) {
    std::ostringstream line;
    line << "touch " << phase << " " << x << " " << y << "\n";
    return line.str();
}

// A whole touch, begun and ended at one content point.
inline std::string tapLines(double x, double y) { return touchLine("began", x, y) + touchLine("ended", x, y); }

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace osk::test
