// The bodies that placed objects take from their kind tag and image, the vertex lists of
// every body shape, the hit kinds, and `placed`, which turns a layout row into a
// PlacedObject so that the level files read as tables.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "level/leveldefinition.h"

namespace osk::level {

constexpr double woodDensity = 2;
constexpr double stoneDensity = 3.5;
constexpr double monsterDensity = 1;
constexpr double statueDensity = 5;

// Vertices relative to the image's centre: top left, top right, bottom right, bottom left.
// Inline, so that they are ready before any other constant built from them.
inline const Shape verticalPlankShape = {-6, -48, 6, -48, 6, 48, -6, 48};
inline const Shape horizontalPlankShape = {-48, -6, 48, -6, 48, 6, -48, 6};
inline const Shape stoneShape = {-12, -26, 12, -26, 12, 26, -12, 26};
inline const Shape tombShape = {-18, -21, 18, -21, 18, 21, -18, 21};
inline const Shape shortTombShape = {-18, -15, 18, -15, 18, 21, -18, 21};
inline const Shape monsterShape = {-12, -13, 12, -13, 12, 13, -12, 13};
inline const Shape pedestalShape = {-12, -45, 12, -45, 20, 45, -20, 45};
inline const Shape ground1Shape = {-240, -18, 240, -18, 240, 18, -240, 18};
inline const Shape ground2Shape = {-280, -18, 280, -18, 280, 18, -280, 18};

// Every preset is a dynamic body with bounce 0 and friction 0.5.
struct BodyPreset {
    std::string_view myName;
    std::string_view imageFile;
    int imageWidth;
    int imageHeight;
    double density;
    const Shape* shape;  // null: the image box
};

const std::vector<BodyPreset>& bodyPresets();
// The preset of a kind tag and image, or null when there is none.
const BodyPreset* findBodyPreset(std::string_view myName, std::string_view imageFile);

// "wood", "stone", "tomb" and "monster": a first contact with one of them ends the shot
// early. "vorbin" and "ground" are not.
bool isHitKind(std::string_view myName);

// The body column of a layout row: the preset's own shape, the image box, or a named shape.
enum class BodyRule { preset, imageBox };
using BodyChoice = std::variant<BodyRule, Shape>;

struct LayoutRow {
    std::string_view imageFile;
    int imageWidth;
    int imageHeight;
    double x;
    double y;
    std::string_view myName;
    BodyChoice body = BodyRule::preset;
};

// Throws std::invalid_argument for a row whose kind tag and image have no preset, or whose
// size differs from the preset's: a typing error in a level file fails loudly at start-up.
PlacedObject placed(const LayoutRow& row);
std::vector<PlacedObject> layout(std::initializer_list<LayoutRow> rows);

}  // namespace osk::level
