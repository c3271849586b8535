// The scenes "level1" to "level16": the level scene made with each level's definition.
#pragma once

#include <functional>

#include "level/levelscene.h"
#include "platform/scene/scenemanager.h"

namespace osk::levels {

// `wrap`, when given, wraps each scene's factory (the app lays scenes out against the
// screen as it is when they are made).
void registerLevelScenes(SceneManager& manager, const std::function<SceneFactory(SceneFactory)>& wrap = {});

// The options of level n's scene: its definition and the per-level best score scoreN.
level::LevelSceneOptions levelSceneOptions(int n);

}  // namespace osk::levels
