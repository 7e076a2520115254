#pragma once
// Test helper: one hidden window with a GL context per test program, opened on first use and kept
// open to the end: closing it unloads Mesa's driver, whose few internal allocations then read as
// leaks to the address sanitizer.
#include <string>

#include "platform/render/Window.h"

namespace th::test {

/// The program's hidden window of the given size, or nullptr with o_Why saying why none opened.
inline Window* HiddenGlWindow(int i_Width, int i_Height, std::string& o_Why) {
    static Window* s_Window = nullptr;
    static std::string s_Why;
    static bool s_Tried = false;
    if (!s_Tried) {
        s_Tried = true;
        s_Window = new Window();
        WindowOptions o;
        o.Width = i_Width;
        o.Height = i_Height;
        o.Hidden = true;
        o.VSync = false;
        if (!s_Window->Open(o)) {
            s_Why = s_Window->LastError();
            delete s_Window;
            s_Window = nullptr;
        }
    }
    o_Why = s_Why;
    return s_Window;
}

} // namespace th::test
