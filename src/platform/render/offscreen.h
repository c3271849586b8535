// A software renderer drawing into a surface of a given pixel size, for frames that
// are written to PNG files rather than shown (the runner's screenshots, benchmarks).
#pragma once

#include <filesystem>

struct SDL_Surface;
struct SDL_Renderer;

namespace osk {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    // false (with the reason on stderr) when the file could not be written.
    bool savePng(const std::filesystem::path& file) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace osk
