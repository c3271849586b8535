/*
 * Registers one factory per level number; a level's definition is fetched and its LevelScene made
 * only when that factory runs.
 */
#include "level/levelscenes.h"

#include <string>

#include "level/bestscores.h"
#include "levels/levels.h"

namespace osk::level {

LevelSceneOptions levelSceneOptions(int n) {
    return {.definition = levels::definition(n),
            .perLevelBest = {.get = [n] { return perLevelBestScore(n); },
                             .set = [n](int score) { setPerLevelBestScore(n, score); }},
            .microblogShare = nullptr};
}

void registerLevelScenes(SceneManager& manager, const std::function<SceneFactory(SceneFactory)>& wrap) {
    for (int n = 1; n <= kLevelCount; ++n) {
        // n is captured by value, as the factory runs after the loop variable is gone.
        SceneFactory factory = [n] { return std::make_unique<LevelScene>(levelSceneOptions(n)); };
        manager.registerScene("level" + std::to_string(n), wrap ? wrap(std::move(factory)) : std::move(factory));
    }
}

}  // namespace osk::level
