#pragma once
// The kit's small helpers. Utils is a namespace so that later libraries add their own helpers
// to it (store pages, audio muting) without this library knowing them.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace VelmoraSDKSlim::Utils {

/// The direct child named i_Name, else the first match of a depth-first search through the
/// children in order (each level's direct children are checked before going deeper). Inactive
/// children count. nullptr when none matches.
th::GameObject* FindDeepChild(const th::GameObject& i_Parent, std::string_view i_Name);

/// Removes the entries that read as none (unset or destroyed), from the last index down to 0.
template <class L> void ClearNullInList(L& io_List) {
    for (std::size_t i = io_List.size(); i-- > 0;)
        if (io_List[i] == nullptr) io_List.erase(io_List.begin() + static_cast<std::ptrdiff_t>(i));
}

/// Removes the entries whose value reads as none; the keys are collected first, then removed.
template <class D> void ClearNullInDic(D& io_Dictionary) {
    if (io_Dictionary.empty()) return;
    std::vector<typename D::key_type> empty;
    for (const auto& [key, value] : io_Dictionary)
        if (value == nullptr) empty.push_back(key);
    for (const auto& key : empty) io_Dictionary.erase(key);
}

/// Creates the sorted list when the reference is empty, then clears it.
template <class V> void InitAndClearDic(std::unique_ptr<std::map<int, V>>& io_SortedList) {
    if (!io_SortedList) io_SortedList = std::make_unique<std::map<int, V>>();
    io_SortedList->clear();
}

} // namespace VelmoraSDKSlim::Utils
