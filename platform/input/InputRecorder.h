#pragma once
// Streams frames to a recording file as they are sampled, so a long session costs no memory. The
// closing line goes out in Finish (or the destructor); a file without it (the game was killed)
// reads back as truncated. Main thread only.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/input/InputFrame.h"

namespace th {

class InputRecorder {
public:
    /// Creates (or replaces) the file and writes its header; throws InputRecordingError when it
    /// cannot be created.
    explicit InputRecorder(std::filesystem::path i_File);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Appends one frame (and a screen line first when the screen changed).
    void Write(const InputFrame& i_Frame);
    /// Writes the closing line and closes the file; throws InputRecordingError when any write
    /// failed. Later calls do nothing.
    void Finish();

    std::size_t FrameCount() const { return m_Count; }
    const std::filesystem::path& File() const { return m_File; }

private:
    std::filesystem::path m_File;
    std::ofstream m_Out;
    std::optional<InputFrame> m_LastScreen;
    std::size_t m_Count = 0;
    bool m_Finished = false;
};

} // namespace th
