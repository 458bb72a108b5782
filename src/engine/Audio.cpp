#include "engine/Audio.h"

#include "engine/Log.h"
#include "engine/RecordingAudio.h"

namespace engine {
namespace {

Audio* g_installed = nullptr;

std::string FileOf(const std::vector<std::string>& files, int number, const char* kind) {
    if (number < 0 || static_cast<std::size_t>(number) >= files.size() || files[number].empty()) {
        // The kind is part of the key, so track 3 and clip 3 are each reported once.
        const std::string key = std::string("audio.nofile.") + kind + "." + std::to_string(number);
        Log::Once(LogLevel::Warning, key, std::string("No file for ") + kind + " " + std::to_string(number));
        return {};
    }
    return files[number];
}

}  // namespace

Audio& Audio::Get() {
    static RecordingAudio silent(false);
    return g_installed != nullptr ? *g_installed : silent;
}

void Audio::Install(Audio* audio) {
    g_installed = audio;
}

std::string Audio::MusicFile(int track) const {
    return FileOf(musicFiles_, track, "music track");
}
std::string Audio::ClipFile(int clip) const {
    return FileOf(clipFiles_, clip, "sound clip");
}

}  // namespace engine
