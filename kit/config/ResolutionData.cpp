/*
 * Builds the text labels of a resolution.
 */
#include "kit/config/ResolutionData.h"

#include <charconv>

namespace VelmoraSDKSlim {

namespace {
std::string ShortestText(float i_Value) {
    char buf[32];
    // to_chars writes no terminating null, so the text ends at r.ptr; 32 characters hold any
    // float's shortest form.
    auto r = std::to_chars(buf, buf + sizeof(buf), i_Value);
    return std::string(buf, r.ptr);
}
} // namespace

std::string ResolutionData::NameLabel() const {
    return std::to_string(Width) + ", " + std::to_string(Height) + ", " + ShortestText(DPI);
}

std::string ResolutionData::ToString() const { return Name + " " + NameLabel(); }

} // namespace VelmoraSDKSlim
