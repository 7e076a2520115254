#pragma once
// Implemented by a UI component that wants to hear when the pointer moves while dragging. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& i_Data) = 0;
};

} // namespace th
