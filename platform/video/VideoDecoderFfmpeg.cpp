// The FFmpeg decoder behind VideoDecoder: the module tidyhand-video.so, opened at the first video.
// It links FFmpeg and nothing of ours but headers.
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/video/FfmpegSupport.h"
#include "platform/video/VideoDecoderModule.h"

namespace th {
namespace {
constexpr int k_MaxBadPacketsInARow = 16; // a damaged stretch longer than this ends the video
constexpr const char* k_Formats = "mov,mp4,m4a,3gp,3g2,mj2"; // the demuxer of MP4 and its family

double Seconds(std::int64_t i_Ts, AVRational i_Base) { return static_cast<double>(i_Ts) * av_q2d(i_Base); }

struct DecoderState {
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    SwsContext* Scaler = nullptr;
    AVFrame* Frame = nullptr;
    AVFrame* Rgba = nullptr; // the converted picture, in FFmpeg's padded rows
    AVPacket* Packet = nullptr;
    int Stream = -1;
    AVRational TimeBase{1, 1};
    std::int64_t StartTs = 0;
    double FrameSeconds = 0;
    long Decoded = 0; // frames decoded since the last rewind
    bool Draining = false;
    std::string File;

    ~DecoderState() {
        sws_freeContext(Scaler);
        av_frame_free(&Frame);
        av_frame_free(&Rgba);
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
        avformat_close_input(&Format);
    }
};

class FfmpegDecoder final : public VideoDecoderBackend {
public:
    FfmpegDecoder() { detail::QuietFfmpegLog(); }
    bool Open(const std::filesystem::path& i_File) override;
    VideoDecoder::eResult DecodeNext(std::uint8_t* o_Rgba, double& o_Time, double& o_Duration) override;
    bool Rewind() override;
    const VideoInfo& Info() const override { return m_Info; }
    const std::string& Error() const override { return m_Error; }

private:
    bool Fail(const std::string& i_What, int i_AvError = 0) {
        m_Error = detail::VideoErrorText(m_Impl ? m_Impl->File : std::string(), i_What, i_AvError);
        return false;
    }
    std::unique_ptr<DecoderState> m_Impl;
    VideoInfo m_Info;
    std::string m_Error;
};

bool FfmpegDecoder::Open(const std::filesystem::path& i_File) {
    m_Impl = std::make_unique<DecoderState>();
    m_Info = {};
    m_Error.clear();
    DecoderState& d = *m_Impl;
    d.File = i_File.string();
    // Only MP4-family files, read from the local file alone: a downloaded file that is really a
    // playlist or a concat list must not make FFmpeg open other files or URLs.
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "format_whitelist", k_Formats, 0);
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&d.Format, d.File.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    if (opened < 0) return Fail("not an MP4 video this build can read, or cut short", opened);
    if (int r = avformat_find_stream_info(d.Format, nullptr); r < 0)
        return Fail("cannot read the streams", r);
    const AVCodec* codec = nullptr;
    d.Stream = av_find_best_stream(d.Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.Stream == AVERROR_STREAM_NOT_FOUND) return Fail("holds no video stream");
    if (d.Stream < 0 || !codec) {
        const AVStream* any = nullptr;
        for (unsigned i = 0; i < d.Format->nb_streams && !any; ++i)
            if (d.Format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) any = d.Format->streams[i];
        return Fail(std::string("no decoder for its codec ") +
                    (any ? avcodec_get_name(any->codecpar->codec_id) : "(unknown)"));
    }
    AVStream* st = d.Format->streams[d.Stream];
    const AVCodecParameters* par = st->codecpar;
    constexpr int k_MaxSide = VideoDecoder::k_MaxSide;
    if (par->width <= 0 || par->height <= 0 || par->width > k_MaxSide || par->height > k_MaxSide)
        return Fail("frame size " + std::to_string(par->width) + "x" + std::to_string(par->height) +
                    " is outside 1.." + std::to_string(k_MaxSide));
    // Every packet the index names must lie inside the file: a cut-off download fails here, not
    // somewhere in the middle of playback.
    if (const int n = avformat_index_get_entries_count(st); n > 0 && d.Format->pb) {
        const std::int64_t size = avio_size(d.Format->pb);
        const AVIndexEntry* last = avformat_index_get_entry(st, n - 1);
        if (size > 0 && last && last->pos + last->size > size)
            return Fail("the file is cut short: " + std::to_string(size) + " bytes of the " +
                        std::to_string(last->pos + last->size) + " its index needs");
    }
    d.Codec = avcodec_alloc_context3(codec);
    if (!d.Codec) return Fail("out of memory");
    if (int r = avcodec_parameters_to_context(d.Codec, par); r < 0) return Fail("bad codec parameters", r);
    d.Codec->thread_count = 1; // one decode thread per player already runs beside the game
    if (int r = avcodec_open2(d.Codec, codec, nullptr); r < 0)
        return Fail(std::string("cannot open the ") + codec->name + " decoder", r);
    d.Frame = av_frame_alloc();
    d.Rgba = av_frame_alloc();
    d.Packet = av_packet_alloc();
    if (!d.Frame || !d.Rgba || !d.Packet) return Fail("out of memory");
    d.Rgba->format = AV_PIX_FMT_RGBA;
    d.Rgba->width = par->width;
    d.Rgba->height = par->height;
    if (int r = av_frame_get_buffer(d.Rgba, 0); r < 0) return Fail("out of memory", r);
    d.TimeBase = st->time_base;
    d.StartTs = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    AVRational rate =
        st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate : st->r_frame_rate;
    m_Info.FrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    d.FrameSeconds = 1.0 / m_Info.FrameRate;
    m_Info.Width = par->width;
    m_Info.Height = par->height;
    m_Info.Codec = codec->name;
    m_Info.FrameCount = st->nb_frames > 0 ? static_cast<long>(st->nb_frames) : 0;
    if (st->duration > 0)
        m_Info.Duration = Seconds(st->duration, st->time_base);
    else if (d.Format->duration > 0)
        m_Info.Duration = static_cast<double>(d.Format->duration) / AV_TIME_BASE;
    return true;
}

VideoDecoder::eResult FfmpegDecoder::DecodeNext(std::uint8_t* o_Rgba, double& o_Time, double& o_Duration) {
    using eResult = VideoDecoder::eResult;
    if (!m_Impl || !m_Impl->Codec) {
        Fail("not open");
        return eResult::Error;
    }
    DecoderState& d = *m_Impl;
    int badPackets = 0;
    for (;;) {
        int r = avcodec_receive_frame(d.Codec, d.Frame);
        if (r == 0) break;
        if (r == AVERROR_EOF) return eResult::End;
        if (r != AVERROR(EAGAIN)) {
            Fail("decoding failed", r);
            return eResult::Error;
        }
        if (d.Draining) return eResult::End;
        r = av_read_frame(d.Format, d.Packet);
        if (r < 0) {
            // End of file, or the rest cannot be read: flush what the decoder still holds.
            d.Draining = true;
            avcodec_send_packet(d.Codec, nullptr);
            continue;
        }
        if (d.Packet->stream_index != d.Stream) {
            av_packet_unref(d.Packet);
            continue;
        }
        r = avcodec_send_packet(d.Codec, d.Packet);
        av_packet_unref(d.Packet);
        if (r < 0 && r != AVERROR(EAGAIN)) {
            // A damaged packet: skip it, unless the damage goes on.
            if (++badPackets > k_MaxBadPacketsInARow) {
                Fail("too many damaged frames", r);
                return eResult::Error;
            }
        } else {
            badPackets = 0;
        }
    }
    AVFrame* f = d.Frame;
    if (f->width != m_Info.Width || f->height != m_Info.Height) {
        av_frame_unref(f);
        Fail("the frame size changes inside the stream");
        return eResult::Error;
    }
    d.Scaler = sws_getCachedContext(d.Scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                    m_Info.Width, m_Info.Height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
    if (!d.Scaler) {
        av_frame_unref(f);
        Fail("cannot convert its pixel format");
        return eResult::Error;
    }
    // The scaler may write past the end of a row, so it fills FFmpeg's padded frame; the rows are
    // then copied from the last up: the image's row 0 is the bottom of the picture.
    sws_scale(d.Scaler, f->data, f->linesize, 0, f->height, d.Rgba->data, d.Rgba->linesize);
    const std::size_t row = static_cast<std::size_t>(m_Info.Width) * 4;
    for (int y = 0; y < m_Info.Height; ++y)
        std::memcpy(o_Rgba + static_cast<std::size_t>(m_Info.Height - 1 - y) * row,
                    d.Rgba->data[0] + static_cast<std::ptrdiff_t>(y) * d.Rgba->linesize[0], row);
    const std::int64_t ts = f->best_effort_timestamp;
    o_Time = ts != AV_NOPTS_VALUE ? Seconds(ts - d.StartTs, d.TimeBase)
                                  : static_cast<double>(d.Decoded) * d.FrameSeconds;
    if (o_Time < 0) o_Time = 0;
    o_Duration = f->pkt_duration > 0 ? Seconds(f->pkt_duration, d.TimeBase) : d.FrameSeconds;
    ++d.Decoded;
    av_frame_unref(f);
    return eResult::Frame;
}

bool FfmpegDecoder::Rewind() {
    if (!m_Impl || !m_Impl->Codec) return Fail("not open");
    DecoderState& d = *m_Impl;
    if (int r = av_seek_frame(d.Format, d.Stream, d.StartTs, AVSEEK_FLAG_BACKWARD); r < 0)
        return Fail("cannot go back to the start", r);
    avcodec_flush_buffers(d.Codec);
    d.Draining = false;
    d.Decoded = 0;
    return true;
}

} // namespace
} // namespace th

extern "C" __attribute__((visibility("default"))) void* tidyhand_video_decoder(int i_Version) {
    return th::LoadableModule::Made<th::VideoDecoderBackend, th::FfmpegDecoder>(i_Version);
}
