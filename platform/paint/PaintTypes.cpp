/*
 * Ties each paint component class to its name in the type registry; files that use a name stop
 * matching if it changes.
 */
#include "platform/paint/PaintTypes.h"

#include "platform/assets/Reflection.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/WaterPainter.h"

namespace th {

void RegisterPaintTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<PaintSurface>("PaintSurface");
    r.RegisterComponent<ColorCounter>("ColorCounter");
    r.RegisterComponent<WaterPainter>("WaterPainter");
}

} // namespace th
