#pragma once
// Pointer and keyboard state, sampled once per frame at the start of the frame. Between frames the
// window feeds SDL events (HandleSdlEvent) and tests or headless runs inject state (InjectPointer,
// InjectKey); OnFrameBegin turns what arrived into this frame's view, so "pressed this frame" is
// true in exactly one frame even when the press and the release both came between two frames.
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL2/SDL_events.h>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/InputFrame.h"
#include "platform/input/Key.h"

namespace th {

class Engine;
class InputRecorder;
class InputReplay;
class Screen;

class Input : public EngineSystem {
public:
    /// Reads the window size from the engine's Screen system when no display size is set.
    explicit Input(Engine* i_Engine = nullptr);

    void OnFrameBegin(float i_UnscaledDeltaTime) override;

    // ----- this frame's view -------------------------------------------------------------------
    /// Primary pointer (first finger, or the mouse as a thumb), screen pixels, origin bottom-left.
    Vector2 PointerPosition() const { return m_Frame.Position; }
    /// Movement of the primary pointer since the previous frame, pixels.
    Vector2 PointerDelta() const { return m_Delta; }
    /// The primary pointer is down at the end of the sampled events.
    bool IsPointerHeld() const { return m_Frame.Held; }
    /// The primary pointer went down since the previous frame.
    bool WasPointerPressed() const { return m_Frame.Pressed; }
    /// The primary pointer went up since the previous frame.
    bool WasPointerReleased() const { return m_Frame.Released; }
    /// Fingers on the screen (the held left mouse button counts as one).
    int TouchCount() const { return m_Frame.TouchCount; }

    bool IsKeyHeld(eKey i_Key) const { return m_Frame.KeyHeld[Index(i_Key)]; }
    bool WasKeyPressed(eKey i_Key) const { return m_Frame.KeyPressed[Index(i_Key)]; }
    bool WasKeyReleased(eKey i_Key) const { return m_Frame.KeyReleased[Index(i_Key)]; }
    /// The whole view of this frame, as a recording stores it.
    const InputFrame& Sampled() const { return m_Frame; }

    // ----- recording and replay (not owned; detach with nullptr before they go) -----------------
    /// Every frame's view is written to i_Recorder from the next frame on.
    void SetRecorder(InputRecorder* i_Recorder) { m_Recorder = i_Recorder; }
    /// From the next frame on, each frame's view is the replay's next frame; the window's events
    /// and injected input no longer reach the view. The screen takes the recorded size.
    void SetReplay(InputReplay* i_Replay) { m_Replay = i_Replay; }
    bool IsReplaying() const { return m_Replay != nullptr; }

    // ----- feeds (take effect at the next frame's sample) --------------------------------------
    /// Sets the primary pointer: screen pixels, origin bottom-left.
    void InjectPointer(Vector2 i_Position, bool i_Down);
    void InjectKey(eKey i_Key, bool i_Down);
    /// Mouse, finger, keyboard and window-size events from the window. Other events are ignored.
    void HandleSdlEvent(const SDL_Event& i_Event);

    /// Size of the window in SDL's event coordinates (points) and in drawable pixels, for the flip
    /// from SDL's top-left origin and for high-density displays. Without it the Screen size is used
    /// for both.
    void SetDisplaySize(int i_WidthPoints, int i_HeightPoints, int i_WidthPixels, int i_HeightPixels);

    /// The key for an SDL scancode, Unknown for keys not in eKey.
    static eKey KeyFromScancode(SDL_Scancode i_Code);

private:
    static constexpr std::size_t Index(eKey i_Key) { return static_cast<std::size_t>(i_Key); }
    static constexpr std::size_t k_KeyCount = InputFrame::k_KeyCount;

    void SetRawPointer(Vector2 i_Position, bool i_Down);
    InputFrame SampleRaw(float i_Seconds);
    void ApplyReplayedScreen(const InputFrame& i_Frame);
    Vector2 FromSdlPoint(float i_X, float i_Y) const;
    const Screen* Letterbox() const;
    Vector2 ToPicture(Vector2 i_Window) const;
    Vector2 FromSdlNormalized(float i_X, float i_Y) const;
    Vector2 PixelSize() const;
    Vector2 PointSize() const;

    Engine* m_Engine;
    bool m_HasDisplaySize = false;
    Vector2 m_Points{0, 0};
    Vector2 m_Pixels{0, 0};

    // Raw state as the events left it, plus latches of transitions since the last sample.
    Vector2 m_RawPosition{0, 0};
    bool m_RawDown = false;
    bool m_LatchPressed = false;
    bool m_LatchReleased = false;
    bool m_MouseDown = false;
    std::int64_t m_PrimaryFinger = -1;
    std::vector<std::int64_t> m_Fingers;
    std::array<bool, k_KeyCount> m_RawKeys{};
    std::array<bool, k_KeyCount> m_LatchKeyPressed{};
    std::array<bool, k_KeyCount> m_LatchKeyReleased{};

    InputFrame m_Frame;
    Vector2 m_Delta{0, 0};
    InputRecorder* m_Recorder = nullptr;
    InputReplay* m_Replay = nullptr;
};

} // namespace th
