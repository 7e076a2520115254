#pragma once
// A system or component whose state decides how the game goes on: it folds that state into the
// engine's state hash (StateHash::Of). Implementations hash in an order that does not depend on
// addresses, timing or hash-table layout.
#include <string_view>

namespace th {

class StateHasher;

class IStateHashed {
public:
    virtual ~IStateHashed() = default;
    /// The section of the printed hash this state goes under ("bodies", "paint", "flow", ...).
    virtual std::string_view StateHashSection() const = 0;
    /// Folds the state in. Main thread, between frames.
    virtual void HashState(StateHasher& io_Hasher) const = 0;
};

} // namespace th
