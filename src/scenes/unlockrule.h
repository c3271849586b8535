// Which levels the level select opens, and what a locked level says it needs.
#pragma once

#include <string>

#include "scenes/scorestore.h"

namespace osk::frontend {

// Points needed from level n - 1 to open level n (2 to 16); 0 for level 1.
int unlockThreshold(int level);

// Level 1 always; a later level once the level before has a synced score of at least
// the level's threshold.
bool isLevelUnlocked(int level, const SyncedScores& scores);

// The message line for a locked level: the threshold, and the score of the level
// before when it has one.
std::string lockMessage(int level, const SyncedScores& scores);

}  // namespace osk::frontend
