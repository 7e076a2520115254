#pragma once
#include <string>

#include "platform/assets/Asset.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// One cross-promoted game.
class AdConfiguration : public th::Asset {
public:
    bool IOS = false;
    /// The promoted app's App Store identifier.
    std::string IOSAppID;
    bool Android = false;
    /// The promoted app's Google Play identifier.
    std::string AndroidAppID;
    /// The promotional video: its path under assets/.
    std::string VideoClip;

    static void Reflect(th::Reflector<AdConfiguration>& r) {
        r.Field("IOS", &AdConfiguration::IOS)
            .Field("IOSAppID", &AdConfiguration::IOSAppID)
            .Field("Android", &AdConfiguration::Android)
            .Field("AndroidAppID", &AdConfiguration::AndroidAppID)
            .Field("VideoClip", &AdConfiguration::VideoClip);
    }
};

} // namespace VelmoraSDKSlim
