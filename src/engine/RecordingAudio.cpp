#include "engine/RecordingAudio.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void RecordingAudio::PlayMusic(int track, float volume, bool loop) {
    Record({Call::Kind::PlayMusic, track, ClampVolume(volume), loop, 0.0f});
    track_ = track;
    volume_ = ClampVolume(volume);
    playing_ = true;
    fadeEnd_ = -1.0;
}

void RecordingAudio::StopMusic(float fadeSeconds) {
    Record({Call::Kind::StopMusic, -1, 0.0f, false, fadeSeconds});
    if (!IsMusicPlaying()) return;
    if (fadeSeconds > 0.0f) {
        if (fadeEnd_ < 0.0) fadeEnd_ = Time::unscaledTime() + fadeSeconds;
    } else {
        playing_ = false;
        track_ = -1;
        fadeEnd_ = -1.0;
    }
}

void RecordingAudio::SetMusicVolume(float volume) {
    Record({Call::Kind::SetMusicVolume, -1, ClampVolume(volume), false, 0.0f});
    volume_ = ClampVolume(volume);
}

bool RecordingAudio::IsMusicPlaying() const {
    if (!playing_) return false;
    return fadeEnd_ < 0.0 || Time::unscaledTime() < fadeEnd_;
}

void RecordingAudio::PlayClip(int clip, float volume) {
    Record({Call::Kind::PlayClip, clip, ClampVolume(volume), false, 0.0f});
}

void RecordingAudio::StopClips() {
    Record({Call::Kind::StopClips, -1, 0.0f, false, 0.0f});
}

std::size_t RecordingAudio::Count(Call::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.kind == kind; }));
}

std::size_t RecordingAudio::Count(Call::Kind kind, int number) const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(),
                      [kind, number](const Call& c) { return c.kind == kind && c.number == number; }));
}

}  // namespace engine
