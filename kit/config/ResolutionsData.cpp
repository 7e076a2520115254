/*
 * Finds a named resolution by linear scan, either for a given size or for the current screen's.
 */
#include "kit/config/ResolutionsData.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace VelmoraSDKSlim {

const ResolutionData* ResolutionsData::GetResolutionData(int i_Width, int i_Height) const {
    // A 1920 by 1080 query matches an entry stored as 1080 by 1920; among duplicates the earliest
    // wins.
    for (const ResolutionData& r : m_ResolutionDatas)
        if ((r.Width == i_Width && r.Height == i_Height) || (r.Width == i_Height && r.Height == i_Width))
            return &r;
    // Callers must handle null.
    return nullptr;
}

const ResolutionData* ResolutionsData::GetResolutionData() const {
    th::Engine* engine = th::Engine::Current();
    const th::Screen* screen = engine ? engine->FindSystem<th::Screen>() : nullptr;
    return screen ? GetResolutionData(screen->Width, screen->Height) : nullptr;
}

} // namespace VelmoraSDKSlim
