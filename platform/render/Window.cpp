/*
 * Owns one SDL window with its OpenGL context, and turns SDL's event queue into pause, size and
 * quit signals. Open builds everything in the order SDL needs, and a failure at any step records
 * the reason and closes what was made. While no window is open, pumping and swapping do nothing
 * and the drawable size is 0x0. The quit request is only a flag for the caller to read, and the
 * pause state is shared by window events and direct SetPaused calls.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/render/GlApi.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace th {

Window::Window() = default;

Window::~Window() { Close(); }

// Closes an earlier window first, so it may be called again. The last error and the quit request
// start afresh, while the listener stays set.
bool Window::Open(const WindowOptions& i_Options) {
    Close();
    m_Error.clear();
    m_Quit = false;
    auto fail = [this](const std::string& i_What) {
        // The message is put together before Close, because further SDL calls may replace SDL's
        // last error.
        m_Error = "Window: " + i_What + " (" + SDL_GetError() + "); running without a window";
        Log::Error(m_Error);
        Close();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video device");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::k_ContextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::k_ContextMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gl::k_Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (i_Options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= i_Options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_Window = SDL_CreateWindow(i_Options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                i_Options.Width, i_Options.Height, flags);
    if (!m_Window) {
        // Close gives the subsystems back only when there is a window, so this path has to balance
        // the SDL_InitSubSystem above itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("cannot create a window");
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (!m_Context) return fail(std::string("cannot create an ") + gl::k_Name + " context");
    if (SDL_GL_MakeCurrent(m_Window, m_Context) != 0) return fail("cannot make the OpenGL context current");
    if (!gl::VersionAvailable()) return fail(std::string(gl::k_Name) + " is not available");
    // Acts on the current context, so it has to follow SDL_GL_MakeCurrent. The result is not
    // checked: a driver that refuses VSync does not make Open fail.
    SDL_GL_SetSwapInterval(i_Options.VSync ? 1 : 0);
    Log::Info("Window: ", DrawableWidth(), "x", DrawableHeight(), ", ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// The context goes before the window it was made for. Both pointers are cleared, so a second call,
// such as the destructor's after an explicit Close, does nothing. m_Error is left alone, as a
// failed Open closes after setting it.
void Window::Close() {
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    m_Context = nullptr;
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    m_Window = nullptr;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    if (m_Window) SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    if (m_Window) SDL_GL_GetDrawableSize(m_Window, &w, &h);
    return h;
}

void Window::SwapBuffers() {
    if (m_Window) SDL_GL_SwapWindow(m_Window);
}

void Window::ApplySize(Engine& i_Engine) {
    // Uses the drawable size, not the one in the event, which is in window units: on a display of
    // scale 2, a 540x960 window draws 1080x1920 pixels. An engine without a Screen is left as it
    // is.
    if (Screen* s = i_Engine.FindSystem<Screen>()) s->FitWindow(DrawableWidth(), DrawableHeight());
}

void Window::SetPaused(Engine& i_Engine, bool i_Paused) {
    // The new state is stored before the engine is told, so a handler that calls SetPaused again
    // with the same value does not send it twice.
    if (m_Paused != i_Paused) i_Engine.SendApplicationPause(m_Paused = i_Paused);
}

void Window::PumpEvents(Engine& i_Engine) {
    if (!m_Window) return;
    SDL_Event e;
    // Runs until the queue is empty; a quit request does not stop it, so events queued behind it
    // are still handled.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: m_Quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(i_Engine, true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(i_Engine, false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN: // a browser tab put away
                    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(i_Engine, true); break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(i_Engine, false); break;
                    // SDL sends this for size changes made by the program as well as by the user,
                    // unlike SDL_WINDOWEVENT_RESIZED.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: ApplySize(i_Engine); break;
                    case SDL_WINDOWEVENT_CLOSE: m_Quit = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                // The listener runs at once, and e is overwritten by the next poll, so a listener
                // must copy what it wants to keep.
                if (m_Listener) m_Listener(e);
                break;
            default: break;
        }
    }
}

} // namespace th
