#pragma once
// Plays a recording back frame by frame: the input system takes each frame from here instead of
// the window's events or injected input, and the app steps each frame by its recorded seconds.
// Main thread only.
#include <cstddef>

#include "platform/input/InputFrame.h"
#include "platform/input/InputRecording.h"

namespace th {

class InputReplay {
public:
    explicit InputReplay(InputRecording i_Recording) : m_Recording(std::move(i_Recording)) {}

    bool AtEnd() const { return m_Next >= m_Recording.Frames.size(); }
    /// The frame the next Take returns; only valid when not AtEnd.
    const InputFrame& Peek() const { return m_Recording.Frames[m_Next]; }
    /// The next frame, or an idle frame (nothing held) past the end.
    InputFrame Take();
    /// Frames taken so far.
    std::size_t Position() const { return m_Next; }
    std::size_t FrameCount() const { return m_Recording.Frames.size(); }

private:
    InputRecording m_Recording;
    std::size_t m_Next = 0;
};

} // namespace th
