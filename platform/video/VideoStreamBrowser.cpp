// The page's video stream: the browser's own decoder (web/index.html's tidyhandVideo* functions).
// The file goes from the page's file system to a muted <video> element as a blob; each Take copies
// the element's picture, drawn upside down into a canvas (our images keep their bottom row first),
// when the browser has shown a new one, and keeps the element within a quarter second of the
// player's clock. The browser gives no frame rate: 30 is assumed for frame numbers.
// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/video/VideoStream.h"

namespace th {

struct VideoStreamBrowser {
    static constexpr double k_AssumedFrameRate = 30;
    static void Prepared(VideoStream* i_Stream, int i_W, int i_H, double i_Duration) {
        std::lock_guard lock(i_Stream->m_Mutex);
        i_Stream->m_Info = {
            i_W,      i_H, k_AssumedFrameRate, i_Duration, std::lround(i_Duration * k_AssumedFrameRate),
            "browser"};
        i_Stream->m_State.store(VideoStream::eState::Ready, std::memory_order_release);
    }
};

} // namespace th

extern "C" EMSCRIPTEN_KEEPALIVE void tidyhand_video_prepared(th::VideoStream* i_Stream, int i_W, int i_H,
                                                             double i_Duration) {
    th::VideoStreamBrowser::Prepared(i_Stream, i_W, i_H, i_Duration);
}

namespace th {

VideoStream::VideoStream(std::filesystem::path i_File, bool i_Loop, int i_RingSize)
    : m_File(std::move(i_File)), m_RingSize(i_RingSize), m_Loop(i_Loop) {
    const std::string path = m_File.string();
    const int started = EM_ASM_INT({ return Module.tidyhandVideoOpen($0, UTF8ToString($1), $2); }, this,
                                   path.c_str(), i_Loop ? 1 : 0);
    if (!started) SetFailed("video '" + path + "': cannot read the file");
}

VideoStream::~VideoStream() {
    EM_ASM({ Module.tidyhandVideoClose($0); }, this);
}

bool VideoStream::WaitUntilReady() { return State() == eState::Ready; } // a page cannot block

std::string VideoStream::Error() const {
    std::lock_guard lock(m_Mutex);
    return m_Error;
}

void VideoStream::SetFailed(std::string i_Error) {
    std::lock_guard lock(m_Mutex);
    m_Error = std::move(i_Error);
    m_State.store(eState::Failed, std::memory_order_release);
}

bool VideoStream::Take(double i_StreamTime, bool, std::vector<std::uint8_t>& io_Pixels, FrameInfo& o_Frame) {
    if (State() != eState::Ready) return false;
    const std::size_t bytes = static_cast<std::size_t>(m_Info.Width) * m_Info.Height * 4;
    if (io_Pixels.size() != bytes) io_Pixels.assign(bytes, 0);
    const double duration = m_Info.Duration > 0 ? m_Info.Duration : 1;
    const bool loop = m_Loop.load(std::memory_order_relaxed);
    const double target = loop ? std::fmod(i_StreamTime, duration) : std::min(i_StreamTime, duration);
    // The time of a new picture copied into io_Pixels; -2: nothing new; -1: the browser cannot decode it.
    const double shown = EM_ASM_DOUBLE({ return Module.tidyhandVideoTake($0, $1, $2, $3); }, this,
                                       io_Pixels.data(), target, loop ? 1 : 0);
    if (shown == -1) {
        SetFailed("video '" + m_File.string() + "': the browser cannot decode it");
        return false;
    }
    if (shown < 0) return false;
    o_Frame.StreamTime = i_StreamTime;
    o_Frame.Time = shown;
    o_Frame.Index = static_cast<long>(shown * m_Info.FrameRate);
    o_Frame.Loop = loop ? static_cast<int>(i_StreamTime / duration) : 0;
    return true;
}

bool VideoStream::Finished(double& o_EndTime) const {
    o_EndTime = m_Info.Duration;
    return !m_Loop.load(std::memory_order_relaxed) && State() == eState::Ready;
}

} // namespace th
