// Includes point down the layers: levels -> level -> platform; scenes and social ->
// level and platform; app wires everything. A scan of src/ so that an include going
// up (which links fine today and tangles the layers for good) fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"level", {"level", "platform"}},
    {"levels", {"levels", "level", "platform"}},
    {"scenes", {"scenes", "level", "platform"}},
    {"social", {"social", "level", "platform"}},
    {"app", {"app", "levels", "level", "scenes", "social", "platform"}},
};

TEST(Layers, EveryIncludeOfTheGamePointsDownwards) {
    const fs::path src = fs::path(OSKAMIR_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/)");
    std::set<std::string> layersSeen;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string layer = fs::relative(entry.path(), src).begin()->string();
        const auto allowed = kMayInclude.find(layer);
        ASSERT_NE(allowed, kMayInclude.end()) << "a folder of src/ with no place in the layers: " << layer;
        layersSeen.insert(layer);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (std::regex_search(line, match, include) && !allowed->second.contains(match[1].str())) {
                ADD_FAILURE() << fs::relative(entry.path(), src).string() << ":" << number << " includes "
                              << match[1].str() << "/ from " << layer << "/";
            }
        }
    }
    EXPECT_EQ(layersSeen.size(), kMayInclude.size()) << "the scan found no files of some layers";
}

}  // namespace
