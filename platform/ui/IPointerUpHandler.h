#pragma once
// Implemented by a UI component that wants to hear when the pointer that went down over the element goes up, wherever it is. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& i_Data) = 0;
};

} // namespace th
