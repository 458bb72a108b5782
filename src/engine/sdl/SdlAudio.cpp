#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string_view>

#include "engine/Log.h"
#include "engine/sdl/ContentPath.h"

namespace engine::sdl {
namespace {

// Rounds to SDL_mixer's scale, where MIX_MAX_VOLUME is 128: 0.5 becomes 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(Audio::ClampVolume(v) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device, the game is silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // The dummy driver's thread sleeps one buffer's length per round and closing waits for that
    // round: a short buffer there keeps a headless exit from waiting.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool dummy = driver != nullptr && std::string_view(driver) == "dummy";
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, dummy ? 256 : 2048) != 0) {
        Log::Warning(std::string("No sound device, the game is silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // The order matters: playback stops, the sounds are freed, and then the mixer they belong to
    // is closed.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, m] : music_)
        Mix_FreeMusic(m);
    for (auto& [file, c] : clips_)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::Resolve(const std::string& file) {
    const std::string path = ResolveContentPath(file, roots());
    if (path.empty()) {
        failed_.insert(file);
        Log::Once(LogLevel::Warning, "sound." + file, "Sound file not found: " + file);
    }
    return path;
}

template <class Sound, class Load>
Sound* SdlAudio::Cached(std::unordered_map<std::string, Sound*>& cache, const std::string& file, Load load) {
    // An empty name gives no sound and is neither logged nor recorded as failed.
    if (file.empty() || failed_.count(file) != 0) return nullptr;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    const std::string path = Resolve(file);
    if (path.empty()) return nullptr;
    Sound* sound = load(path.c_str());
    if (sound == nullptr) {
        failed_.insert(file);
        Log::Once(LogLevel::Warning, "sound." + file,
                  "Sound file unreadable: " + file + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    cache.emplace(file, sound);
    return sound;
}

Mix_Music* SdlAudio::MusicOf(const std::string& file) {
    return Cached(music_, file, [](const char* path) { return Mix_LoadMUS(path); });
}

Mix_Chunk* SdlAudio::ClipOf(const std::string& file) {
    return Cached(clips_, file, [](const char* path) { return Mix_LoadWAV(path); });
}

void SdlAudio::PlayMusic(int track, float volume, bool loop) {
    const std::string file = MusicFile(track);
    if (!open_) return;
    // The old track stops before the new one is looked up, so an unreadable file gives silence and
    // not the previous music.
    Mix_HaltMusic();
    Mix_Music* m = MusicOf(file);
    if (m == nullptr) return;
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        Log::Once(LogLevel::Warning, "sound.play." + file,
                  "Music could not play: " + file + " (" + Mix_GetError() + ")");
    }
}

void SdlAudio::StopMusic(float fadeSeconds) {
    if (!open_ || Mix_PlayingMusic() == 0) return;
    if (fadeSeconds > 0.0f) {
        // A fade already running is left to finish, so repeated calls do not restart it. The
        // length is in milliseconds: 1.5 seconds become 1500.
        if (Mix_FadingMusic() != MIX_FADING_OUT)
            Mix_FadeOutMusic(static_cast<int>(std::lround(fadeSeconds * 1000.0f)));
    } else {
        Mix_HaltMusic();
    }
}

void SdlAudio::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
}

bool SdlAudio::IsMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

void SdlAudio::PlayClip(int clip, float volume) {
    const std::string file = ClipFile(clip);
    if (!open_) return;
    Mix_Chunk* c = ClipOf(file);
    if (c == nullptr) return;
    // A free channel, or the one that has played longest; its volume is this play's.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    // Halting first keeps the new volume from being heard on the sound that is cut off.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, c, 0);
}

void SdlAudio::StopClips() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace engine::sdl
