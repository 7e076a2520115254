/*
 * Turns input frames into lines of text and back, refusing input that breaks the format. Load
 * passes a file's text to Parse, where a Reader hands out lines, Split cuts them into words, and
 * the number and flag parsers check each word they store. Screen values sit on a line of their own
 * and carry forward into the frames after it, so that line must come before the first frame. A
 * fault throws InputRecordingError, so a caller gets a complete recording or none. Save writes
 * through InputRecorder.
 */
#include "platform/input/InputRecording.h"

#include "platform/input/InputRecorder.h"

#include <charconv>
#include <type_traits>

#include "platform/core/RegularFile.h"

namespace th {

namespace {
// Shortest text that reads back as the same number, whatever the locale.
template <class T> std::string NumberText(T i_V) {
    // The one type passed here is float, whose shortest text fits in 32 characters, so the
    // result's error code is not looked at.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, i_V);
    return std::string(buf, r.ptr);
}
std::string FloatText(float i_V) { return NumberText(i_V); }

// Empty when no flag is set: FrameLine then writes "-" for the pointer and leaves a key out
// altogether.
std::string Flags(bool i_Held, bool i_Pressed, bool i_Released) {
    std::string s;
    if (i_Held) s += 'D';
    if (i_Pressed) s += 'P';
    if (i_Released) s += 'R';
    return s;
}

// The words are views into i_Line, so they last only as long as its text. Runs of spaces and tabs
// count as one separator, and a blank line gives an empty list.
std::vector<std::string_view> Split(std::string_view i_Line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < i_Line.size()) {
        while (i < i_Line.size() && (i_Line[i] == ' ' || i_Line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < i_Line.size() && i_Line[j] != ' ' && i_Line[j] != '\t') ++j;
        // After trailing blanks j equals i, and no empty word is added.
        if (j > i) out.push_back(i_Line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Reads the whole file and keeps the position of the line being read, for messages.
class Reader {
public:
    // Keeps a view and a reference, not copies: the text and the name must outlive the reader.
    Reader(std::string_view i_Text, const std::string& i_Name) : m_Text(i_Text), m_Name(i_Name) {}

    bool NextLine(std::string_view& o_Line) {
        while (m_Pos < m_Text.size()) {
            // A last line without a newline makes find return npos; min turns that into the end of
            // the text.
            const std::size_t end = std::min(m_Text.find('\n', m_Pos), m_Text.size());
            std::string_view line = m_Text.substr(m_Pos, end - m_Pos);
            m_Pos = end + 1;
            // Skipped lines are counted too, so messages give the line number an editor shows.
            ++m_Line;
            // Accepts files whose lines end in CR LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The Split test comes first because front() on an empty line is undefined. A '#'
            // starts a comment only in the first column.
            if (m_Line > 1 && (Split(line).empty() || line.front() == '#')) continue;
            o_Line = line;
            return true;
        }
        return false;
    }

    // Frames are numbered from 1; 0 means the fault belongs to no frame, and the message gives the
    // line alone.
    [[noreturn]] void Fail(const std::string& i_What, std::size_t i_Frame = 0) const {
        std::string where =
            i_Frame > 0 ? "frame " + std::to_string(i_Frame) + " (line " + std::to_string(m_Line) + ")"
                        : "line " + std::to_string(m_Line);
        throw InputRecordingError("input recording '" + m_Name + "': " + where + ": " + i_What);
    }
    // The end line and what follows it: named by the frames they come after.
    [[noreturn]] void FailAfter(std::size_t i_Frames, const std::string& i_What) const {
        throw InputRecordingError("input recording '" + m_Name + "': after frame " +
                                  std::to_string(i_Frames) + " (line " + std::to_string(m_Line) +
                                  "): " + i_What);
    }
    [[noreturn]] void FailAtEnd(const std::string& i_What) const {
        throw InputRecordingError("input recording '" + m_Name + "': " + i_What);
    }

private:
    std::string_view m_Text;
    const std::string& m_Name;
    std::size_t m_Pos = 0;
    std::size_t m_Line = 0;
};

// The number must fill the whole text: for "12x" from_chars stops at the x, r.ptr falls short of
// end, and the result is false. Empty text, a leading '+' and a value too large for T fail as
// well.
template <class T> bool ParseNumber(std::string_view i_Text, T& o_Value) {
    const char* end = i_Text.data() + i_Text.size();
    const auto r = std::from_chars(i_Text.data(), end, o_Value);
    return r.ec == std::errc() && r.ptr == end;
}

// A number read whole and within [i_Min, i_Max] (which also keeps out infinities and NaN).
template <class T> bool ParseInRange(std::string_view i_Text, T& o_Value, T i_Min, T i_Max) {
    // The value is stored before its range is checked, so o_Value may hold a refused number when
    // this returns false.
    return ParseNumber(i_Text, o_Value) && o_Value >= i_Min && o_Value <= i_Max;
}

// Bounds in plain digits ("1000000", not "1e+06"), as the options write them.
template <class T> std::string BoundText(T i_V) {
    // std::to_string would write the float bound as "1000000.000000"; fixed to_chars gives
    // "1000000".
    if constexpr (std::is_floating_point_v<T>) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, i_V, std::chars_format::fixed);
        return std::string(buf, r.ptr);
    } else {
        return std::to_string(i_V);
    }
}
template <class T> std::string Range(T i_Min, T i_Max) {
    return BoundText(i_Min) + " to " + BoundText(i_Max);
}

// Takes the letters in any order, so "PD" equals "DP". When it returns false, flags read before
// the bad letter stay set.
bool ParseFlags(std::string_view i_Text, bool& o_Held, bool& o_Pressed, bool& o_Released) {
    o_Held = o_Pressed = o_Released = false;
    if (i_Text == "-") return true;
    if (i_Text.empty()) return false;
    for (char c : i_Text) {
        bool* flag = c == 'D' ? &o_Held : c == 'P' ? &o_Pressed : c == 'R' ? &o_Released : nullptr;
        if (!flag || *flag) return false; // unknown or repeated
        *flag = true;
    }
    return true;
}

std::string Quote(std::string_view i_S) { return "'" + std::string(i_S) + "'"; }
} // namespace

// Parse compares the whole first line with this text, so raising k_Version makes it refuse files
// written with the earlier number.
std::string InputRecording::HeaderLine() { return std::string(k_Magic) + " " + std::to_string(k_Version); }

std::string InputRecording::ScreenLine(const InputFrame& i_F) {
    std::string line = "screen " + std::to_string(i_F.ScreenWidth) + " " + std::to_string(i_F.ScreenHeight) +
                       " " + FloatText(i_F.ScreenDpi);
    const ScreenInsets& in = i_F.SafeArea;
    // Insets are left out when they equal the default, so the line has 4 or 8 words, the two
    // lengths Parse accepts.
    if (in != ScreenInsets{})
        for (int v : {in.Top, in.Bottom, in.Left, in.Right}) line += " " + std::to_string(v);
    return line;
}

std::string InputRecording::FrameLine(const InputFrame& i_F) {
    const std::string pointer = Flags(i_F.Held, i_F.Pressed, i_F.Released);
    std::string line = FloatText(i_F.Seconds) + " " + FloatText(i_F.Position.x) + " " +
                       FloatText(i_F.Position.y) + " " + (pointer.empty() ? "-" : pointer) + " " +
                       std::to_string(i_F.TouchCount);
    // Starts at 1 because index 0 is eKey::Unknown, which Parse refuses as a key.
    for (std::size_t k = 1; k < InputFrame::k_KeyCount; ++k) {
        const std::string flags = Flags(i_F.KeyHeld[k], i_F.KeyPressed[k], i_F.KeyReleased[k]);
        if (!flags.empty()) line += " " + std::string(KeyName(static_cast<eKey>(k))) + ":" + flags;
    }
    return line;
}

std::string InputRecording::EndLine(std::size_t i_FrameCount) {
    return "end " + std::to_string(i_FrameCount);
}

// The density is compared exactly; FloatText reads back as the same number, so saving and loading
// adds no screen changes.
bool InputRecording::SameScreen(const InputFrame& i_A, const InputFrame& i_B) {
    return i_A.ScreenWidth == i_B.ScreenWidth && i_A.ScreenHeight == i_B.ScreenHeight &&
           i_A.ScreenDpi == i_B.ScreenDpi && i_A.SafeArea == i_B.SafeArea;
}

InputRecording InputRecording::Load(const std::filesystem::path& i_File) {
    std::string text, error;
    if (!RegularFile::Read(i_File, k_MaxFileBytes, text, error))
        throw InputRecordingError("input recording '" + i_File.string() + "' " + error);
    return Parse(text, i_File.string());
}

InputRecording InputRecording::Parse(std::string_view i_Text, const std::string& i_Name) {
    Reader r(i_Text, i_Name);
    std::string_view line;
    const std::string expected =
        "not an input recording (the first line must be " + Quote(HeaderLine()) + ")";
    if (!r.NextLine(line)) r.FailAtEnd("the file is empty: " + expected);
    if (line != HeaderLine()) r.Fail(expected);

    InputRecording rec;
    InputFrame screen; // the screen fields in effect
    bool haveScreen = false;
    while (r.NextLine(line)) {
        const std::vector<std::string_view> f = Split(line);
        // Number of the frame being built; a faulty screen line is reported under the frame it
        // would have preceded.
        const std::size_t frame = rec.Frames.size() + 1;
        // NextLine passes over lines without words, so f[0] exists.
        if (f[0] == "end") {
            std::size_t count = 0;
            if (f.size() != 2 || !ParseNumber(f[1], count))
                r.FailAfter(rec.Frames.size(), "expected 'end <frames>', got " + Quote(line));
            // Catches frame lines lost or added in the middle of a file that still has its end
            // line.
            if (count != rec.Frames.size())
                r.FailAfter(rec.Frames.size(), "the end line counts " + std::to_string(count) +
                                                   " frames but " + std::to_string(rec.Frames.size()) +
                                                   " came before it");
            // Blank lines and comments may still follow, since NextLine skips them.
            if (r.NextLine(line)) r.FailAfter(rec.Frames.size(), "text after the end line: " + Quote(line));
            return rec;
        }
        if (f[0] == "screen") {
            // Cleared first so that a 4-word line does not inherit the insets of an earlier screen
            // line.
            ScreenInsets& in = screen.SafeArea;
            in = {};
            const bool insetsOk =
                f.size() == 4 || (f.size() == 8 && ParseInRange(f[4], in.Top, 0, k_MaxScreenSide) &&
                                  ParseInRange(f[5], in.Bottom, 0, k_MaxScreenSide) &&
                                  ParseInRange(f[6], in.Left, 0, k_MaxScreenSide) &&
                                  ParseInRange(f[7], in.Right, 0, k_MaxScreenSide));
            // The word count is tested first, which keeps f[1] to f[3] in bounds. Density needs
            // its own test above 0 because the range includes 0. Insets must leave at least one
            // pixel: on a height of 1080, 540 and 540 are refused, 540 and 539 pass.
            if ((f.size() != 4 && f.size() != 8) ||
                !ParseInRange(f[1], screen.ScreenWidth, 1, k_MaxScreenSide) ||
                !ParseInRange(f[2], screen.ScreenHeight, 1, k_MaxScreenSide) ||
                !ParseInRange(f[3], screen.ScreenDpi, 0.f, k_MaxScreenDpi) || screen.ScreenDpi <= 0 ||
                !insetsOk || in.Top + in.Bottom >= screen.ScreenHeight ||
                in.Left + in.Right >= screen.ScreenWidth)
                r.Fail("expected 'screen <width> <height> <dpi>' with a width and height of " +
                           Range(1, k_MaxScreenSide) + " pixels and a density above 0 to " +
                           BoundText(k_MaxScreenDpi) + ", got " + Quote(line) +
                           " (safe-area insets '<top> <bottom> <left> <right>' may follow: 0 or more pixels "
                           "that "
                           "leave part of the screen)",
                       frame);
            haveScreen = true;
            continue;
        }
        if (!haveScreen) r.Fail("no 'screen' line before the first frame", frame);
        // Brings in the screen values; keys not named on this line keep InputFrame's defaults.
        InputFrame fr = screen;
        if (f.size() < 5)
            r.Fail("expected '<seconds> <x> <y> <pointer> <touches> [key:flags ...]', got " + Quote(line),
                   frame);
        if (!ParseInRange(f[0], fr.Seconds, 0.f, k_MaxFrameSeconds))
            r.Fail("the frame time " + Quote(f[0]) + " is not a number of seconds, " +
                       Range(0.f, k_MaxFrameSeconds),
                   frame);
        if (!ParseInRange(f[1], fr.Position.x, -k_MaxCoordinate, k_MaxCoordinate) ||
            !ParseInRange(f[2], fr.Position.y, -k_MaxCoordinate, k_MaxCoordinate))
            r.Fail("the pointer position " + Quote(std::string(f[1]) + " " + std::string(f[2])) +
                       " is not two numbers of pixels, " + Range(-k_MaxCoordinate, k_MaxCoordinate),
                   frame);
        if (!ParseFlags(f[3], fr.Held, fr.Pressed, fr.Released))
            r.Fail("the pointer state " + Quote(f[3]) + " is not '-' or letters of D, P, R", frame);
        if (!ParseInRange(f[4], fr.TouchCount, 0, k_MaxTouches))
            r.Fail("the touch count " + Quote(f[4]) + " is not a whole number, " + Range(0, k_MaxTouches),
                   frame);
        for (std::size_t i = 5; i < f.size(); ++i) {
            const std::size_t colon = f[i].find(':');
            // "Space:DP" splits into the key Space and the flags "DP". A word without a colon
            // becomes Unknown and fails below, so colon + 1 is a valid offset afterwards.
            const eKey key =
                colon == std::string_view::npos ? eKey::Unknown : KeyFromName(f[i].substr(0, colon));
            if (key == eKey::Unknown) r.Fail("unknown key in " + Quote(f[i]), frame);
            const auto k = static_cast<std::size_t>(key);
            // ParseFlags accepts "-" for the pointer, so it is refused separately here: a key with
            // no flags is simply not listed.
            if (!ParseFlags(f[i].substr(colon + 1), fr.KeyHeld[k], fr.KeyPressed[k], fr.KeyReleased[k]) ||
                f[i].substr(colon + 1) == "-")
                r.Fail("the key state in " + Quote(f[i]) + " is not letters of D, P, R", frame);
        }
        rec.Frames.push_back(fr);
    }
    // Reached only when the lines run out, since a valid end line returns from inside the loop.
    r.FailAtEnd("truncated after frame " + std::to_string(rec.Frames.size()) +
                ": the closing 'end' line is missing");
}

void InputRecording::Save(const std::filesystem::path& i_File) const {
    InputRecorder out(i_File);
    for (const InputFrame& f : Frames) out.Write(f);
    // Called explicitly so that a failed write reaches the caller as an exception; Write itself
    // only reports it.
    out.Finish();
}

} // namespace th
