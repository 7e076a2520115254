#pragma once
// The game's tag names for trigger zones. This game declares none, so an entry has only its
// number: its name is the number in decimal, and it matches a scene tag of that text ("3").
#include <string>

namespace VelmoraSDKSlim {

enum class eTags : int {};

/// The entry's name: the enumerator's when it has one (none in this game), else the number.
inline std::string TagName(eTags i_Tag) { return std::to_string(static_cast<int>(i_Tag)); }

} // namespace VelmoraSDKSlim
