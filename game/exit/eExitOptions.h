/*
 * Defines the ways out of a level and their names for reflection.
 */
#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

/// How the player leaves a level.
enum class eExitOptions { Car = 0, Portal = 1 };

template <> struct th::EnumNames<eExitOptions> {
    static const std::vector<std::pair<eExitOptions, const char*>>& Get() {
        // Built on the first call and shared by later ones.
        static const std::vector<std::pair<eExitOptions, const char*>> k_Names{
            {eExitOptions::Car, "Car"}, {eExitOptions::Portal, "Portal"}};
        return k_Names;
    }
};
