#pragma once

#include <functional>
#include <string>

namespace services {

// How a rewarded video ended; the numbers are the game's.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

// The advertising service: rewarded videos of the default placement. The result of a show arrives
// through its callback on the main thread during a later frame, never inside Show.
class RewardedVideos {
public:
    using ResultCallback = std::function<void(AdResult)>;

    virtual ~RewardedVideos() = default;

    virtual void Initialize(std::string gameId, bool testMode) = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    // A video is loaded and can be shown now.
    virtual bool IsReady() const = 0;
    // Plays a video; a show that cannot play answers Failed.
    virtual void Show(ResultCallback done) = 0;
};

}  // namespace services
