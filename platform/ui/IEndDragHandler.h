#pragma once
// Implemented by a UI component that wants to hear when the pointer goes up after a drag. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& i_Data) = 0;
};

} // namespace th
