#pragma once
// Readable failure messages for analytics parameters.
#include <ostream>

#include "platform/sdk/analytics/AnalyticsParams.h"

namespace th {
inline void PrintTo(const AnalyticsParams& i_Params, std::ostream* o_Out) { *o_Out << i_Params.ToJson(); }
inline void PrintTo(const AnalyticsValue& i_Value, std::ostream* o_Out) {
    *o_Out << AnalyticsParams{{"v", i_Value}}.ToJson();
}
} // namespace th
