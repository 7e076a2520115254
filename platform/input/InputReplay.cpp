/*
 * Serves recorded frames in order, then idle ones for as long as it is asked.
 */
#include "platform/input/InputReplay.h"

namespace th {

InputFrame InputReplay::Take() {
    if (!AtEnd()) return m_Recording.Frames[m_Next++];
    InputFrame idle;
    // Screen, time step and pointer position stay as last recorded; an empty recording gives plain
    // defaults.
    if (!m_Recording.Frames.empty()) {
        const InputFrame& last = m_Recording.Frames.back();
        idle.ScreenWidth = last.ScreenWidth;
        idle.ScreenHeight = last.ScreenHeight;
        idle.ScreenDpi = last.ScreenDpi;
        idle.SafeArea = last.SafeArea;
        idle.Seconds = last.Seconds;
        idle.Position = last.Position;
    }
    return idle;
}

} // namespace th
