#pragma once
// The desktop window with its OpenGL 3.3 core context (through libepoxy). Pumps SDL's events each
// frame: minimise and restore pause and resume the engine, a close asks the loop to quit, a resize
// updates th::Screen, and input events go to the listener (the input library). Main thread only.
// Destroy the Renderer before the Window: GL objects need the context to be freed.
#include <functional>
#include <string>

#include "platform/core/Application.h"

struct SDL_Window;
union SDL_Event;

namespace th {

class Engine;

struct WindowOptions {
    std::string Title = Application::k_ProductName;
    /// Client size in pixels (portrait phone by default).
    int Width = 540;
    int Height = 960;
    bool Resizable = true;
    bool VSync = true;
    /// Never shown (screenshots, pixel tests).
    bool Hidden = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current. False (with the reason in LastError and
    /// the log) when there is no display or no OpenGL 3.3 core context: run headless then.
    bool Open(const WindowOptions& i_Options = {});
    void Close();
    bool IsOpen() const { return m_Window != nullptr; }
    const std::string& LastError() const { return m_Error; }

    /// Handles every pending event. i_Engine receives pause/resume and the new screen size.
    void PumpEvents(Engine& i_Engine);
    /// True once the user closed the window (or the system asked the app to quit).
    bool QuitRequested() const { return m_Quit; }
    /// Pauses or resumes i_Engine as focus loss does; a repeat of the current state does nothing.
    /// Also for a host that learns of hiding outside the event queue (a page's visibility).
    void SetPaused(Engine& i_Engine, bool i_Paused);
    /// Input events (mouse, touch, keyboard, text) are forwarded here as they are pumped.
    void SetEventListener(std::function<void(const SDL_Event&)> i_Listener) {
        m_Listener = std::move(i_Listener);
    }

    void SwapBuffers();
    /// Drawable size in pixels (may differ from the window size on high-density displays).
    int DrawableWidth() const;
    int DrawableHeight() const;
    SDL_Window* Handle() const { return m_Window; }

private:
    void ApplySize(Engine& i_Engine);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::function<void(const SDL_Event&)> m_Listener;
    std::string m_Error;
    bool m_Quit = false;
    bool m_Paused = false;
};

} // namespace th
