#pragma once
// The first lines of every shader: the GLSL version and, where the dialect needs them, default
// precisions. Shader sources are written without a version line so that one set of sources serves
// desktop OpenGL and OpenGL ES / WebGL; the build picks the one implementation of this function.

namespace th {

/// Text put before each shader stage's source; ends with a newline.
const char* ShaderPrelude();

} // namespace th
