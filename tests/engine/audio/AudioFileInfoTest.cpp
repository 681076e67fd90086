/*
 * Checks what AudioFileInfo::Read makes of files on disk, both good and bad. The tests write sound
 * files into a temporary directory, sometimes cut or patch their bytes, then read them back. A
 * readable wave must yield its format, channels, frequency and length, while the rest must yield
 * an empty result.
 */
#include "engine/audio/AudioFileInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/SoundFile.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioFileInfo;

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioFileInfo, ReadsLengthAndLayoutOfWaveFiles) {
    testsupport::TempDir dir;
    struct Case {
        double seconds;
        int frequency;
        int channels;
    };
    for (const Case& c : {Case{0.25, 22050, 1}, Case{1.5, 44100, 2}, Case{0.01, 8000, 1}}) {
        const auto file = dir / "tone.wav";
        testsupport::WriteWav(file, c.seconds, c.frequency, c.channels);
        auto info = AudioFileInfo::Read(file);
        ASSERT_TRUE(info) << c.seconds;
        EXPECT_EQ(info->format, AudioFileInfo::Format::Wav);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->frequency, c.frequency);
        // The length may be off by one sample at most, since a file holds whole samples only: 0.01
        // s at 8000 Hz is 80 samples, with a tolerance of 1/8000 s.
        EXPECT_NEAR(info->seconds(), c.seconds, 1.0 / c.frequency);
    }
}

TEST(AudioFileInfo, TruncatedWaveCountsOnlyTheSamplesThatAreThere) {
    testsupport::TempDir dir;
    testsupport::WriteWav(dir / "full.wav", 1.0, 22050, 1);
    std::string bytes = ReadBytes(dir / "full.wav");
    // One mono second at 22050 Hz takes 44100 bytes at two bytes a sample. Keeping 22050 bytes
    // after the 44-byte header leaves 11025 samples, so 0.5 s, although the header still announces
    // the full size.
    bytes.resize(44 + 22050);  // half of the samples
    WriteBytes(dir / "cut.wav", bytes);
    auto info = AudioFileInfo::Read(dir / "cut.wav");
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds(), 0.5, 1e-3);
}

TEST(AudioFileInfo, RefusesWhatIsNotAKnownSound) {
    testsupport::TempDir dir;
    testsupport::WriteWav(dir / "ok.wav", 0.1);
    const std::string wav = ReadBytes(dir / "ok.wav");
    std::string adpcm = wav;
    adpcm[20] = 2;  // a compressed format tag the mixer is not asked to handle
    // The RIFF header takes 12 bytes and the format chunk 24, so the cut at 36 falls just before
    // the data chunk.
    std::string noData = wav.substr(0, 36);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some words, long enough to be read"},
        {"riff but not wave", "RIFF\x10\0\0\0AVI LIST\0\0\0\0"},
        {"compressed wave", adpcm},
        {"wave without samples", noData},
        {"ogg without vorbis", std::string("OggS\0\x02", 6) + std::string(60, '\0')},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "x.snd", c.bytes);
        EXPECT_FALSE(AudioFileInfo::Read(dir / "x.snd")) << c.name;
    }
    EXPECT_FALSE(AudioFileInfo::Read(dir / "absent.wav"));
}

}  // namespace
