/*
 * Tests the music player by the calls it makes on a recording audio back-end: starting, stopping,
 * fading, changing volume and loading its track list. The Music fixture supplies the back-end, a
 * progress record with volume 0.4 and a player with made-up track names. Tests step the driver to
 * let fades run, and several clear the recorded calls first so that the counts cover only what
 * follows.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "progress/PlayerData.h"
#include "widgets/BGMmanager.h"
#include "widgets/WidgetTestScene.h"

using engine::RecordingAudio;
using Kind = engine::RecordingAudio::Call::Kind;
using game::BGMmanager;

namespace {

// Installs the recorder for its own life. The destructor body runs before the audio member goes,
// so the engine is not left with a pointer to a dead recorder.
struct InstalledAudio {
    RecordingAudio audio;
    InstalledAudio() { engine::Audio::Install(&audio); }
    ~InstalledAudio() { engine::Audio::Install(nullptr); }
};

// The music player with a recording audio back-end and a progress record holding the music volume.
// The record sits on an inactive object: only its settings are read.
class Music : public widgets_test::WidgetScene {
protected:
    // Has to stay the first member: members are built in order, and the references below are set
    // up with the recorder already installed.
    InstalledAudio installed;
    RecordingAudio& audio = installed.audio;
    game::PlayerData& player = [this]() -> game::PlayerData& {
        engine::Object& o = rt.CreateObject("PlayerData");
        // Switched off before the component is added, so the record never sits on an active
        // object.
        o.SetActive(false);
        game::PlayerData& p = o.AddComponent<game::PlayerData>();
        game::PlayerData::one = &p;
        p.MusicVolume = 0.4f;
        return p;
    }();
    BGMmanager& bgm = [this]() -> BGMmanager& {
        BGMmanager& b = rt.CreateObject("BGM").AddComponent<BGMmanager>();
        // Eleven tracks, 0 to 10, which makes 11 the first index out of range.
        for (int i = 0; i < 11; ++i)
            b.BGMs.push_back("track" + std::to_string(i) + ".ogg");
        return b;
    }();

    // The volumes in the order they were set, which for a fade is its whole curve.
    std::vector<float> VolumesSet() const {
        std::vector<float> v;
        for (const auto& c : audio.calls())
            if (c.kind == Kind::SetMusicVolume) v.push_back(c.volume);
        return v;
    }
};

TEST_F(Music, PlayStartsTheTrackAtTheMusicVolumeAndTheSameTrackDoesNotRestart) {
    bgm.Play(1);
    ASSERT_EQ(audio.Count(Kind::PlayMusic), 1u);
    EXPECT_EQ(audio.currentTrack(), 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.4f);
    EXPECT_EQ(audio.musicFiles(), bgm.BGMs);
    EXPECT_EQ(bgm.nowBGM, 1);

    // HeroList to NPCList: both ask for track 1.
    driver.Step(10);
    bgm.Play(1);
    EXPECT_EQ(audio.Count(Kind::PlayMusic), 1u);

    bgm.Play(0);
    EXPECT_EQ(audio.Count(Kind::PlayMusic), 2u);
    EXPECT_EQ(audio.currentTrack(), 0);
    EXPECT_EQ(bgm.nowBGM, 0);
}

TEST_F(Music, TrackOutsideTheListIsLoggedAndIgnored) {
    bgm.Play(2);
    // Just past the last index, far past it, and negative.
    for (int track : {11, 40, -3}) {
        bgm.Play(track);
        EXPECT_TRUE(engine::Log::Contains("Music track " + std::to_string(track) + " ignored"));
    }
    EXPECT_EQ(audio.Count(Kind::PlayMusic), 1u);
    EXPECT_EQ(audio.Count(Kind::StopMusic), 1u);  // the one before track 2
    EXPECT_EQ(audio.currentTrack(), 2);
    // A refused track leaves the playing one alone, in the recorder as well as in nowBGM.
    EXPECT_EQ(bgm.nowBGM, 2);
}

TEST_F(Music, StopWhenNothingPlaysChangesNothingAndStopZeroSilencesAtOnce) {
    bgm.Stop(1.0f);
    bgm.Stop(0.0f);
    EXPECT_TRUE(audio.calls().empty());

    bgm.Play(0);
    // Drops the calls made by Play, so that the count below is that of Stop alone.
    audio.Clear();
    bgm.Stop(0.0f);
    EXPECT_EQ(bgm.nowBGM, -1);
    EXPECT_EQ(audio.Count(Kind::StopMusic), 1u);
    EXPECT_EQ(audio.currentTrack(), -1);
    EXPECT_FALSE(bgm.corFadeOut.IsRunning());
}

struct FadeCase {
    const char* name;
    double frameSeconds;
    float timeScale;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class MusicFade : public Music, public ::testing::WithParamInterface<FadeCase> {};

// One second at 0.02 a step is 50 steps, and one driver frame advances the fade by one step
// whatever the frame time or time scale.
TEST_P(MusicFade, OneSecondFadeTakesFiftyFixedStepsWhateverTheClock) {
    const FadeCase& c = GetParam();
    driver.SetFrameSeconds(c.frameSeconds);
    driver.SetTimeScale(c.timeScale);
    bgm.Play(0);
    audio.Clear();
    bgm.Stop(1.0f);
    EXPECT_EQ(bgm.nowBGM, -1);  // from the call on no track counts as playing
    EXPECT_TRUE(bgm.corFadeOut.IsRunning());
    // One step short of the end: the music must still be playing here and stop on the next frame.
    driver.Step(49);
    EXPECT_EQ(audio.Count(Kind::StopMusic), 0u);
    driver.Step();
    EXPECT_EQ(audio.Count(Kind::StopMusic), 1u);
    EXPECT_EQ(audio.currentTrack(), -1);
    EXPECT_FALSE(bgm.corFadeOut.IsRunning());

    const std::vector<float> volumes = VolumesSet();
    ASSERT_EQ(volumes.size(), 50u);
    // Falls in a straight line from the full 0.4 at k = 0 to 0.4 * 0.02 = 0.008 at k = 49. Silence
    // comes from the StopMusic call, not from a volume of zero.
    for (std::size_t k = 0; k < volumes.size(); ++k)
        EXPECT_NEAR(volumes[k], 0.4f * (1.0f - 0.02f * static_cast<float>(k)), 1e-5) << "step " << k;
}

// Rows that would give other lengths if the fade followed the clock: at 0.02 a frame, scaled time
// would end it after about 17 frames at scale 3 and 100 at scale 0.5, and real frame time would
// need 60 frames at sixty a second.
INSTANTIATE_TEST_SUITE_P(Clocks, MusicFade,
                         ::testing::Values(FadeCase{"FiftyFramesASecond", 0.02, 1.0f},
                                           FadeCase{"SixtyFramesASecond", 1.0 / 60.0, 1.0f},
                                           FadeCase{"FastBattle", 0.02, 3.0f},
                                           FadeCase{"SlowMotion", 0.02, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Music, StopDuringAFadeIsIgnoredAndPlayEndsTheFade) {
    bgm.Play(0);
    bgm.Stop(1.0f);
    driver.Step(10);
    audio.Clear();
    // Neither an immediate stop nor a shorter fade cuts the running fade short.
    bgm.Stop(0.0f);
    bgm.Stop(0.2f);
    EXPECT_EQ(audio.Count(Kind::StopMusic), 0u);

    // The fading track is asked for again: nowBGM is already -1, so it restarts at full volume.
    bgm.Play(0);
    EXPECT_EQ(audio.Count(Kind::PlayMusic), 1u);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.4f);
    EXPECT_EQ(bgm.nowBGM, 0);
    EXPECT_FALSE(bgm.corFadeOut.IsRunning());
    audio.Clear();
    // The fade had 40 of its 50 steps left, so 60 frames would show a volume change or a stop if
    // it were still alive.
    driver.Step(60);
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(audio.currentTrack(), 0);
}

TEST_F(Music, FadeFromVolumeZeroStaysSilent) {
    player.MusicVolume = 0.0f;
    bgm.Play(3);
    EXPECT_EQ(audio.musicVolume(), 0.0f);
    bgm.Stop(0.5f);
    // Half a second is 25 steps, and the 5 extra frames must add nothing.
    driver.Step(30);
    for (float v : VolumesSet())
        EXPECT_EQ(v, 0.0f);
    // Nothing was cleared after Play, so a count of exactly 25 also shows that Play sets its
    // starting volume without a SetMusicVolume call.
    EXPECT_EQ(VolumesSet().size(), 25u);
}

TEST_F(Music, SetVolumeChangesThePlayingMusicAtOnce) {
    bgm.Play(1);
    bgm.SetVolume(0.7f);
    // The new volume reaches the back-end without a frame being stepped, and the track is not
    // started again.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);
    EXPECT_EQ(audio.currentTrack(), 1);
    EXPECT_EQ(audio.Count(Kind::PlayMusic), 1u);
}

TEST_F(Music, DeliveredTrackListCoversEveryFixedTrack) {
    // A second player beside the fixture's, so the delivered list is not mixed with the made-up
    // names. Both use the same recorder.
    BGMmanager& delivered = rt.CreateObject("Delivered").AddComponent<BGMmanager>();
    ASSERT_TRUE(delivered.LoadContent(BGMmanager::kContentList));
    // Tracks 0, 1, 2, 9 and 10 are asked for by the game itself.
    ASSERT_GE(delivered.BGMs.size(), 11u);
    for (const std::string& file : delivered.BGMs)
        EXPECT_FALSE(file.empty());
    // The highest of the fixed tracks, so a list that is too short would fail here.
    delivered.Play(10);
    EXPECT_EQ(audio.currentTrack(), 10);
}

TEST_F(Music, MissingTrackListKeepsTheTracks) {
    // A failed load reports false and must leave the eleven names already there untouched.
    EXPECT_FALSE(bgm.LoadContent("sounds/no-such-list.json"));
    EXPECT_EQ(bgm.BGMs.size(), 11u);
}

}  // namespace
