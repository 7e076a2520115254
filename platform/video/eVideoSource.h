#pragma once
#include "platform/assets/Reflection.h"

namespace th {

/// Where a video player reads its video from.
enum class eVideoSource {
    /// A video file among the packaged assets (a path under the assets folder).
    VideoClip = 0,
    /// A file URL ("file:///...") or a plain file path.
    Url = 1,
};

template <> struct EnumNames<eVideoSource> {
    static const std::vector<std::pair<eVideoSource, const char*>>& Get() {
        static const std::vector<std::pair<eVideoSource, const char*>> k{
            {eVideoSource::VideoClip, "VideoClip"}, {eVideoSource::Url, "Url"}};
        return k;
    }
};

} // namespace th
