#include "platform/render/ShaderPrelude.h"

namespace th {

// OpenGL ES 3.0 / WebGL 2: ES has no default float precision in fragment shaders and none at all
// for shadow samplers; high precision keeps depth compares and lighting as on the desktop.
const char* ShaderPrelude() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

} // namespace th
