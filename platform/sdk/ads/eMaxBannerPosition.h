#pragma once

namespace th {

/// Where the ad network puts a banner on the screen.
enum class eMaxBannerPosition { TopCenter = 0, BottomCenter = 1 };

} // namespace th
