#include "scenes/scorestore.h"

#include <cstdint>
#include <limits>

namespace osk::frontend {

namespace {
// A value that is no whole number of points in the range of a score (a hand-edited or
// damaged file) counts as none.
std::optional<int> storedScore(const KeyValueStore& store, const std::string& key) {
    const std::optional<nlohmann::json> value = store.get(key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    // Numbers from 2^63 up are held unsigned; read as signed they would wrap to negative.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const auto score = value->get<std::int64_t>();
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
