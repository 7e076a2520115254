#pragma once
#include <string>
#include <utility>

/// Stands where the ironSource SDK's reward placement would be: it keeps what it is given but its
/// accessors answer constants.
class IronSourcePlacement {
public:
    IronSourcePlacement(std::string i_PlacementName, std::string i_RewardName, int i_RewardAmount)
        : m_PlacementName(std::move(i_PlacementName)), m_RewardName(std::move(i_RewardName)),
          m_RewardAmount(i_RewardAmount) {}

    std::string getPlacementName() const { return "Dummy Placement"; }
    std::string getRewardName() const { return "Dummy Reward Name"; }

private:
    [[maybe_unused]] std::string m_PlacementName;
    [[maybe_unused]] std::string m_RewardName;
    [[maybe_unused]] int m_RewardAmount;
};
