#include "platform/render/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>

namespace osk {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) std::cerr << "oskamir: no offscreen renderer: " << SDL_GetError() << "\n";
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenTarget::savePng(const std::filesystem::path& file) const {
    if (!renderer_) return false;
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        std::cerr << "oskamir: cannot write " << file.string() << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace osk
