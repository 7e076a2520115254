#pragma once

/// Registers the follow camera with the type registry (idempotent). Main thread.
void RegisterGameCameraTypes();
