#pragma once
// Tags a component class with its hook order. Inside the class body:
//
//   class StorageManagerBase : public Singleton<StorageManager> {
//   public:
//       VELMORA_EXECUTION_ORDER(eExecutionOrder::StorageManager);
//       ...
//
// The engine reads the resulting `k_ExecutionOrder` when the component is added; subclasses inherit it.
#include "kit/core/eExecutionOrder.h"

namespace VelmoraSDKSlim {

struct ExecutionOrderAttribute {
    int ExecutionOrder = 0;
    constexpr explicit ExecutionOrderAttribute(int i_ExecutionOrder) : ExecutionOrder(i_ExecutionOrder) {}
};

} // namespace VelmoraSDKSlim

#define VELMORA_EXECUTION_ORDER(i_Order)                                                                     \
    static constexpr ::VelmoraSDKSlim::ExecutionOrderAttribute k_ExecutionOrderAttribute{i_Order};           \
    static constexpr int k_ExecutionOrder = k_ExecutionOrderAttribute.ExecutionOrder
