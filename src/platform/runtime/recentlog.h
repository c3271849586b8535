// The recent entries of a record that would otherwise grow for as long as the program
// runs (the runner's lines, the recording services' calls). Readers see a vector of
// at least the last `limit` entries in order; once it holds twice that many, the
// older ones go, so that keeping it costs constant time per entry.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace osk {

template <class T>
class RecentLog {
public:
    static constexpr std::size_t kDefaultLimit = 1024;

    explicit RecentLog(std::size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

    void push_back(T entry) {
        if (entries_.size() >= 2 * limit_) {
            const std::size_t old = entries_.size() - limit_ + 1;
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(old));
            dropped_ += old;
        }
        entries_.push_back(std::move(entry));
    }

    const std::vector<T>& entries() const { return entries_; }
    // How many of the oldest entries are gone.
    std::size_t dropped() const { return dropped_; }

private:
    std::size_t limit_;
    std::size_t dropped_ = 0;
    std::vector<T> entries_;
};

}  // namespace osk
