#pragma once
#include <string_view>

namespace th {

/// Receives AppsFlyer's attribution answers, on the main thread, each as one text (JSON or an error).
class IAppsFlyerConversionListener {
public:
    virtual ~IAppsFlyerConversionListener() = default;
    virtual void onConversionDataSuccess(std::string_view i_ConversionData) = 0;
    virtual void onConversionDataFail(std::string_view i_Error) = 0;
    virtual void onAppOpenAttribution(std::string_view i_AttributionData) = 0;
    virtual void onAppOpenAttributionFailure(std::string_view i_Error) = 0;
};

} // namespace th
