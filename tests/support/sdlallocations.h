// Watches SDL's own allocations while it lives: the largest single block asked for.
// Every call goes on to the allocator that was there before, so blocks made before or
// after the watch are freed by the allocator that made them.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace osk::test {

class SdlAllocationWatch {
public:
    SdlAllocationWatch() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions(&watchMalloc, &watchCalloc, &watchRealloc, free_);
    }
    ~SdlAllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    SdlAllocationWatch(const SdlAllocationWatch&) = delete;
    SdlAllocationWatch& operator=(const SdlAllocationWatch&) = delete;

    std::size_t largest() const { return largest_; }

private:
    static void note(std::size_t size) { largest_ = std::max(largest_, size); }
    static void* SDLCALL watchMalloc(std::size_t size) { return note(size), malloc_(size); }
    static void* SDLCALL watchCalloc(std::size_t count, std::size_t size) {
        return note(count * size), calloc_(count, size);
    }
    static void* SDLCALL watchRealloc(void* block, std::size_t size) { return note(size), realloc_(block, size); }

    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::size_t largest_ = 0;
};

}  // namespace osk::test
