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

void registerLevelScenes(SceneManager& manager) {
    for (int n = 1; n <= levels::levelCount; ++n)
        manager.registerScene("level" + std::to_string(n),
                              [n] { return std::make_unique<LevelScene>(levelSceneOptions(n)); });
}

}  // namespace osk::level
