// The scene "level1 - копия": level 1 whose result overlay shares the score as a
// microblog status update instead of a feed post. No scene leads to it.
#pragma once

#include <functional>
#include <optional>

#include "level/levelscene.h"
#include "platform/scene/scenemanager.h"

namespace osk::social {

inline constexpr const char* kLevel1VariantScene = "level1 - копия";

// Level 1's definition (given by the caller, who knows the levels) with the microblog
// share texts and channel.
level::LevelDefinition level1VariantDefinition(level::LevelDefinition levelOne);
level::LevelSceneOptions level1VariantOptions(const level::LevelDefinition& levelOne);
// wrap, when given, wraps the scene's factory (the app lays scenes out with it).
void registerLevel1Variant(SceneManager& manager, level::LevelDefinition levelOne,
                           const std::function<SceneFactory(SceneFactory)>& wrap = nullptr);

// The variant's own per-level best score for this run (not level 1's score1).
std::optional<int> level1VariantBestScore();
void clearLevel1VariantBestScore();

}  // namespace osk::social
