/*
 * Defines the steering schemes and the names reflection knows them by.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

/// Steering scheme.
enum class eInputMethod : std::int32_t { Joystick = 0, Drag = 1 };

template <> struct th::EnumNames<eInputMethod> {
    static const std::vector<std::pair<eInputMethod, const char*>>& Get() {
        // Built once, on the first call; a new scheme needs its pair here too.
        static const std::vector<std::pair<eInputMethod, const char*>> s_Names{
            {eInputMethod::Joystick, "Joystick"}, {eInputMethod::Drag, "Drag"}};
        return s_Names;
    }
};
