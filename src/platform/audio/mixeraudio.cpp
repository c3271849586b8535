// The SDL_mixer backend: short sounds as chunks on free channels, one music stream.
#include <filesystem>
#include <iostream>
#include <set>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "platform/audio/mixeraudio.h"
#include "platform/runtime/eventlog.h"

namespace osk {

namespace {

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL reaches the sound card through ALSA, which prints its own lines on stderr for every
// device it cannot find; the game says what matters in one line of its own instead. SDL
// loads the same shared library, so its error handler is the one set here. Where ALSA is
// not installed there is nothing to quiet.
void quietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
        return true;  // the library stays loaded with the handler in it
    }();
    (void)done;
}

class MixerAudio : public AudioBackend {
public:
    explicit MixerAudio(std::string resourceDir) : resourceDir_(std::move(resourceDir)) {
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            silent("no audio device", SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            silent("the audio device did not open", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(16);  // impacts overlap
        open_ = true;
    }

    ~MixerAudio() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Entry& e : sounds_) release(e);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SoundId load(const std::string& file, bool stream) override {
        Entry entry{file, stream, true, nullptr, nullptr};
        if (open_) {
            const std::string path = (std::filesystem::path(resourceDir_) / file).string();
            if (stream) entry.music = Mix_LoadMUS(path.c_str());
            else entry.chunk = Mix_LoadWAV(path.c_str());
            // A sound that will not load plays as silence; the game goes on.
            if (!entry.music && !entry.chunk && warnedFiles_.insert(file).second)
                std::cerr << "oskamir: cannot load the sound " << path << ": " << Mix_GetError() << "\n";
        }
        sounds_.push_back(entry);
        return SoundId(sounds_.size());
    }

    void play(SoundId sound, int loops) override {
        Entry* e = find(sound);
        if (!e) return;
        emitEvent(e->stream ? "music" : "sound", e->file);
        if (e->chunk) Mix_PlayChannel(-1, e->chunk, loops);
        // Mix_PlayMusic counts plays, not repeats.
        if (e->music) Mix_PlayMusic(e->music, loops < 0 ? -1 : loops + 1);
    }

    void stopAll() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }

    void dispose(SoundId sound) override {
        if (Entry* e = find(sound)) release(*e);
    }

    void pauseAll(bool paused) override {
        if (!open_) return;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    struct Entry {
        std::string file;
        bool stream = false;
        bool loaded = false;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };

    static void silent(const char* why, const char* detail) {
        static bool said = false;
        if (!said) std::cerr << "oskamir: " << why << " (" << detail << "); the game plays without sound\n";
        said = true;
    }

    Entry* find(SoundId sound) {
        if (sound < 1 || sound > SoundId(sounds_.size()) || !sounds_[sound - 1].loaded) return nullptr;
        return &sounds_[sound - 1];
    }

    static void release(Entry& e) {
        // Freeing halts whatever still plays it.
        if (e.chunk) Mix_FreeChunk(e.chunk);
        if (e.music) Mix_FreeMusic(e.music);
        e.chunk = nullptr;
        e.music = nullptr;
        e.loaded = false;
    }

    std::string resourceDir_;
    bool open_ = false;
    std::vector<Entry> sounds_;
    std::set<std::string> warnedFiles_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudio(const std::string& resourceDir) {
    return std::make_unique<MixerAudio>(resourceDir);
}

}  // namespace osk
