// Input recordings through the reader --replay uses: a damaged file throws InputRecordingError,
// never crashes, and what is accepted saves back to text that reads as the same frames.
#include "platform/input/InputRecording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    const std::string_view text(reinterpret_cast<const char*>(i_Data), i_Size);
    try {
        const th::InputRecording rec = th::InputRecording::Parse(text, "fuzz.rec");
        std::string again = th::InputRecording::HeaderLine() + "\n";
        const th::InputFrame* screen = nullptr;
        for (const th::InputFrame& f : rec.Frames) {
            if (!screen || !th::InputRecording::SameScreen(*screen, f))
                again += th::InputRecording::ScreenLine(f) + "\n";
            screen = &f;
            again += th::InputRecording::FrameLine(f) + "\n";
        }
        again += th::InputRecording::EndLine(rec.Frames.size()) + "\n";
        if (th::InputRecording::Parse(again, "again.rec").Frames != rec.Frames) __builtin_trap();
    } catch (const th::InputRecordingError&) {}
    return 0;
}
