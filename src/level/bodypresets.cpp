/*
 * Turns the rows of a layout table into placed objects, taking density and body shape from a fixed
 * table of presets. layout hands each row to placed, which finds the preset, checks the row
 * against it and fills in the object. The table is built on the first call and does not change
 * after that, so the pointers findBodyPreset returns stay good.
 */
#include "level/bodypresets.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace osk::level {

const std::vector<BodyPreset>& bodyPresets() {
    static const std::vector<BodyPreset> presets = {
        // myName   imageFile              size     density         shape
        {"wood",    "vertical-wood.png",   14, 98,  woodDensity,    &verticalPlankShape},
        {"wood",    "horizontal-wood.png", 98, 14,  woodDensity,    &horizontalPlankShape},
        {"stone",   "vertical-stone.png",  28, 58,  stoneDensity,   &stoneShape},
        {"stone",   "bus.png",             94, 100, stoneDensity,   nullptr},
        {"tomb",    "tombstone.png",       38, 46,  woodDensity,    &tombShape},
        {"monster", "monster.png",         26, 30,  monsterDensity, &monsterShape},
        {"monster", "titu.png",            26, 30,  monsterDensity, &monsterShape},
        {"monster", "titu_com.png",        26, 30,  monsterDensity, &monsterShape},
        {"vorbin",  "vorbin.png",          36, 95,  statueDensity,  nullptr},
        {"vorbin",  "postament.png",       36, 95,  statueDensity,  &pedestalShape},
    };
    return presets;
}

const BodyPreset* findBodyPreset(std::string_view myName, std::string_view imageFile) {
    const auto& presets = bodyPresets();
    // Both parts must match, since neither is enough alone: "wood" stands for an upright and a
    // lying plank with different shapes.
    auto it = std::find_if(presets.begin(), presets.end(), [&](const BodyPreset& p) {
        return p.myName == myName && p.imageFile == imageFile;
    });
    return it == presets.end() ? nullptr : &*it;
}

bool isHitKind(std::string_view myName) {
    constexpr std::array<std::string_view, 4> hitKinds = {"wood", "stone", "tomb", "monster"};
    return std::find(hitKinds.begin(), hitKinds.end(), myName) != hitKinds.end();
}

PlacedObject placed(const LayoutRow& row) {
    const BodyPreset* preset = findBodyPreset(row.myName, row.imageFile);
    if (!preset) {
        throw std::invalid_argument("no body preset for \"" + std::string(row.myName) +
                                    "\" with \"" + std::string(row.imageFile) + "\"");
    }
    // The shapes are fixed vertex lists that do not scale with the image. The upright plank's
    // reaches 48 above and below the centre, which fits only its 98-high image.
    if (row.imageWidth != preset->imageWidth || row.imageHeight != preset->imageHeight) {
        throw std::invalid_argument("\"" + std::string(row.imageFile) + "\" placed at a size " +
                                    "other than its preset's");
    }

    PlacedObject object;
    object.imageFile = row.imageFile;
    object.imageWidth = row.imageWidth;
    object.imageHeight = row.imageHeight;
    object.x = row.x;
    object.y = row.y;
    object.myName = row.myName;
    object.density = preset->density;
    // A shape given in the row wins over the preset's. With the image box asked for, or a preset
    // without a shape such as "bus.png", object.shape stays unset, which means the image box.
    if (const auto* shape = std::get_if<Shape>(&row.body)) {
        object.shape = *shape;
    } else if (std::get<BodyRule>(row.body) == BodyRule::preset && preset->shape) {
        object.shape = *preset->shape;
    }
    return object;
}

std::vector<PlacedObject> layout(std::initializer_list<LayoutRow> rows) {
    std::vector<PlacedObject> objects;
    objects.reserve(rows.size());
    for (const LayoutRow& row : rows) objects.push_back(placed(row));
    return objects;
}

}  // namespace osk::level
