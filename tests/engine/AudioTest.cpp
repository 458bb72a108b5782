#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "support/HeadlessDriver.h"

namespace {

using Kind = engine::RecordingAudio::Call::Kind;

TEST(RecordingAudio, RecordsEveryCallAndTracksThePlayingState) {
    testing_support::HeadlessDriver driver(0.1);
    engine::RecordingAudio audio;
    audio.SetMusicFiles({"a.ogg", "b.ogg"});

    audio.PlayMusic(1, 1.5f, true);  // volumes are clamped
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.currentTrack(), 1);
    audio.PlayClip(4, 0.3f);
    audio.PlayClip(4, 0.3f);  // one-shots may overlap
    audio.SetMusicVolume(-1.0f);
    // One PlayMusic, two PlayClip and one SetMusicVolume: each call is recorded, even a repeat
    // with the same arguments.
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls()[0].kind, Kind::PlayMusic);
    EXPECT_FLOAT_EQ(audio.calls()[0].volume, 1.0f);
    EXPECT_TRUE(audio.calls()[0].loop);
    EXPECT_EQ(audio.Count(Kind::PlayClip), 2u);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);

    // A fade-out sounds on until its time has passed in real time.
    audio.StopMusic(0.5f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    // At 0.1 s a step, four steps make 0.4 s, still inside the 0.5 s fade; two more make 0.6 s and
    // end it.
    driver.Step(4);
    EXPECT_TRUE(audio.IsMusicPlaying());
    driver.Step(2);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.currentTrack(), -1);

    audio.PlayMusic(0, 0.5f, false);
    audio.StopMusic(0.0f);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio.calls().back().fadeSeconds, 0.0f);
}

TEST(RecordingAudio, IsThePlayerUntilAnotherIsInstalled) {
    engine::RecordingAudio mine;
    engine::Audio& fallback = engine::Audio::Get();
    EXPECT_NE(&fallback, &mine);
    engine::Audio::Install(&mine);
    engine::Audio::Get().PlayClip(2);
    // `mine` is a local object, so it must be uninstalled before it goes out of scope. Null brings
    // the fallback back.
    engine::Audio::Install(nullptr);
    EXPECT_EQ(mine.Count(Kind::PlayClip), 1u);
    EXPECT_EQ(&engine::Audio::Get(), &fallback);
}

// The fallback serves whole runs without a sound device (the battle runner plays hundreds of
// battles in one process): it keeps the playing state, and no record of the calls that would only
// grow.
TEST(RecordingAudio, TheFallbackKeepsThePlayingStateButNoRecord) {
    testing_support::HeadlessDriver driver(0.1);
    auto* fallback = dynamic_cast<engine::RecordingAudio*>(&engine::Audio::Get());
    ASSERT_NE(fallback, nullptr);
    for (int i = 0; i < 1000; ++i) {
        fallback->PlayMusic(i % 3, 0.8f, true);
        fallback->SetMusicVolume(0.5f);
        fallback->PlayClip(i % 7);
    }
    EXPECT_TRUE(fallback->calls().empty());
    EXPECT_TRUE(fallback->IsMusicPlaying());
    EXPECT_EQ(fallback->currentTrack(), 999 % 3);
    EXPECT_FLOAT_EQ(fallback->musicVolume(), 0.5f);
    fallback->StopMusic(0.0f);
    EXPECT_FALSE(fallback->IsMusicPlaying());
}

}  // namespace
