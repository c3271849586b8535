/*
 * Forwards sound requests to a backend that Audio owns, and includes a backend that records calls
 * and emits events instead of playing.
 */
#include "platform/audio/audio.h"

#include "platform/runtime/eventlog.h"

namespace osk {

// ---- Audio ----

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

SoundId Audio::loadSound(const std::string& file) { return backend_->load(file, false); }
SoundId Audio::loadStream(const std::string& file) { return backend_->load(file, true); }

void Audio::play(SoundId sound, int loops) {
    // Id 0 stands for no sound and is dropped here, so callers can pass it on.
    if (sound != 0) backend_->play(sound, loops);
}

void Audio::stopAll() { backend_->stopAll(); }

void Audio::dispose(SoundId sound) {
    if (sound != 0) backend_->dispose(sound);
}

void Audio::pauseAll(bool paused) { backend_->pauseAll(paused); }

// ---- RecordingAudio ----

SoundId RecordingAudio::load(const std::string& file, bool stream) {
    // Loading the same file twice gives two ids, each disposed of separately.
    const SoundId id = ++lastId_;
    sounds_[id] = {file, stream};
    calls_.push_back("load " + file);
    return id;
}

void RecordingAudio::play(SoundId sound, int) {
    const auto found = sounds_.find(sound);
    // Unknown or disposed ids leave no trace in the log.
    if (found == sounds_.end()) return;
    calls_.push_back("play " + found->second.file);
    // Files from loadStream are reported as "music", those from loadSound as "sound".
    emitEvent(found->second.stream ? "music" : "sound", found->second.file);
}

void RecordingAudio::stopAll() { calls_.push_back("stop"); }

void RecordingAudio::dispose(SoundId sound) {
    const auto found = sounds_.find(sound);
    if (found == sounds_.end()) return;
    // Logged before the erase, which invalidates found.
    calls_.push_back("dispose " + found->second.file);
    sounds_.erase(found);
}

void RecordingAudio::pauseAll(bool paused) { calls_.push_back(paused ? "pause" : "resume"); }

}  // namespace osk
