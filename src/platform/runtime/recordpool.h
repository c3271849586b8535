// Finished timer and animation records, kept for reuse so that starting one in play
// allocates nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace osk::detail {

template <class Record>
class RecordPool {
public:
    // Up to this many finished records are kept, and a few are made up front; a list of
    // live records with room for as many then never grows in steady play.
    static constexpr std::size_t kLimit = 32, kAtStart = 8;

    RecordPool() {
        spare_.reserve(kLimit);
        for (std::size_t i = 0; i < kAtStart; ++i) spare_.push_back(std::make_shared<Record>());
    }

    std::shared_ptr<Record> take() {
        if (spare_.empty()) return std::make_shared<Record>();
        auto record = std::move(spare_.back());
        spare_.pop_back();
        return record;
    }

    // Drops the finished records from `live`, in order; those that no handle names are
    // emptied now (dropping what their callbacks hold) and kept for reuse.
    void dropFinished(std::vector<std::shared_ptr<Record>>& live) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < live.size(); ++i) {
            auto& r = live[i];
            if (!r->finished) {
                if (kept != i) live[kept] = std::move(r);
                ++kept;
            } else if (r.use_count() == 1 && spare_.size() < kLimit) {
                *r = Record{};
                spare_.push_back(std::move(r));
            }
        }
        live.resize(kept);
    }

private:
    std::vector<std::shared_ptr<Record>> spare_;
};

}  // namespace osk::detail
