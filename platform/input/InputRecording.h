#pragma once
// A recorded session's input: every frame's InputFrame, in order. Saved as a small text file that
// platform/input/README.md describes line by line; loading checks the whole file first, so a
// malformed or truncated recording fails before anything runs, naming the file and the frame.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputFrame.h"

namespace th {

/// A recording that cannot be read or written; the message names the file (and the frame).
class InputRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputRecording {
public:
    static constexpr std::string_view k_Magic = "tidyhand-input";
    static constexpr int k_Version = 1;
    /// Largest file Load reads: some nine hours of frames at 60 a second.
    static constexpr std::size_t k_MaxFileBytes = 64u << 20;
    /// The ranges of the numbers a file may hold; anything outside is refused naming the frame.
    static constexpr float k_MaxFrameSeconds = 60; ///< a frame time, 0 to this (a minute's stall)
    static constexpr int k_MaxScreenSide = 16384;  ///< screen width and height, 1 to this
    static constexpr float k_MaxScreenDpi = 10000; ///< screen density, above 0 to this
    static constexpr float k_MaxCoordinate = 1e6f; ///< pointer x and y, within this either way
    static constexpr int k_MaxTouches = 100;       ///< fingers on the screen, 0 to this

    std::vector<InputFrame> Frames;

    /// Reads and checks a whole file; throws InputRecordingError naming the file, the frame and
    /// the line of the first fault.
    static InputRecording Load(const std::filesystem::path& i_File);
    /// As Load, from text; i_Name stands for the file in messages.
    static InputRecording Parse(std::string_view i_Text, const std::string& i_Name);
    /// Writes the whole recording; throws InputRecordingError when the file cannot be written.
    void Save(const std::filesystem::path& i_File) const;

    /// The file's first line.
    static std::string HeaderLine();
    /// The "screen W H DPI" line that precedes frames of that screen.
    static std::string ScreenLine(const InputFrame& i_Frame);
    /// One frame's line (no screen fields, no newline).
    static std::string FrameLine(const InputFrame& i_Frame);
    /// The closing line, which says how many frames came before it.
    static std::string EndLine(std::size_t i_FrameCount);
    /// Whether two frames ran on the same screen (a new screen line is due when not).
    static bool SameScreen(const InputFrame& i_A, const InputFrame& i_B);
};

} // namespace th
