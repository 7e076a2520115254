/*
 * Turns bottom-up RGBA frames into an MP4 file through FFmpeg. Open builds the whole chain (muxer,
 * encoder, scaler, output file) and writes the header. Each Write flips and converts one frame,
 * sends it to the encoder and lets Drain move the finished packets to the muxer; Finish flushes
 * what the encoder still holds and completes the file. The FFmpeg state lives in Impl, which each
 * Open replaces, and its two flags enforce the order Open, Write, Finish. Errors go through Fail,
 * which stores the message and returns false.
 */
#include "platform/video/VideoEncoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/video/FfmpegSupport.h"

namespace th {

// Owns the FFmpeg objects as raw pointers. They start null, so the destructor can run after Open
// has failed at any step.
struct VideoEncoder::Impl {
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    // Belongs to Format and is freed with it, so the destructor does not free it separately.
    AVStream* Stream = nullptr;
    SwsContext* Scaler = nullptr;
    AVFrame* Frame = nullptr;
    AVFrame* Rgba = nullptr; // the frame given, in FFmpeg's padded rows for the scaler
    AVPacket* Packet = nullptr;
    // Set as Open's last step; until then Write and Finish refuse to run on a half-built chain.
    bool HeaderWritten = false;
    bool Finished = false;
    std::string File;

