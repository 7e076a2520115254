#pragma once
// Implemented by a UI component that wants to hear when the pointer pressed over the element has moved past the drag threshold. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& i_Data) = 0;
};

} // namespace th
