#pragma once
// The one place that says which OpenGL the renderer speaks: desktop OpenGL 3.3 core through
// libepoxy, or OpenGL ES 3.0 (WebGL 2) in the browser. The renderer keeps to what both have; the
// few calls that only one names are mapped here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

namespace th::gl {
inline constexpr int k_ContextMajor = 3, k_ContextMinor = 0;
inline constexpr bool k_Es = true;
inline constexpr const char* k_Name = "OpenGL ES 3.0 (WebGL 2)";
inline bool VersionAvailable() { return true; } // the context was made as asked or not at all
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
} // namespace th::gl
#endif
