// The scenes "level1" to "level16": the level scene made with each level's definition.
#pragma once

#include "level/levelscene.h"
#include "platform/scene/scenemanager.h"

namespace osk::level {

void registerLevelScenes(SceneManager& manager);

// The options of level n's scene: its definition and the per-level best score scoreN.
LevelSceneOptions levelSceneOptions(int n);

}  // namespace osk::level
