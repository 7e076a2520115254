#pragma once
// The one place that says which OpenGL the renderer speaks: desktop OpenGL 3.3 core through
// libepoxy, or OpenGL ES 3.0 (WebGL 2) in the browser. The renderer keeps to what both have; the
// few calls that only one names are mapped here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The extensions' names (anisotropic filtering) need the core types first.
#include <GLES2/gl2ext.h>

#include <cstring>

namespace th::gl {
inline constexpr int k_ContextMajor = 3, k_ContextMinor = 0;
inline constexpr bool k_Es = true;
inline constexpr const char* k_Name = "OpenGL ES 3.0 (WebGL 2)";
inline bool VersionAvailable() { return true; } // the context was made as asked or not at all
/// Emscripten names the WebGL extensions it has turned on with a "GL_" prefix, as desktop GL does.
inline bool HasExtension(const char* i_Name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i)), i_Name) == 0)
            return true;
    return false;
}
} // namespace th::gl

// ES names only the many-buffer form.
inline void glDrawBuffer(GLenum i_Buffer) { glDrawBuffers(1, &i_Buffer); }
#else
#include <epoxy/gl.h>

namespace th::gl {
inline constexpr int k_ContextMajor = 3, k_ContextMinor = 3;
inline constexpr bool k_Es = false;
inline constexpr const char* k_Name = "OpenGL 3.3 core";
inline bool VersionAvailable() { return epoxy_gl_version() >= 33; }
inline bool HasExtension(const char* i_Name) { return epoxy_has_gl_extension(i_Name); }
} // namespace th::gl
#endif
