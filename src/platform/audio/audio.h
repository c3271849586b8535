// Short sounds and a music stream. The game plays through SDL_mixer (mixeraudio.h, in
// the desktop library); the runner and the tests through a backend that records every call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/recentlog.h"

namespace osk {

using SoundId = int;  // 0 is no sound

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual SoundId load(const std::string& file, bool stream) = 0;
    virtual void play(SoundId sound, int loops) = 0;  // loops: extra plays, -1 endless
    virtual void stopAll() = 0;
    virtual void dispose(SoundId sound) = 0;
    virtual void pauseAll(bool paused) = 0;
};

class Audio {
public:
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    SoundId loadSound(const std::string& file);
    SoundId loadStream(const std::string& file);
    void play(SoundId sound, int loops = 0);
    void stopAll();
    void dispose(SoundId sound);  // nil-safe
    void pauseAll(bool paused);
    AudioBackend& backend() { return *backend_; }

private:
    std::unique_ptr<AudioBackend> backend_;
};

// Records "load NAME", "play NAME", "stop", "dispose NAME" lines (the recent ones), and
// reports each play to the event log as "sound NAME" or "music NAME". A disposed sound
// is forgotten; its id is never given again.
class RecordingAudio : public AudioBackend {
public:
    SoundId load(const std::string& file, bool stream) override;
    void play(SoundId sound, int loops) override;
    void stopAll() override;
    void dispose(SoundId sound) override;
    void pauseAll(bool paused) override;
    const std::vector<std::string>& calls() const { return calls_.entries(); }
    std::size_t loadedCount() const { return sounds_.size(); }

private:
    struct Entry {
        std::string file;
        bool stream = false;
    };
    std::map<SoundId, Entry> sounds_;  // the loaded ones
    SoundId lastId_ = 0;
    RecentLog<std::string> calls_;
};

}  // namespace osk
