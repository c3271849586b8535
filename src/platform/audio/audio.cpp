#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/runtime/eventlog.h"

namespace osk {

// ---- Audio ----

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

SoundId Audio::loadSound(const std::string& file) { return backend_->load(file, false); }
SoundId Audio::loadStream(const std::string& file) { return backend_->load(file, true); }

void Audio::play(SoundId sound, int loops) {
    if (sound != 0) backend_->play(sound, loops);
}

void Audio::stopAll() { backend_->stopAll(); }

void Audio::dispose(SoundId sound) {
    if (sound != 0) backend_->dispose(sound);
}

void Audio::pauseAll(bool paused) { backend_->pauseAll(paused); }

// ---- RecordingAudio ----

SoundId RecordingAudio::load(const std::string& file, bool stream) {
    sounds_.push_back({file, stream, true});
    calls_.push_back("load " + file);
    return SoundId(sounds_.size());
}

void RecordingAudio::play(SoundId sound, int) {
    if (sound < 1 || sound > SoundId(sounds_.size()) || !sounds_[sound - 1].loaded) return;
    const Entry& entry = sounds_[sound - 1];
    calls_.push_back("play " + entry.file);
    emitEvent(entry.stream ? "music" : "sound", entry.file);
}

void RecordingAudio::stopAll() { calls_.push_back("stop"); }

void RecordingAudio::dispose(SoundId sound) {
    if (sound < 1 || sound > SoundId(sounds_.size()) || !sounds_[sound - 1].loaded) return;
    sounds_[sound - 1].loaded = false;
    calls_.push_back("dispose " + sounds_[sound - 1].file);
}

void RecordingAudio::pauseAll(bool paused) { calls_.push_back(paused ? "pause" : "resume"); }

std::size_t RecordingAudio::loadedCount() const {
    return std::size_t(std::count_if(sounds_.begin(), sounds_.end(), [](const Entry& e) { return e.loaded; }));
}

}  // namespace osk
