// Configuration assets of every registered type, read with field reflection as their "type" says.
// A malformed file must end in an AssetError.
#include "fuzz/FuzzAssets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    th::fuzz::WriteInput("config/Fuzz.json", i_Data, i_Size);
    th::Engine engine;
    th::AssetDatabase& assets = th::fuzz::AssetsOf(engine);
    try {
        assets.Load<th::Asset>("config/Fuzz.json");
    } catch (const th::AssetError&) {}
    return 0;
}
