// Template files: loaded as an asset, instantiated twice (the copy path), their hooks run for a
// frame. A malformed file must end in an AssetError.
#include "fuzz/FuzzAssets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    th::fuzz::WriteInput("templates/Fuzz.json", i_Data, i_Size);
    th::Engine engine;
    th::AssetDatabase& assets = th::fuzz::AssetsOf(engine);
    try {
        th::Template& t = assets.LoadTemplate("templates/Fuzz.json");
        th::Instantiate(t);
        th::Instantiate(t, th::Vector3(1, 2, 3), th::Quaternion(1, 0, 0, 0));
    } catch (const th::AssetError&) { return 0; }
    engine.Step(1.f / 60);
    return 0;
}
