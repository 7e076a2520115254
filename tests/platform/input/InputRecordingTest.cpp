// Recording every frame's input to a file and playing it back: the replayed frames are the
// recorded ones bit for bit, and a damaged file is refused with the file, frame and fault named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "tests/support/TempDir.h"

using namespace th;

namespace {

// Read in binary so that line ends are compared as they were written.
std::string ReadFile(const std::filesystem::path& i_P) {
    std::ifstream in(i_P, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A few frames of everything the view holds: odd frame times and positions, a tap inside one
// frame, a drag, keys, and a window resize halfway.
std::vector<InputFrame> RecordSession(const std::filesystem::path& i_File) {
    // Records seven frames and returns what the input system sampled in each, as the reference for
    // the replay. The recorder is attached for the whole run, and the file is complete only after
    // Finish.
    Engine e;
    Screen& screen = e.AddSystem<Screen>();
    Input& input = e.AddSystem<Input>(&e);
    InputInjector thumb(input);
    InputRecorder rec(i_File);
    input.SetRecorder(&rec);
    std::vector<InputFrame> seen;
    // Values such as 0.0171234 and 1/7 have no exact binary form, so they show whether the text in
    // the file carries enough digits to give back the same float.
    const float times[] = {1.f / 60, 0.0171234f, 1.f / 30, 0.1f, 1.f / 60, 0.2f, 1.f / 7};
    for (int i = 0; i < 7; ++i) {
        // Injected before the Step of the same pass, so frame 1 sees both the press and the
        // release and ends with the pointer not held.
        if (i == 1) thumb.Tap({100.25f, 33.3f});
        if (i == 2) thumb.PointerDown({270.1f, 480.7f});
        if (i == 3) thumb.PointerMove({300.9f, 512.0001f});
        if (i == 3) thumb.KeyDown(eKey::Space);
        if (i == 4) {
            thumb.KeyUp(eKey::Space);
            thumb.KeyTap(eKey::F12);
            // Changes the screen at frame 4 of 0 to 6, so one size stored at the start of the file
            // would not be enough for the replay.
            screen.Width = 720;
            screen.Height = 1280;
            screen.Dpi = 401.5f;
            screen.SafeArea = {96, 63, 0, 12};
        }
        if (i == 5) thumb.PointerUp();
        e.Step(times[i]);
        // Taken after Step, when the frame's input has been sampled. The entry at index i belongs
        // to times[i].
        seen.push_back(input.Sampled());
    }
    // Detached before Finish, so the input system no longer points at a recorder that has closed
    // its file or gone out of scope.
    input.SetRecorder(nullptr);
    rec.Finish();
    return seen;
}

} // namespace

TEST(InputRecording, ReplayFeedsBackEveryRecordedFrameAndItsScreen) {
    test::TempDir dir;
    const std::vector<InputFrame> recorded = RecordSession(dir / "s.rec");
    // Guards the reference data: if the tap had been spread over two frames or lost, the
    // comparisons below could still pass without covering this case.
    ASSERT_EQ(recorded[1].Pressed && recorded[1].Released && !recorded[1].Held, true) << "a whole tap";
    ASSERT_TRUE(recorded[4].KeyPressed[std::size_t(eKey::F12)] &&
                recorded[4].KeyReleased[std::size_t(eKey::F12)]);

    InputRecording loaded = InputRecording::Load(dir / "s.rec");
    // Exact equality, floats included. A tolerance would hide digits lost in the text form.
    ASSERT_EQ(loaded.Frames, recorded);

    // Played back into an engine whose own feeds say something else: the recording wins.
    Engine e;
    Screen& screen = e.AddSystem<Screen>();
    Input& input = e.AddSystem<Input>(&e);
    InputReplay replay(std::move(loaded));
    input.SetReplay(&replay);
    for (const InputFrame& want : recorded) {
        // Live input that contradicts the recording in each frame: a pointer held at 1, 1 and the
        // A key down. If any of it leaked through, the comparison with the recorded frame would
        // fail.
        input.InjectPointer({1, 1}, true);
        input.InjectKey(eKey::A, true);
        // The frame time has to be known before the step that consumes the frame, so Peek reads it
        // without moving on. Stepping with the recorded time keeps the engine's clock in line with
        // the recorded run.
        e.Step(replay.Peek().Seconds);
        EXPECT_EQ(input.Sampled(), want);
        // The replay also drives the Screen system. Nothing here sets a size, so the change to 720
        // at frame 4 can come only from the file.
        EXPECT_EQ(screen.Width, want.ScreenWidth);
        EXPECT_EQ(screen.Dpi, want.ScreenDpi);
        EXPECT_EQ(screen.SafeArea, want.SafeArea);
    }
    EXPECT_TRUE(replay.AtEnd());
    // Taking a frame after the last one is allowed and yields a released pointer, so a recording
    // that stops in mid-drag does not leave the pointer held.
    EXPECT_FALSE(replay.Take().Held) << "past the end the thumb is off the screen";

    // Saving the loaded recording writes the same text the recorder streamed.
    InputRecording again = InputRecording::Load(dir / "s.rec");
    again.Save(dir / "copy.rec");
    // Byte equality ties the two writers together: a format change in either the recorder or Save
    // must be made in both.
    EXPECT_EQ(ReadFile(dir / "copy.rec"), ReadFile(dir / "s.rec"));
}

TEST(InputRecording, DamagedFilesNameTheFileTheFrameAndTheFault) {
    const std::string head = "tidyhand-input 1\nscreen 540 960 160\n";
    const std::string ok = "0.016 10 20 DP 1\n";
    // Expected is the part of the message that follows the file name. It is matched as a
    // substring, so a case may give just the beginning of a long message.
    struct Case {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"", "the file is empty: not an input recording"},
        {"tidyhand-input 2\n", "line 1: not an input recording"},
        {"tidyhand-input 1\n0.016 1 2 - 0\nend 1\n", "frame 1 (line 2): no 'screen' line"},
        {head + "screen 540 0 160\n", "frame 1 (line 3): expected 'screen <width> <height> <dpi>"},
        {head + "screen 540 960 160 10 20 30\n", "frame 1 (line 3): expected 'screen <width> <height> <dpi>"},
        {head + "screen 540 960 160 500 460 0 0\n", "frame 1 (line 3): expected 'screen <width>"},
        {head + "screen 540 960 160 0 -1 0 0\n", "frame 1 (line 3): expected 'screen <width>"},
        {head + ok + "abc 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time 'abc'"},
        {head + ok + "-0.5 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time '-0.5'"},
        {head + ok + "nan 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time 'nan'"},
        {head + "0.016 1 y - 0\nend 1\n", "frame 1 (line 3): the pointer position '1 y'"},
        {head + "0.016 1 2 DX 1\nend 1\n", "frame 1 (line 3): the pointer state 'DX'"},
        {head + "0.016 1 2 DD 1\nend 1\n", "frame 1 (line 3): the pointer state 'DD'"},
        {head + "0.016 1 2 D -1\nend 1\n", "frame 1 (line 3): the touch count '-1'"},
        {head + "0.016 1 2 D\nend 1\n", "frame 1 (line 3): expected '<seconds> <x> <y>"},
        {head + ok + ok + "0.016 1 2 D 1 Foo:D\nend 3\n", "frame 3 (line 5): unknown key in 'Foo:D'"},
        {head + "0.016 1 2 D 1 Space:\nend 1\n", "frame 1 (line 3): the key state in 'Space:'"},
        {head + "0.016 1 2 D 1 Space:-\nend 1\n", "frame 1 (line 3): the key state in 'Space:-'"},
        {head + ok + ok, "truncated after frame 2: the closing 'end' line is missing"},
        {head + ok + "end 3\n", "after frame 1 (line 4): the end line counts 3 frames but 1 came before it"},
        {head + ok + "end 1\n" + ok, "after frame 1 (line 5): text after the end line"},
        // Numbers with something after them: each must be read to its end.
        {head + ok + "0.016x 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time '0.016x'"},
        {head + "0.016 10px 20 D 1\nend 1\n", "frame 1 (line 3): the pointer position '10px 20'"},
        {head + "0.016 10 20e D 1\nend 1\n", "frame 1 (line 3): the pointer position '10 20e'"},
        {head + "0.016 1 2 D 1x\nend 1\n", "frame 1 (line 3): the touch count '1x'"},
        {"tidyhand-input 1\nscreen 540px 960 160\n" + ok + "end 1\n",
         "frame 1 (line 2): expected 'screen <width> <height> <dpi>'"},
        {"tidyhand-input 1\nscreen 540 960 160dpi\n" + ok + "end 1\n",
         "frame 1 (line 2): expected 'screen <width> <height> <dpi>'"},
        {head + ok + "end 1x\n", "after frame 1 (line 4): expected 'end <frames>', got 'end 1x'"},
        // Numbers out of their range: a frame time that would make the run endless, a screen no
        // display has, a density that overflows what the UI computes from it.
        {head + ok + "1e30 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time '1e30' is not a number of "
                                              "seconds, 0 to 60"},
        {head + ok + "60.5 1 2 - 0\nend 2\n", "frame 2 (line 4): the frame time '60.5'"},
        {"tidyhand-input 1\nscreen 540 960 1e30\n" + ok + "end 1\n",
         "frame 1 (line 2): expected 'screen <width> <height> <dpi>' with a width and height of 1 to 16384 "
         "pixels and a density above 0 to 10000, got 'screen 540 960 1e30'"},
        {"tidyhand-input 1\nscreen 99999999999 960 160\n" + ok + "end 1\n",
         "frame 1 (line 2): expected 'screen <width> <height> <dpi>'"},
        {"tidyhand-input 1\nscreen 540 16385 160\n" + ok + "end 1\n",
         "frame 1 (line 2): expected 'screen <width> <height> <dpi>'"},
        {head + "0.016 1e7 2 D 1\nend 1\n",
         "frame 1 (line 3): the pointer position '1e7 2' is not two numbers of pixels, -1000000 to 1000000"},
        {head + "0.016 1 2 D 101\nend 1\n",
         "frame 1 (line 3): the touch count '101' is not a whole number, 0 to 100"},
    };
    for (const Case& c : cases) {
        try {
            // Parse works on text in memory; the second argument is the name that its messages use
            // for the source.
            InputRecording::Parse(c.Text, "bad.rec");
            // Reached only when Parse accepts the text. The failure is not fatal, so the remaining
            // cases still run and one pass shows every case that went wrong.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const InputRecordingError& e) {
            const std::string msg = e.what();
            // The file name is part of the search, so a message with the right fault but no file
            // name fails too.
            EXPECT_NE(msg.find("input recording 'bad.rec': " + c.Expected), std::string::npos)
                << "got: " << msg;
        }
    }
    // Comments, blank lines and CRLF line ends are fine.
    EXPECT_EQ(
        InputRecording::Parse(head + "# a note\n\n0.016 1 2 D 1 Space:DP\r\nend 1\n", "ok.rec").Frames.size(),
        1u);
}

TEST(InputRecording, AKilledRecordingReadsBackAsTruncatedAndAMissingFileIsNamed) {
    test::TempDir dir;
    RecordSession(dir / "s.rec");
    std::string text = ReadFile(dir / "s.rec");
    // Cuts from the last "end " onward, which leaves seven whole frames and no closing line, as if
    // the process had died before Finish.
    text.resize(text.rfind("end "));
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before Load reads it.
    std::ofstream(dir / "cut.rec", std::ios::binary) << text;
    EXPECT_THROW(
        {
            try {
                InputRecording::Load(dir / "cut.rec");
            } catch (const InputRecordingError& e) {
                // Counts 7 because all seven recorded frames are intact. Even so the file is
                // refused: without the end line there is no telling whether more frames were meant
                // to follow.
                EXPECT_NE(std::string(e.what()).find("cut.rec': truncated after frame 7"), std::string::npos)
                    << e.what();
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception.
                // Swallowed here, it would be reported as nothing thrown.
                throw;
            }
        },
        InputRecordingError);
    EXPECT_THROW(InputRecording::Load(dir / "none.rec"), InputRecordingError);
    // The recorder fails in its constructor, so a path that cannot be written shows up before any
    // frame has been played.
    EXPECT_THROW(InputRecorder(dir / "no-such-folder" / "x.rec"), InputRecordingError);
}
