// The page's video stream: the web build carries no video decoder, so every stream fails at once
// with a message naming the file, and the player shows what it shows for a file it cannot play.
#include <utility>

#include "platform/video/VideoStream.h"

namespace th {

VideoStream::VideoStream(std::filesystem::path i_File, bool i_Loop, int i_RingSize)
    : m_File(std::move(i_File)), m_RingSize(i_RingSize), m_Loop(i_Loop) {
    SetFailed("video '" + m_File.string() + "': this build decodes no video");
}

VideoStream::~VideoStream() = default;

bool VideoStream::WaitUntilReady() { return false; }

std::string VideoStream::Error() const { return m_Error; }

void VideoStream::SetFailed(std::string i_Error) {
    m_Error = std::move(i_Error);
    m_State.store(eState::Failed, std::memory_order_release);
}

bool VideoStream::Take(double, bool, std::vector<std::uint8_t>&, FrameInfo&) { return false; }

bool VideoStream::Finished(double& o_EndTime) const {
    o_EndTime = 0;
    return false;
}

} // namespace th
