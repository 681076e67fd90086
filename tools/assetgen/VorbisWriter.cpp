/*
 * Audio passes through the encoder in stages: float samples become analysis blocks, blocks become
 * packets, and packets are gathered into Ogg pages whose bytes are appended to one vector. The
 * header packets must enter the stream before any audio. All encoder state is local to the call,
 * so nothing carries over from one sound to the next.
 */
#include "tools/assetgen/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace assetgen {

std::vector<std::uint8_t> VorbisWriter::Encode(const std::vector<float>& samples, int channels,
                                               int rate, float quality, int serial) {
    std::vector<std::uint8_t> out;
    auto emit = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    vorbis_info vi;
    vorbis_info_init(&vi);
    // A refusal comes before the other encoder structures exist, so only vi has to be cleared
    // before throwing.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused " + std::to_string(channels) +
                                 " channels at " + std::to_string(rate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "orbfuse assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces out even a partly filled page, so the audio begins on a fresh page, as Ogg
    // Vorbis requires.
    while (ogg_stream_flush(&os, &page))
        emit(page);

    // The division drops an incomplete last frame: 9 samples in 2 channels give 4 frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t chunk = 4096;
    auto drain = [&] {
        ogg_packet packet;
        // One chunk may complete no block or several; samples left over wait inside vd for the
        // next call.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                    emit(page);
            }
        }
    };
    for (std::size_t at = 0; at < frames; at += chunk) {
        const std::size_t n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        // The encoder wants one array per channel, so frame 5 of a stereo sound is read from
        // samples 10 and 11.
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(at + i) * channels + c];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of input. Without it the last samples would stay in the
    // encoder and the stream would lack its end mark.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page))
        emit(page);

    // The block refers to vd and vd refers to vi, so they are cleared in that order, with vi last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen
