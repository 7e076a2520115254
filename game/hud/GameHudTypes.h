#pragma once

/// Registers the HUD components with the type registry (idempotent). Main thread.
void RegisterGameHudTypes();
