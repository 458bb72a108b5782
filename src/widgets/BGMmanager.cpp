#include "widgets/BGMmanager.h"

#include <nlohmann/json.hpp>

#include "data/ContentFile.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "progress/PlayerData.h"

namespace game {

void BGMmanager::Awake() {
    nowBGM = -1;
}

engine::Audio& BGMmanager::myAudio() const {
    return engine::Audio::Get();
}

float BGMmanager::MusicVolume() const {
    const PlayerData* player = PlayerData::one.get();
    return player == nullptr ? 1.0f : player->MusicVolume;
}

void BGMmanager::Play(int i) {
    if (i == nowBGM) return;
    // Track numbers come from story scripts too: one outside the list is logged and ignored.
    if (i < 0 || static_cast<std::size_t>(i) >= BGMs.size()) {
        engine::Log::Warning("Music track " + std::to_string(i) + " ignored: the list has " +
                             std::to_string(BGMs.size()) + " tracks");
        return;
    }
    engine::Audio& audio = myAudio();
    audio.StopMusic(0.0f);
    StopRoutine(corFadeOut);
    corFadeOut = {};
    if (audio.musicFiles() != BGMs) audio.SetMusicFiles(BGMs);
    audio.PlayMusic(i, MusicVolume());
    nowBGM = i;
}

void BGMmanager::Stop(float dur) {
    if (nowBGM < 0) return;  // silent, or a fade-out already runs
    nowBGM = -1;
    if (dur <= 0.0f) {
        myAudio().StopMusic(0.0f);
        return;
    }
    corFadeOut = StartRoutine(FadeOut(dur));
}

void BGMmanager::SetVolume(float vol) {
    myAudio().SetMusicVolume(vol);
}

engine::Routine BGMmanager::FadeOut(float dur) {
    // The clock advances by the fixed step once a frame, whatever the frame time or time scale.
    // Counted in whole steps so that a 1 s fade ends after exactly 50 of them.
    const std::int64_t length = engine::TimeState::ToTicks(dur);
    const std::int64_t step = engine::TimeState::ToTicks(engine::TimeState::kFixedDeltaTime);
    for (std::int64_t elapsed = 0; elapsed < length; elapsed += step) {
        const float t = static_cast<float>(static_cast<double>(elapsed) / 1e6);
        myAudio().SetMusicVolume(MusicVolume() * (1.0f - t / dur));
        co_await engine::NextFrame();
    }
    myAudio().StopMusic(0.0f);
    nowBGM = -1;
    corFadeOut = {};
}

bool BGMmanager::LoadContent(std::string_view relativePath) {
    const std::optional<std::string> text = ContentFile::ReadText(relativePath);
    if (!text) return false;
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array()) {
        engine::Log::Warning("Music track list " + std::string(relativePath) +
                             " is not a list of file names");
        return false;
    }
    std::vector<std::string> files;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_string()) {
            engine::Log::Warning("Music track list " + std::string(relativePath) + ": entry " +
                                 std::to_string(files.size()) + " is not a file name");
            return false;
        }
        files.push_back(entry.get<std::string>());
    }
    BGMs = std::move(files);
    return true;
}

}  // namespace game
