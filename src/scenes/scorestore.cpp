#include "scenes/scorestore.h"

#include <limits>

namespace osk::frontend {

namespace {
// A value that is no whole number of points (a hand-edited or damaged file) counts as none.
std::optional<int> storedScore(const KeyValueStore& store, const std::string& key) {
    const std::optional<nlohmann::json> value = store.get(key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    const auto score = value->get<long long>();
    if (score < std::numeric_limits<int>::min() || score > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(score);
}
}  // namespace

std::string scoreKey(int level) { return "levelscore" + std::to_string(level); }

SyncedScores syncScores(KeyValueStore& store) {
    SyncedScores synced;
    for (int n = 1; n <= level::kLevelCount; ++n) {
        const std::string key = scoreKey(n);
        if (const std::optional<int> best = level::perLevelBestScore(n)) {
            synced[n - 1] = best;
            store.set(key, *best);
            store.save();
        } else {
            synced[n - 1] = storedScore(store, key);
        }
    }
    return synced;
}

}  // namespace osk::frontend
