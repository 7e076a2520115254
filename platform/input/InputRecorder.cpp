/*
 * Writes sampled frames as lines of text: a header at construction, one line per frame with a
 * screen line wherever the screen changes, and an end line carrying the frame count.
 */
#include "platform/input/InputRecorder.h"

#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/input/InputRecording.h"

namespace th {

InputRecorder::InputRecorder(std::filesystem::path i_File) : m_File(std::move(i_File)) {
    m_Out.open(m_File, std::ios::binary | std::ios::trunc);
    if (!m_Out) throw InputRecordingError("input recording '" + m_File.string() + "': cannot be created");
    m_Out << InputRecording::HeaderLine() << '\n';
}

InputRecorder::~InputRecorder() {
    // An exception must not leave a destructor, so a failed Finish is reported here instead.
    try {
        Finish();
    } catch (const InputRecordingError& e) { ErrorReport::Error(e.what()); }
}

void InputRecorder::Write(const InputFrame& i_Frame) {
    if (m_Finished) return;
    // m_LastScreen starts empty, so a screen line precedes the first frame.
    if (!m_LastScreen || !InputRecording::SameScreen(*m_LastScreen, i_Frame)) {
        m_Out << InputRecording::ScreenLine(i_Frame) << '\n';
        m_LastScreen = i_Frame;
    }
    m_Out << InputRecording::FrameLine(i_Frame) << '\n';
    ++m_Count;
}

void InputRecorder::Finish() {
    if (m_Finished) return;
    // Set before the writing, so the destructor does not repeat a Finish that threw.
    m_Finished = true;
    m_Out << InputRecording::EndLine(m_Count) << '\n';
    m_Out.close();
    // Stream errors stick, so a failed earlier Write also surfaces here.
    if (!m_Out) throw InputRecordingError("input recording '" + m_File.string() + "': cannot be written");
}

} // namespace th
