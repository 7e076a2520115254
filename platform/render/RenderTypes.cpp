#include "platform/render/RenderTypes.h"

#include "platform/assets/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace th {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.RegisterComponent<MeshRenderer>("MeshRenderer");
    r.RegisterComponent<Camera>("Camera");
    r.RegisterComponent<Light>("Light");
    r.RegisterComponent<LineRenderer>("LineRenderer");
    r.RegisterComponent<ParticleSystem>("ParticleSystem");
}

} // namespace th
