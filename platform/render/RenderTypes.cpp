/*
 * Ties names to the render components and the texture asset in the type registry, and routes .png
 * files to TextureAsset::LoadPng.
 */
#include "platform/render/RenderTypes.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextureAsset.h"

namespace th {

void RegisterRenderTypes() {
    // The strings are the registered names, independent of the C++ class names: TextureAsset goes
    // in as "Texture".
    TypeRegistry& r = TypeRegistry::Instance();
    r.RegisterComponent<MeshRenderer>("MeshRenderer");
    r.RegisterComponent<MeshFilter>("MeshFilter");
    r.RegisterComponent<Camera>("Camera");
    r.RegisterComponent<Light>("Light");
    r.RegisterComponent<LineRenderer>("LineRenderer");
    r.RegisterComponent<ParticleSystem>("ParticleSystem");
    r.RegisterAsset<TextureAsset>("Texture");
    AssetDatabase::RegisterFileLoader(
        ".png", [](const std::filesystem::path& i_File, const std::string& i_Path) {
            // Handed over as an owning pointer to the base class Asset.
            return std::unique_ptr<Asset>(TextureAsset::LoadPng(i_File, i_Path));
        });
}

} // namespace th
