/*
 * Plays music and clips through SdlAudio on SDL's dummy device, so no sound hardware is needed.
 * The fixture writes a short valid WAV into a temporary folder, and the tests hand that folder and
 * lists of file names to the player, then play by position in those lists. Results are read from
 * IsMusicPlaying() and from the shared engine log, which is cleared before each test so that
 * counts start at zero.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlLibrary.h"

namespace fs = std::filesystem;

namespace {

// A second of silence as an 8-bit mono WAV file.
void WriteWav(const fs::path& file) {
    const std::uint32_t rate = 8000;
    // Samples of 8 bits are unsigned in WAV, so silence is the middle value 128, not 0.
    std::vector<unsigned char> data(rate, 128);
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // WAV numbers are little-endian. Shifting out the lowest byte first gives that order on any
    // machine: 8000, or 0x1F40, is written as 40 1F 00 00.
    auto u32 = [f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
    };
    auto u16 = [f](std::uint16_t v) {
        std::fputc(v & 0xFF, f);
        std::fputc(v >> 8, f);
    };
    std::fputs("RIFF", f);
    // The RIFF size leaves out its own first 8 bytes: 36 of remaining header plus 8000 samples is
    // 8036, in a file of 8044 bytes.
    u32(36 + static_cast<std::uint32_t>(data.size()));
    std::fputs("WAVEfmt ", f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate);  // bytes a second
    u16(1);
    u16(8);
    std::fputs("data", f);
    u32(static_cast<std::uint32_t>(data.size()));
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

class SdlAudioIntegration : public ::testing::Test {
protected:
    SdlAudioIntegration() {
        engine::sdl::SdlLibrary::UseDummyDrivers();
        engine::Log::Clear();
        dir = fs::temp_directory_path() / ("guildhall-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        WriteWav(dir / "quiet.wav");
    }
    ~SdlAudioIntegration() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(SdlAudioIntegration, PlaysTracksAndClipsByNumberOnTheDummyDevice) {
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    audio.SetRoots({dir.string()});
    audio.SetMusicFiles({"quiet.wav"});
    audio.SetClipFiles({"quiet.wav", "quiet.wav"});

    audio.PlayMusic(0, 0.5f, true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetMusicVolume(0.2f);
    // The clips last a second and the loop takes far less, so earlier ones are still sounding when
    // later ones need a channel.
    for (int i = 0; i < 20; ++i)
        audio.PlayClip(i % 2, 0.7f);  // more than the channels: the oldest give way
    audio.StopMusic(0.0f);
    EXPECT_FALSE(audio.IsMusicPlaying());

    audio.PlayMusic(0, 1.0f);
    // A fade keeps the music playing until it ends, unlike the stop with 0 above, which takes
    // effect at once.
    audio.StopMusic(0.5f);
    EXPECT_TRUE(audio.IsMusicPlaying());  // fading out
    EXPECT_FALSE(engine::Log::Contains("Sound file"));
}

TEST_F(SdlAudioIntegration, MissingFilesAndNumbersAreLoggedOnceAndSkipped) {
    engine::sdl::SdlAudio audio;
    audio.SetRoots({dir.string()});
    audio.SetMusicFiles({"gone.ogg"});
    audio.SetClipFiles({"gone.wav", ""});
    for (int i = 0; i < 3; ++i) {
        audio.PlayMusic(0, 1.0f);
        // The music list has one entry, so 7 lies past its end. That is logged by number, since
        // there is no name to report, and the repeats add nothing.
        audio.PlayMusic(7, 1.0f);
        audio.PlayClip(0);
        audio.PlayClip(1);
    }
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(engine::Log::Count("Sound file not found: gone.ogg"), 1u);
    EXPECT_EQ(engine::Log::Count("Sound file not found: gone.wav"), 1u);
    EXPECT_EQ(engine::Log::Count("No file for music track 7"), 1u);
    EXPECT_EQ(engine::Log::Count("No file for sound clip 1"), 1u);
}

}  // namespace
