#pragma once
// The least a windowed start can take: SDL's video, a hidden 540 × 960 window, an OpenGL 3.3 core
// context, one clear and swap, finished by the GPU. The baseline of the game's start, in the bench
// beside it and as a program of its own for whole-process timing.
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

class BareWindow {
public:
    BareWindow() {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        m_Window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_Context = m_Window ? SDL_GL_CreateContext(m_Window) : nullptr;
        if (!m_Context) {
            m_Error = SDL_GetError();
            return;
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(m_Window);
        glFinish();
    }
    ~BareWindow() {
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        if (m_Window) SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    /// Why there is no context, or empty.
    const std::string& Error() const { return m_Error; }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::string m_Error;
};
