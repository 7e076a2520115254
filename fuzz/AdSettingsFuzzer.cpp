// Ad-network settings through both of the forms --ads reads: bytes that start like a JSON object go
// through the file form's parser, the rest through the inline key=value form. A bad text throws
// std::invalid_argument, never crashes.
#include "platform/sdk/ads/AdNetworkSettings.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    const std::string_view text(reinterpret_cast<const char*>(i_Data), i_Size);
    try {
        const th::AdNetworkSettings s = !text.empty() && text.front() == '{'
                                            ? th::AdNetworkSettings::FromJson(text, "fuzz.json")
                                            : th::AdNetworkSettings::FromInline(text);
        // What was accepted reads back the same.
        if (th::AdNetworkSettings::FromInline(s.ToString()).ToString() != s.ToString()) __builtin_trap();
    } catch (const std::invalid_argument&) {}
    return 0;
}
