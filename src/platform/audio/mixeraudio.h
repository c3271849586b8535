// The window's sound through SDL_mixer. Part of the desktop library, which only the
// window's program links: SDL_mixer's codecs are some twenty shared libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace osk {

// With no audio device it stays silent and says so once.
std::unique_ptr<AudioBackend> makeMixerAudio(const std::string& resourceDir);

}  // namespace osk
