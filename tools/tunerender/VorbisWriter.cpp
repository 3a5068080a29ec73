/*
 * Turns interleaved 16-bit stereo samples into an Ogg Vorbis stream held in memory. Three header
 * packets go out first, then the samples pass through libvorbis in pieces: analysis buffer,
 * blocks, packets, and finally Ogg pages copied to the result. The loop ends on the page marked
 * end of stream, after which the codec states are cleared.
 */
#include "VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace tunerender {

namespace {

// The page only points into the stream's own buffers, so both parts are copied before the next
// libogg call can reuse them.
void append(QByteArray& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

} // namespace

QByteArray encodeVorbis(const Rendering& rendering, int rate, float quality, const QList<QByteArray>& comments,
                        std::uint32_t serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Fails for a rate and quality the encoder has no mode for; only info exists by then, so only
    // it is cleared.
    if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const QByteArray& c : comments)
        vorbis_comment_add(&comment, c.constData());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial));

    QByteArray out;
    ogg_packet ident, tags, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &ident, &tags, &codebooks);
    ogg_page page;
    // The identification header alone on the first page, as the format asks.
    ogg_stream_packetin(&stream, &ident);
    while (ogg_stream_flush(&stream, &page))
        append(out, page);
    ogg_stream_packetin(&stream, &tags);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing here makes the audio start on a fresh page.
    while (ogg_stream_flush(&stream, &page))
        append(out, page);

    constexpr std::int64_t Piece = 1024;
    const std::int64_t frames = rendering.frames();
    bool ended = false;
    // With 2500 frames the pieces are 1024, 1024 and 452; a fourth turn finds n at 0 and signals
    // the end.
    for (std::int64_t at = 0; !ended;) {
        const std::int64_t n = std::min(Piece, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::int64_t k = 0; k < n; ++k) {
                // Scales to -1.0 up to just under 1.0: -32768 gives exactly -1.0.
                buffer[0][k] = float(rendering.samples[size_t(2 * (at + k))]) / 32768.0f;
                buffer[1][k] = float(rendering.samples[size_t(2 * (at + k) + 1)]) / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, int(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // the end
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    append(out, page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        // Writes out what is still held back and ends the loop even if no page carried the end
        // mark.
        if (n <= 0 && !ended) {
            while (ogg_stream_flush(&stream, &page)) {
                append(out, page);
                ended = ended || ogg_page_eos(&page);
            }
            ended = true;
        }
    }

    // The block goes before the dsp state it belongs to, and info last because the dsp state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace tunerender
