#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

// The background music of the main scene: one track at a time by track number, stopped with a
// fade-out that counts fixed steps, so that fast battle and slow motion do not change it.
// Tracks: 0 guild hall, 1 the lists, 2 battle start, 9 gift scene, 10 new class and dungeon result;
// story scripts name any track.
class BGMmanager : public engine::Component {
public:
    // The tracks' files by track number, content.
    std::vector<std::string> BGMs;
    // The track that plays; -1 for none, and from the moment a stop is asked for.
    int nowBGM = -1;
    engine::RoutineHandle corFadeOut;

    // Switches to track i; the track that already plays goes on without restarting.
    void Play(int i);
    // Stops the music: at once for dur 0 or less, else fading out over dur seconds.
    void Stop(float dur);
    // Sets the music's volume at once.
    void SetVolume(float vol);

    // The delivered track list: a JSON array of file names, position n being track n.
    bool LoadContent(std::string_view relativePath);
    static constexpr std::string_view kContentList = "sounds/MusicTracks.json";

    // The component's audio source: the program's one music player. Looked up at each use, since
    // the installed player can change (a test's recorder, the desktop program closing).
    engine::Audio& myAudio() const;

protected:
    void Awake() override;

private:
    engine::Routine FadeOut(float dur);
    float MusicVolume() const;
};

}  // namespace game
