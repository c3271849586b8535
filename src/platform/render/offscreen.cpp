/*
 * Creates a surface with a software renderer over it and hands that surface to the PNG writer on
 * request.
 */
#include "platform/render/offscreen.h"

#include "platform/render/png.h"

#include <SDL.h>

#include <iostream>
#include <string>

namespace osk {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Catches both failures: without a surface no renderer is tried, so a null renderer_ alone
    // marks the target unusable.
    if (!renderer_) std::cerr << "oskamir: no offscreen renderer: " << SDL_GetError() << "\n";
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes first because it still refers to the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenTarget::savePng(const std::filesystem::path& file) const {
    if (!renderer_) return false;
    std::string problem;
    if (!writePng(surface_, file, problem)) {
        std::cerr << "oskamir: cannot write " << file.string() << ": " << problem << "\n";
        return false;
    }
    return true;
}

}  // namespace osk