    // The output must be closed before Format is freed, because freeing the context does not close
    // it. After a successful Finish, pb is already null and is not closed twice.
    ~Impl() {
        if (Format && Format->pb) avio_closep(&Format->pb);
        avformat_free_context(Format);
        avcodec_free_context(&Codec);
        sws_freeContext(Scaler);
        av_frame_free(&Frame);
        av_frame_free(&Rgba);
        av_packet_free(&Packet);
    }
};

// Best is the low end: a quality of 1 passes Open's check for H.264 but not for MPEG-4.
VideoQualityRange QualityRange(eVideoCodec i_Codec) {
    return i_Codec == eVideoCodec::H264 ? VideoQualityRange{0, 51} : VideoQualityRange{2, 31};
}

VideoEncoder::VideoEncoder() { detail::QuietFfmpegLog(); }
// Defined here because destroying the unique_ptr needs the complete Impl.
VideoEncoder::~VideoEncoder() = default;

// Also works before the first Open, when there is no Impl and so no file name to give.
bool VideoEncoder::Fail(const std::string& i_What, int i_AvError) {
    m_Error = detail::VideoErrorText(m_Impl ? m_Impl->File : std::string(), i_What, i_AvError);
    return false;
}

bool VideoEncoder::Open(const std::filesystem::path& i_File, const VideoEncoderOptions& i_Options) {
    m_Impl = std::make_unique<Impl>();
    m_Options = i_Options;
    m_Frames = 0;
    m_Error.clear();
    Impl& e = *m_Impl;
    e.File = i_File.string();
    const VideoEncoderOptions& o = i_Options;
    if (o.Width <= 0 || o.Height <= 0 || o.Width % 2 || o.Height % 2)
        return Fail("frame size " + std::to_string(o.Width) + "x" + std::to_string(o.Height) +
                    " must be even and positive");
    const VideoQualityRange quality = QualityRange(o.Codec);
    if (o.FrameRate <= 0 || o.Quality < quality.Best || o.Quality > quality.Smallest)
        return Fail("frame rate or quality out of range");
    // The container is named outright, so the file's extension does not choose it.
    if (int r = avformat_alloc_output_context2(&e.Format, nullptr, "mp4", e.File.c_str()); r < 0 || !e.Format)
        return Fail("cannot make an MP4 file", r);
    e.Format->flags |= AVFMT_FLAG_BITEXACT;
    const bool h264 = o.Codec == eVideoCodec::H264;
    const char* const codecName = h264 ? "H.264" : "MPEG-4";
    // H.264 only from libx264: FFmpeg's other H.264 encoders are hardware ones.
    const AVCodec* codec =
        h264 ? avcodec_find_encoder_by_name("libx264") : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec)
        return Fail(h264 ? "this libavcodec has no H.264 encoder (libx264)"
                         : "this build has no MPEG-4 encoder");
    e.Codec = avcodec_alloc_context3(codec);
    e.Stream = avformat_new_stream(e.Format, nullptr);
    e.Frame = av_frame_alloc();
    e.Rgba = av_frame_alloc();
    e.Packet = av_packet_alloc();
    if (!e.Codec || !e.Stream || !e.Frame || !e.Rgba || !e.Packet) return Fail("out of memory");
    e.Codec->width = o.Width;
    e.Codec->height = o.Height;
    // One tick per frame, so a frame's number is its timestamp: at 24 frames a second, frame 48 is
    // at 2 s.
    e.Codec->time_base = AVRational{1, o.FrameRate};
    e.Codec->framerate = AVRational{o.FrameRate, 1};
    e.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // What the scaler below makes: BT.601 limited range, of sRGB pictures. Saying so lets a browser
    // turn it back into the same colours the native decoder gets.
    e.Codec->colorspace = AVCOL_SPC_SMPTE170M;
    e.Codec->color_range = AVCOL_RANGE_MPEG;
    e.Codec->color_primaries = AVCOL_PRI_BT709;
    e.Codec->color_trc = AVCOL_TRC_IEC61966_2_1;
    e.Codec->gop_size = o.KeyFrameInterval > 0 ? o.KeyFrameInterval : o.FrameRate;
    e.Codec->max_b_frames = 0; // frames come out in the order they go in
    e.Codec->thread_count = 1; // and the same frames give the same bytes
    e.Codec->flags |= AV_CODEC_FLAG_BITEXACT;
    AVDictionary* codecOpts = nullptr;
    if (h264) {
        // The slowest search costs nothing that matters for a few seconds of small frames and
        // gives the smallest file; the main profile is what every phone's decoder takes.
        av_dict_set(&codecOpts, "preset", "veryslow", 0);
        av_dict_set(&codecOpts, "profile", "main", 0);
        av_dict_set_int(&codecOpts, "crf", o.Quality, 0);
    } else {
        e.Codec->flags |= AV_CODEC_FLAG_QSCALE;
        // The encoder takes this quality in lambda units, hence the factor on the quantiser.
        e.Codec->global_quality = FF_QP2LAMBDA * o.Quality;
    }
    // MP4 keeps the codec's setup data in its header, not in the stream; the encoder must know
    // this before it is opened.
    if (e.Format->oformat->flags & AVFMT_GLOBALHEADER) e.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(e.Codec, codec, &codecOpts);
    av_dict_free(&codecOpts);
    if (opened < 0) return Fail(std::string("cannot open the ") + codecName + " encoder", opened);
    // Must follow avcodec_open2, which produces the setup data copied here.
    if (int r = avcodec_parameters_from_context(e.Stream->codecpar, e.Codec); r < 0)
        return Fail("bad codec parameters", r);
    // Only a request: writing the header may change the stream's time base, which is why Drain
    // rescales.
    e.Stream->time_base = e.Codec->time_base;
    e.Stream->avg_frame_rate = e.Codec->framerate;
    e.Frame->format = AV_PIX_FMT_YUV420P;
    e.Frame->width = o.Width;
    e.Frame->height = o.Height;
    if (int r = av_frame_get_buffer(e.Frame, 0); r < 0) return Fail("out of memory", r);
    e.Rgba->format = AV_PIX_FMT_RGBA;
    e.Rgba->width = o.Width;
    e.Rgba->height = o.Height;
    if (int r = av_frame_get_buffer(e.Rgba, 0); r < 0) return Fail("out of memory", r);
    e.Scaler = sws_getContext(o.Width, o.Height, AV_PIX_FMT_RGBA, o.Width, o.Height, AV_PIX_FMT_YUV420P,
                              SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!e.Scaler) return Fail("cannot convert RGBA frames");
    // The file is created only now, so bad options or a missing encoder leave an existing file
    // untouched.
    if (int r = avio_open(&e.Format->pb, e.File.c_str(), AVIO_FLAG_WRITE); r < 0)
        return Fail("cannot create the file", r);
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "movflags", "+faststart", 0);
    const int r = avformat_write_header(e.Format, &opts);
    av_dict_free(&opts);
    if (r < 0) return Fail("cannot write the header", r);
    e.HeaderWritten = true;
    return true;
}

