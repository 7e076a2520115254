#pragma once
// A component class sets its hook order with `static constexpr int k_ExecutionOrder = N;`
// (inherited by subclasses). Lower numbers run first for every hook; ties run in creation order.
#include <concepts>

namespace th {

template <class T> constexpr int ExecutionOrderOf() {
    if constexpr (requires {
                      { T::k_ExecutionOrder } -> std::convertible_to<int>;
                  })
        return T::k_ExecutionOrder;
    else
        return 0;
}

} // namespace th
