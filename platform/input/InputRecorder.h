#pragma once
// Streams frames to a recording file as they are sampled, so a long session costs no memory. The
// closing line goes out in Finish (or the destructor); a file without it (the game was killed)
// reads back as truncated. Main thread only.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/InputFrame.h"

namespace th {

class InputRecorder {
public:
    /// Creates (or replaces) the file and writes its header; throws InputRecordingError when it
    /// cannot be created (a FIFO with no reader is refused, not waited on).
    explicit InputRecorder(std::filesystem::path i_File);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Appends one frame (and a screen line first when the screen changed). The first write that
    /// fails is reported at once (ErrorReport); nothing more is written after it.
    void Write(const InputFrame& i_Frame);
    /// Writes the closing line and closes the file; throws InputRecordingError when any write
    /// failed. Later calls do nothing.
    void Finish();
    /// Whether a write has failed (and was reported).
    bool Failed() const { return m_Error != 0; }

    std::size_t FrameCount() const { return m_Count; }
    const std::filesystem::path& File() const { return m_File; }

private:
    std::filesystem::path m_File;
    void Put(const std::string& i_Text);

    int m_Fd = -1;
    int m_Error = 0; // errno of the first failed write
    std::optional<InputFrame> m_LastScreen;
    std::size_t m_Count = 0;
    bool m_Finished = false;
};

} // namespace th