// One frame in may give no packet or several. EAGAIN means the encoder wants more input, EOF that
// it is fully flushed; both end the loop as success.
bool VideoEncoder::Drain() {
    Impl& e = *m_Impl;
    for (;;) {
        int r = avcodec_receive_packet(e.Codec, e.Packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return Fail("encoding failed", r);
        // For example, with a stream time base of 1/12288 at 24 frames a second, timestamp 3
        // becomes 1536.
        av_packet_rescale_ts(e.Packet, e.Codec->time_base, e.Stream->time_base);
        e.Packet->stream_index = e.Stream->index;
        r = av_interleaved_write_frame(e.Format, e.Packet); // takes the packet's data
        if (r < 0) return Fail("cannot write to the file", r);
    }
}

bool VideoEncoder::Write(const Image2D& i_Frame) {
    if (!m_Impl || !m_Impl->HeaderWritten || m_Impl->Finished) return Fail("not open");
    Impl& e = *m_Impl;
    // A larger pixel buffer is accepted, a smaller one would be read past its end. Widening before
    // multiplying keeps the byte count from overflowing int.
    if (i_Frame.Width != m_Options.Width || i_Frame.Height != m_Options.Height ||
        i_Frame.Pixels.size() <
            static_cast<std::size_t>(i_Frame.Width) * static_cast<std::size_t>(i_Frame.Height) * 4)
        return Fail("frame of " + std::to_string(i_Frame.Width) + "x" + std::to_string(i_Frame.Height) +
                    " in a video of " + std::to_string(m_Options.Width) + "x" +
                    std::to_string(m_Options.Height));
    // The encoder may still hold a reference to the previous picture; this gives the frame a
    // buffer of its own before the scaler overwrites it.
    if (int r = av_frame_make_writable(e.Frame); r < 0) return Fail("out of memory", r);
    // Rows copied from the last up (the image's row 0 is the bottom of the picture) into a padded
    // frame, which the scaler may read past the end of a row.
    const std::size_t row = static_cast<std::size_t>(i_Frame.Width) * 4;
    // With a height of 4, output row 0 comes from image row 3. The destination steps by linesize,
    // which can exceed the bytes copied.
    for (int y = 0; y < i_Frame.Height; ++y)
        std::memcpy(e.Rgba->data[0] + static_cast<std::ptrdiff_t>(y) * e.Rgba->linesize[0],
                    i_Frame.Pixels.data() + static_cast<std::size_t>(i_Frame.Height - 1 - y) * row, row);
    sws_scale(e.Scaler, e.Rgba->data, e.Rgba->linesize, 0, i_Frame.Height, e.Frame->data, e.Frame->linesize);
    e.Frame->pts = m_Frames;
    if (int r = avcodec_send_frame(e.Codec, e.Frame); r < 0) return Fail("encoding failed", r);
    ++m_Frames;
    return Drain();
}

bool VideoEncoder::Finish() {
    if (!m_Impl || !m_Impl->HeaderWritten) return Fail("not open");
    Impl& e = *m_Impl;
    if (e.Finished) return true;
    e.Finished = true;
    // A null frame tells the encoder that no more input comes, so Drain then runs until EOF.
    if (int r = avcodec_send_frame(e.Codec, nullptr); r < 0) return Fail("encoding failed", r);
    if (!Drain()) return false;
    // Must come after the last packet, since it writes the index of them all.
    if (int r = av_write_trailer(e.Format); r < 0) return Fail("cannot complete the file", r);
    // Closed here, not left to the destructor, so that a failed last write is reported.
    if (int r = avio_closep(&e.Format->pb); r < 0) return Fail("cannot close the file", r);
    return true;
}

} // namespace th
