// Everything in which one level differs from another: scenery, decoration, bob
// timings, thresholds, texts, share channel and the layout of placed objects.
// A definition is constant while its level runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace osk::level {

// The levels "level1" to "level16".
constexpr int kLevelCount = 16;

enum class DecorationMode { cloudsLeft, cloudsRight, snowFall };
enum class ShareChannel { socialFeed, microblog };

// Four vertices, x and y in turn, relative to the image's centre (y downwards).
using Shape = std::vector<double>;

struct PlacedObject {
    std::string imageFile;
    int imageWidth = 0;
    int imageHeight = 0;
    double x = 0;  // centre, world units
    double y = 0;
    std::string myName;  // "wood", "stone", "tomb", "monster" or "vorbin"
    std::string bodyType = "dynamic";
    double density = 0;
    double bounce = 0;
    double friction = 0.5;
    std::optional<Shape> shape;  // none: the image box
};

struct LevelDefinition {
    std::string levelName;
    std::string nextLevelName;
    int monsterCount = 0;
    std::string background1Image;
    int background1Width = 480;
    std::string background2Image;
    DecorationMode decorationMode = DecorationMode::cloudsLeft;
    double decorationSpeed = 0.5;  // units per frame
    std::pair<std::string, std::string> decorationImages;
    std::vector<std::string> foregroundImages;  // one or two, 480 x 320 each
    std::pair<std::string, std::string> groundImages;
    int bobRiseTime = 375;  // ms
    int bobDownTime = 175;
    int bobUpTime = 175;
    int adChance = 0;  // 0: no advertisement step
    int passThreshold = 0;
    std::optional<int> lowScoreThreshold;
    std::string lowScoreMessage;
    std::string shareMessagePrefix;
    std::string shareMessageSuffix;
    std::string pauseAlertMessage;
    std::string hudFont = "Helvetica";
    std::string bestScoreLabel;
    ShareChannel shareChannel = ShareChannel::socialFeed;
    std::vector<PlacedObject> objects;
};

}  // namespace osk::level
