#pragma once

#include <cstddef>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// The silent player: plays nothing and records every call, for tests and for runs without a sound
// device. Music counts as playing from PlayMusic until StopMusic, or until its fade-out has passed
// in unscaled game time.
class RecordingAudio : public Audio {
public:
    // Without `keepCalls` only the playing state is kept: the program's fallback player serves runs
    // of any length whose calls nobody reads, and a record of them would only grow.
    explicit RecordingAudio(bool keepCalls = true) : keepCalls_(keepCalls) {}

    struct Call {
        enum class Kind { PlayMusic, StopMusic, SetMusicVolume, PlayClip, StopClips };
        Kind kind;
        int number = -1;  // track or clip; -1 for calls without one
        float volume = 0.0f;
        bool loop = false;
        float fadeSeconds = 0.0f;
    };

    void PlayMusic(int track, float volume, bool loop = true) override;
    void StopMusic(float fadeSeconds = 0.0f) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    void PlayClip(int clip, float volume = 1.0f) override;
    void StopClips() override;

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t Count(Call::Kind kind) const;
    // The calls of that kind for track or clip number.
    std::size_t Count(Call::Kind kind, int number) const;
    void Clear() { calls_.clear(); }
    int currentTrack() const { return IsMusicPlaying() ? track_ : -1; }  // -1 when silent
    float musicVolume() const { return volume_; }

private:
    void Record(const Call& call) {
        if (keepCalls_) calls_.push_back(call);
    }

    bool keepCalls_;
    std::vector<Call> calls_;
    int track_ = -1;
    float volume_ = 0.0f;
    bool playing_ = false;
    double fadeEnd_ = -1.0;  // unscaled time at which a fade-out ends; -1 when none runs
};

}  // namespace engine
