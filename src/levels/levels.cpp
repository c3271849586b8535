/*
 * Turns a level number into its definition by calling the one matching function from a table.
 */
#include "levels/levels.h"

#include <array>
#include <stdexcept>
#include <string>

#include "levels/leveldata.h"

namespace osk::levels {

const level::LevelDefinition& definition(int n) {
    using Maker = const level::LevelDefinition& (*)();
    static constexpr std::array<Maker, level::kLevelCount> makers = {
        level01, level02, level03, level04, level05, level06, level07, level08,
        level09, level10, level11, level12, level13, level14, level15, level16,
    };
    if (n < 1 || n > level::kLevelCount) {
        throw std::out_of_range("no level " + std::to_string(n));
    }
    // Level n is at index n - 1, so 16 reads makers[15]; operator[] does no range check, hence the
    // test above.
    return makers[static_cast<std::size_t>(n - 1)]();
}

}  // namespace osk::levels
