#pragma once

#include <filesystem>

namespace testsupport {

// Writes a 16-bit PCM WAV of a quiet sine tone, for tests that need a real sound file.
void WriteWav(const std::filesystem::path& file, double seconds, int frequency = 22050,
              int channels = 1);

}  // namespace testsupport
