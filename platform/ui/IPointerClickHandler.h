#pragma once
// Implemented by a UI component that wants to hear when the pointer goes up over the element it went down on without having dragged. The event goes to the first
// active, enabled handler on the hit element or its ancestors.
#include "platform/ui/PointerEventData.h"

namespace th {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& i_Data) = 0;
};

} // namespace th
