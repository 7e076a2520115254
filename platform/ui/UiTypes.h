#pragma once
// Registers the UI components with the type registry so scene and template files can carry them.

namespace th {

/// Registers RectTransform, Canvas, Image, Text, Button and Slider. Idempotent; main thread.
void RegisterUiTypes();

} // namespace th
