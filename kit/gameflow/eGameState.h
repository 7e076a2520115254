/*
 * Defines the states of a level and pairs each with its text name. The two lists are kept in step
 * by hand.
 */
#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim::GameManagerV1 {

/// Where the current level stands. Nothing enters IsReloading.
enum class eGameState : int {
    // The game manager adds the state to its hash as this number, so renumbering changes the hash.
    Idle = 0,
    Playing = 1,
    Paused = 2,
    GamePreOver = 3,
    GameOver = 4,
    Finished = 5,
    IsReloading = 6,
};

} // namespace VelmoraSDKSlim::GameManagerV1

// Stands outside the kit's namespace because C++ does not allow a template of th to be specialised
// from within an unrelated one.
template <> struct th::EnumNames<VelmoraSDKSlim::GameManagerV1::eGameState> {
    static const std::vector<std::pair<VelmoraSDKSlim::GameManagerV1::eGameState, const char*>>& Get() {
        using E = VelmoraSDKSlim::GameManagerV1::eGameState;
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const std::vector<std::pair<E, const char*>> s_Names = {{E::Idle, "Idle"},
                                                                       {E::Playing, "Playing"},
                                                                       {E::Paused, "Paused"},
                                                                       {E::GamePreOver, "GamePreOver"},
                                                                       {E::GameOver, "GameOver"},
                                                                       {E::Finished, "Finished"},
                                                                       {E::IsReloading, "IsReloading"}};
        return s_Names;
    }
};
