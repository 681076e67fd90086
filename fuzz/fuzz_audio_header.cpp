// Sound file headers (RIFF WAVE, Ogg Vorbis) as the asset check reads them without decoding:
// whatever a file holds, it is either not a sound or one with a plausible channel count and
// rate and a finite length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/audio/AudioFileInfo.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder("orbfuse-fuzz-audio");
    const auto file = folder.path() / "sound";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::optional<engine::AudioFileInfo> info = engine::AudioFileInfo::Read(file);
    if (!info)
        return 0;
    if (info->channels < 1 || info->channels > 8 || info->frequency < 1000 ||
        info->frequency > 384000 || !std::isfinite(info->seconds()) || info->seconds() < 0)
        std::abort();
    return 0;
}
