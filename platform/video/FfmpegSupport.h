#pragma once
// Small FFmpeg helpers shared by the decoder and the encoder (not part of the video API).
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace th::detail {

inline std::string AvErrorText(int i_Error) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(i_Error, buf, sizeof buf);
    return buf;
}

/// "video '<file>': <what> (<FFmpeg's reason>)", the form of every video error.
inline std::string VideoErrorText(const std::string& i_File, const std::string& i_What, int i_AvError = 0) {
    std::string text = "video '" + i_File + "': " + i_What;
    if (i_AvError != 0) text += " (" + AvErrorText(i_AvError) + ")";
    return text;
}

/// FFmpeg's own log chatter would reach standard error from the decode threads; our errors say
/// what went wrong themselves.
inline void QuietFfmpegLog() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace th::detail
