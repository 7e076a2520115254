#pragma once
#include <string>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// A named screen resolution.
class ResolutionData {
public:
    std::string Name;
    int Width = 0;  ///< pixels
    int Height = 0; ///< pixels
    float DPI = 0;

    /// "Width, Height, DPI", numbers in their shortest text form ("1080, 1920, 401.5").
    std::string NameLabel() const;
    /// "Name NameLabel".
    std::string ToString() const;

    static void Reflect(th::Reflector<ResolutionData>& r) {
        r.Field("Name", &ResolutionData::Name)
            .Field("Width", &ResolutionData::Width)
            .Field("Height", &ResolutionData::Height)
            .Field("DPI", &ResolutionData::DPI);
    }
};

} // namespace VelmoraSDKSlim
