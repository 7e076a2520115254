#include "platform/render/ShaderPrelude.h"

namespace th {

// Desktop: OpenGL 3.3 core.
const char* ShaderPrelude() { return "#version 330 core\n"; }

} // namespace th
