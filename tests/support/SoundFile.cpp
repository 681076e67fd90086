/*
 * Writes a sine tone as a WAV file, header first and then the samples, with integers going through
 * two helpers that put the low byte first whatever the machine's byte order.
 */
#include "tests/support/SoundFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace testsupport {

namespace {
void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}
}  // namespace

void WriteWav(const std::filesystem::path& file, double seconds, int frequency, int channels) {
    std::filesystem::create_directories(file.parent_path());
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * frequency));
    const std::uint32_t dataBytes = frames * channels * 2;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header, then the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, std::uint16_t(channels));
    Put32(out, std::uint32_t(frequency));
    // Bytes per second: 22050 x 1 channel x 2 bytes = 44100.
    Put32(out, std::uint32_t(frequency * channels * 2));
    Put16(out, std::uint16_t(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(3000 * std::sin(i * 2 * M_PI * 440.0 / frequency));
        // The same sample is repeated for every channel of the frame.
        for (int c = 0; c < channels; ++c)
            Put16(out, std::uint16_t(s));
    }
}

}  // namespace testsupport
