#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The loop a helper moves in.
enum class eUpdateType : int {
    EveryFrame = 0,  // the per-frame step
    PhysicsStep = 1, // every physics step, by the fixed step
    AfterFrame = 2,  // after every frame
};

} // namespace VelmoraSDKSlim

template <> struct th::EnumNames<VelmoraSDKSlim::eUpdateType> {
    static const std::vector<std::pair<VelmoraSDKSlim::eUpdateType, const char*>>& Get() {
        static const std::vector<std::pair<VelmoraSDKSlim::eUpdateType, const char*>> k_Names = {
            {VelmoraSDKSlim::eUpdateType::EveryFrame, "EveryFrame"},
            {VelmoraSDKSlim::eUpdateType::PhysicsStep, "PhysicsStep"},
            {VelmoraSDKSlim::eUpdateType::AfterFrame, "AfterFrame"}};
        return k_Names;
    }
};
