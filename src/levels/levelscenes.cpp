/*
 * Ties level numbers to scenes: registration stores a factory under each name, and a level's
 * options are put together when its factory runs.
 */
#include "levels/levelscenes.h"

#include <string>

#include "level/bestscores.h"
#include "levels/levels.h"

namespace osk::levels {

level::LevelSceneOptions levelSceneOptions(int n) {
    return {.definition = definition(n),
            .perLevelBest = {.get = [n] { return level::perLevelBestScore(n); },
                             .set = [n](int score) { level::setPerLevelBestScore(n, score); }},
            .microblogShare = nullptr};
}

void registerLevelScenes(SceneManager& manager, const std::function<SceneFactory(SceneFactory)>& wrap) {
    for (int n = 1; n <= level::kLevelCount; ++n) {
        // n is captured by value because the factory can run after the loop variable has changed
        // or gone.
        SceneFactory factory = [n] { return std::make_unique<level::LevelScene>(levelSceneOptions(n)); };
        manager.registerScene("level" + std::to_string(n), wrap ? wrap(std::move(factory)) : std::move(factory));
    }
}

}  // namespace osk::levels
