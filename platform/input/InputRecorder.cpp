#include "platform/input/InputRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/ErrorReport.h"
#include "platform/input/InputRecording.h"

namespace th {

InputRecorder::InputRecorder(std::filesystem::path i_File) : m_File(std::move(i_File)) {
    // Non-blocking to open, so a FIFO nobody reads is refused at once rather than waited on.
    m_Fd = ::open(m_File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (m_Fd < 0)
        throw InputRecordingError("input recording '" + m_File.string() + "': cannot be created (" +
                                  std::strerror(errno) + ")");
    const int flags = ::fcntl(m_Fd, F_GETFL);
    if (flags >= 0) ::fcntl(m_Fd, F_SETFL, flags & ~O_NONBLOCK);
    Put(InputRecording::HeaderLine() + '\n');
}

InputRecorder::~InputRecorder() {
    // An exception must not leave a destructor, so a failed Finish is reported here instead.
    try {
        Finish();
    } catch (const InputRecordingError& e) { ErrorReport::Error(e.what()); }
}

// Each frame goes out as it comes, so a failure (a full disk) is reported at the frame it happens in
// and a killed game leaves every frame before it.
void InputRecorder::Put(const std::string& i_Text) {
    if (m_Error != 0) return;
    for (std::size_t done = 0; done < i_Text.size();) {
        const ssize_t n = ::write(m_Fd, i_Text.data() + done, i_Text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_Error = n < 0 ? errno : ENOSPC;
            ErrorReport::Error("input recording '", m_File.string(), "' cannot be written at frame ",
                               m_Count + 1, " (", std::strerror(m_Error),
                               "); the frames that follow are not recorded");
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void InputRecorder::Write(const InputFrame& i_Frame) {
    if (m_Finished) return;
    std::string text;
    if (!m_LastScreen || !InputRecording::SameScreen(*m_LastScreen, i_Frame)) {
        text = InputRecording::ScreenLine(i_Frame) + '\n';
        m_LastScreen = i_Frame;
    }
    text += InputRecording::FrameLine(i_Frame) + '\n';
    Put(text);
    ++m_Count;
}

void InputRecorder::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    Put(InputRecording::EndLine(m_Count) + '\n');
    if (::close(m_Fd) != 0 && m_Error == 0) m_Error = errno;
    m_Fd = -1;
    if (m_Error != 0)
        throw InputRecordingError("input recording '" + m_File.string() + "': cannot be written (" +
                                  std::strerror(m_Error) + ")");
}

} // namespace th
