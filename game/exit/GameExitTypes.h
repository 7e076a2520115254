#pragma once

/// Registers the exit with the type registry (idempotent). Main thread.
void RegisterGameExitTypes();
