/*
 * Defines the closing reactions and the name reflection uses for each value. The name table is
 * built once, on the first call of Get, and handed out by reference, so a new enum value needs its
 * row there.
 */
#pragma once
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

/// Which closing reaction a disposal point runs.
enum class eDisposalOptions { Dumpster = 0, RubbishTruck = 1, PushableCar = 2 };

template <> struct th::EnumNames<eDisposalOptions> {
    static const std::vector<std::pair<eDisposalOptions, const char*>>& Get() {
        static const std::vector<std::pair<eDisposalOptions, const char*>> k_Names{
            {eDisposalOptions::Dumpster, "Dumpster"},
            {eDisposalOptions::RubbishTruck, "RubbishTruck"},
            {eDisposalOptions::PushableCar, "PushableCar"}};
        return k_Names;
    }
};
