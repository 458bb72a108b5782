#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

// The sound player on SDL_mixer. Files are read on first use (and kept); a file that cannot be read
// is logged once and skipped from then on. Without a sound device everything is silent (logged once).
class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return open_; }

    void PlayMusic(int track, float volume, bool loop = true) override;
    void StopMusic(float fadeSeconds = 0.0f) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    void PlayClip(int clip, float volume = 1.0f) override;
    void StopClips() override;

    static constexpr int kChannels = 16;

private:
    Mix_Music* MusicOf(const std::string& file);
    Mix_Chunk* ClipOf(const std::string& file);
    // The sound of `file` from `cache`, read with `load` on first use.
    template <class Sound, class Load>
    Sound* Cached(std::unordered_map<std::string, Sound*>& cache, const std::string& file, Load load);
    std::string Resolve(const std::string& file);

    bool open_ = false;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::set<std::string> failed_;
};

}  // namespace engine::sdl
