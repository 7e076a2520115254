#pragma once
// Paces the app's loop to Time::TargetFrameRate: sleeps until the next frame's deadline and says
// how long the frame really took. With vsync on, a target at or above the display rate costs no
// sleep. Main thread only.
#include <functional>

namespace th {

class FramePacer {
public:
    /// Real clock (seconds) and sleep (seconds); both default to the steady clock and the thread's sleep.
    explicit FramePacer(std::function<double()> i_Now = {}, std::function<void(double)> i_Sleep = {});

    /// Waits for the deadline of the next frame at i_TargetFrameRate (<= 0: no waiting) and returns
    /// the real seconds since the previous call (0 on the first). A loop that fell behind by more
    /// than a frame drops the backlog instead of racing to catch up.
    double WaitForNextFrame(int i_TargetFrameRate);
    /// Forgets the previous frame: the next call returns 0 and starts a new schedule (a loop that
    /// stood still while paused does not count the pause as a frame).
    void Restart() { m_Last = m_Deadline = -1; }

private:
    std::function<double()> m_Now;
    std::function<void(double)> m_Sleep;
    double m_Last = -1;
    double m_Deadline = -1;
};

} // namespace th
