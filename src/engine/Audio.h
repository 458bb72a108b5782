#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The sound player: background music by track number and one-shot sound clips by clip number.
// Content gives the file of each number (SetMusicFiles, SetClipFiles). Volumes run from 0 to 1 and
// are clamped. A number without a file, or a file that cannot be read, is logged once and skipped.
class Audio {
public:
    virtual ~Audio() = default;

    void SetMusicFiles(std::vector<std::string> files) { musicFiles_ = std::move(files); }
    void SetClipFiles(std::vector<std::string> files) { clipFiles_ = std::move(files); }
    const std::vector<std::string>& musicFiles() const { return musicFiles_; }
    const std::vector<std::string>& clipFiles() const { return clipFiles_; }
    // Folders that relative file names are looked up in, first to last.
    void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    const std::vector<std::string>& roots() const { return roots_; }

    // Starts `track` from its beginning, replacing whatever plays (a fade-out included).
    virtual void PlayMusic(int track, float volume, bool loop = true) = 0;
    // Stops at once when fadeSeconds <= 0, else fades out over fadeSeconds.
    virtual void StopMusic(float fadeSeconds = 0.0f) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // True while a track sounds, during a fade-out too.
    virtual bool IsMusicPlaying() const = 0;
    // Plays `clip` once; clips overlap each other and the music.
    virtual void PlayClip(int clip, float volume = 1.0f) = 0;
    // Cuts every clip that still sounds; the music plays on.
    virtual void StopClips() = 0;

    // The installed player; a silent one until the program installs another. Not owned.
    static Audio& Get();
    static void Install(Audio* audio);  // null restores the silent one

    static float ClampVolume(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

protected:
    // The file of a number, or empty (logged once) when the list has none.
    std::string MusicFile(int track) const;
    std::string ClipFile(int clip) const;

private:
    std::vector<std::string> musicFiles_;
    std::vector<std::string> clipFiles_;
    std::vector<std::string> roots_;
};

}  // namespace engine
