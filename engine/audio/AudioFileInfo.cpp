/*
 * Works out the format, channels, sample rate and length of a WAV or Ogg Vorbis file without
 * decoding it. Read measures the file and picks ReadWav or ReadOgg by the first four bytes. Both
 * formats store numbers low byte first, so the parsers assemble them with the Le helpers, whatever
 * the byte order of the machine. A result must pass Plausible and have at least one frame, or the
 * answer is nullopt.
 */
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The bytes 44 AC 00 00 (hex) give 44100. Each byte is widened before its shift, as a top byte of
// 128 or more would not fit a signed int.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint64_t Le64(const unsigned char* p) {
    return std::uint64_t(Le32(p)) | std::uint64_t(Le32(p + 4)) << 32;
}

// The lower bound on frequency also catches 32-bit rates that turned negative in the cast to int.
bool Plausible(const AudioFileInfo& info) {
    return info.channels >= 1 && info.channels <= 8 && info.frequency >= 1000 &&
           info.frequency <= 384000;
}

// Walks the chunks from byte 12, just after the RIFF header, and stops at the first data chunk,
// which must come after the format chunk. With a 16-byte format chunk the next header is at 12 + 8
// + 16 = 36.
std::optional<AudioFileInfo> ReadWav(std::ifstream& in, std::uint64_t fileSize) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12))
        return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::Wav;
    std::uint32_t blockAlign = 0;
    bool haveFormat = false;
    std::uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char head[8];
        // Seeks every time, because reading the format chunk leaves the stream somewhere inside
        // it.
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(head), 8))
            break;
        const std::uint32_t size = Le32(head + 4);
        const std::string_view id(reinterpret_cast<const char*>(head), 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return std::nullopt;
            const std::uint16_t tag = Le16(fmt);
            // PCM, IEEE float, and the extensible form that wraps either.
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                return std::nullopt;
            info.channels = Le16(fmt + 2);
            info.frequency = static_cast<int>(Le32(fmt + 4));
            blockAlign = Le16(fmt + 12);
            // A zero blockAlign leaves this false, which keeps the division into frames from
            // dividing by zero.
            haveFormat = blockAlign > 0;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            // A writer that died early leaves a size larger than what is there.
            const std::uint64_t available = std::min<std::uint64_t>(size, fileSize - pos - 8);
            // For 16-bit stereo blockAlign is 4, so 176400 bytes make 44100 frames; an incomplete
            // last frame is dropped.
            info.frames = available / blockAlign;
            if (!Plausible(info) || info.frames == 0)
                return std::nullopt;
            return info;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14. The sum is
        // 64 bits wide, so a huge size moves pos past the end of the file instead of wrapping.
        pos += 8 + std::uint64_t(size) + (size & 1);
    }
    return std::nullopt;
}

// An Ogg page header: "OggS", version, type, granule position (8), serial (4), sequence (4),
// checksum (4), segment count, then the segment table.
constexpr std::size_t kPageHeader = 27;

// Channels and rate come from the start of the file, the length from its end, so the middle is not
// read.
std::optional<AudioFileInfo> ReadOgg(std::ifstream& in, std::uint64_t fileSize) {
    std::vector<unsigned char> head(std::min<std::uint64_t>(fileSize, 4096));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return std::nullopt;
    if (head.size() < kPageHeader || std::memcmp(head.data(), "OggS", 4) != 0)
        return std::nullopt;
    const std::size_t segments = head[26];
    // The segment table has one byte per segment. With the maximum of 255 the identification
    // header ends at 27 + 255 + 30 = 312, well within the 4096 bytes read.
    const std::size_t packet = kPageHeader + segments;
    // The first packet is the Vorbis identification header.
    if (packet + 30 > head.size() || head[packet] != 1 ||
        std::memcmp(head.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint32_t serial = Le32(head.data() + 14);
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::OggVorbis;
    info.channels = head[packet + 11];
    info.frequency = static_cast<int>(Le32(head.data() + packet + 12));
    if (!Plausible(info))
        return std::nullopt;

    // The granule position of the stream's last page is its length in samples.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, 65536 + kPageHeader);
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so this window covers a whole
    // last page at the end of the file.
    std::vector<unsigned char> tail(tailSize);
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tailSize)))
        return std::nullopt;
    // Runs backwards, so the first match is the last page. The head check ensures at least 27
    // bytes, and starting that far from the end keeps each header read inside the buffer; with
    // exactly 27 bytes only i = 0 is tried.
    for (std::size_t i = tailSize - kPageHeader + 1; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) != 0)
            continue;
        // Passes over pages of other streams, and packet data that happens to contain "OggS".
        if (Le32(tail.data() + i + 14) != serial)
            continue;
        const std::uint64_t granule = Le64(tail.data() + i + 6);
        if (granule == ~std::uint64_t(0))
            continue;  // a page on which no packet ends
        info.frames = granule;
        if (info.frames == 0)
            return std::nullopt;
        return info;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::string& file) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file, ec);
    if (ec || size < 12)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    char magic[4];
    if (!in.read(magic, 4))
        return std::nullopt;
    // ReadWav reads on from the current position and needs the first four bytes again.
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return ReadWav(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0)
        return ReadOgg(in, size);
    return std::nullopt;
}

}  // namespace engine
