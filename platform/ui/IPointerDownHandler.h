#pragma once
// Implemented by a UI component that wants to hear when the pointer goes down over the element. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& i_Data) = 0;
};

} // namespace th
