#pragma once
#include <string>

namespace th {

/// The reward a rewarded ad pays out.
struct MaxReward {
    std::string Label = "coins";
    int Amount = 1;
};

} // namespace th
