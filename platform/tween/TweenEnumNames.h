/*
 * Supplies the lists of value and name pairs through which enum settings are matched with text.
 * Each list is a local static, built on the first call and returned by reference from then on.
 */
#pragma once
// Enumerator names of the tween settings for data files ("EaseType": "OutQuad", "LoopType":
// "Yoyo", "UpdateType": "Fixed"); numbers are read too.
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace th {

template <> struct EnumNames<eEase> {
    static const std::vector<std::pair<eEase, const char*>>& Get() {
        static const std::vector<std::pair<eEase, const char*>> k_Names = [] {
            std::vector<std::pair<eEase, const char*>> names;
            // The bound is inclusive, so the table has k_EaseCount + 1 rows, the same range for
            // which Update builds its lane runners.
            for (int i = 0; i <= k_EaseCount; ++i)
                names.emplace_back(static_cast<eEase>(i), Ease::Name(static_cast<eEase>(i)));
            return names;
        }();
        return k_Names;
    }
};

template <> struct EnumNames<eLoopType> {
    static const std::vector<std::pair<eLoopType, const char*>>& Get() {
        // Written by hand, unlike the ease list: a new loop type needs its own row here.
        static const std::vector<std::pair<eLoopType, const char*>> k_Names = {
            {eLoopType::Restart, "Restart"},
            {eLoopType::Yoyo, "Yoyo"},
            {eLoopType::Incremental, "Incremental"}};
        return k_Names;
    }
};

template <> struct EnumNames<eTweenUpdate> {
    static const std::vector<std::pair<eTweenUpdate, const char*>>& Get() {
        static const std::vector<std::pair<eTweenUpdate, const char*>> k_Names = {
            {eTweenUpdate::Normal, "Normal"}, {eTweenUpdate::Fixed, "Fixed"}, {eTweenUpdate::Late, "Late"}};
        return k_Names;
    }
};

} // namespace th
