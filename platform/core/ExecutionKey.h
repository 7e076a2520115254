#pragma once
// Where a component's hooks run in a walk of many: lower execution order first, then the one
// created first. The one comparison every walk of the engine sorts by.
#include <compare>
#include <cstdint>

namespace th {

struct ExecutionKey {
    int Order = 0;
    std::uint64_t Creation = 0;

    friend auto operator<=>(const ExecutionKey&, const ExecutionKey&) = default;
};

} // namespace th
