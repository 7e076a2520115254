#include "platform/render/FramePacer.h"

#include <chrono>
#include <thread>

namespace th {

FramePacer::FramePacer(std::function<double()> i_Now, std::function<void(double)> i_Sleep)
    : m_Now(std::move(i_Now)), m_Sleep(std::move(i_Sleep)) {
    if (!m_Now) {
        const auto start = std::chrono::steady_clock::now();
        m_Now = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
#ifdef __EMSCRIPTEN__
    // The browser's animation frame paces the page; a sleep there would only spin.
    if (!m_Sleep) m_Sleep = [](double) {};
#else
    if (!m_Sleep) m_Sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
#endif
}

double FramePacer::WaitForNextFrame(int i_TargetFrameRate) {
    double now = m_Now();
    if (i_TargetFrameRate > 0) {
        const double period = 1.0 / i_TargetFrameRate;
        const double next = m_Deadline + period;
        if (m_Deadline < 0) {
            m_Deadline = now; // the first paced frame starts the schedule
        } else if (next > now) {
            m_Sleep(next - now);
            now = m_Now();
            m_Deadline = next;
        } else {
            // Late by less than a frame: keep the schedule; by more: start afresh from here.
            m_Deadline = now - next > period ? now : next;
        }
    } else {
        m_Deadline = -1;
    }
    const double dt = m_Last < 0 ? 0 : now - m_Last;
    m_Last = now;
    return dt;
}

} // namespace th
