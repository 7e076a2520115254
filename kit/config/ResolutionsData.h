#pragma once
#include <vector>

#include "kit/config/ResolutionData.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Named screen resolutions.
class ResolutionsData {
public:
    /// No behaviour depends on it.
    bool IsDebugEnabled = true;

    std::vector<ResolutionData>& ResolutionDatas() { return m_ResolutionDatas; }
    const std::vector<ResolutionData>& ResolutionDatas() const { return m_ResolutionDatas; }

    /// First entry of size (width, height) in either orientation, or nullptr.
    const ResolutionData* GetResolutionData(int i_Width, int i_Height) const;
    /// The entry for the current engine's screen size, or nullptr (also when no screen exists).
    const ResolutionData* GetResolutionData() const;

    static void Reflect(th::Reflector<ResolutionsData>& r) {
        r.Field("m_ResolutionDatas", &ResolutionsData::m_ResolutionDatas)
            .Field("IsDebugEnabled", &ResolutionsData::IsDebugEnabled);
    }

private:
    std::vector<ResolutionData> m_ResolutionDatas;
};

} // namespace VelmoraSDKSlim
