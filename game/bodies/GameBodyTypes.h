#pragma once

/// Registers the bodies and disposal points with the type registry (idempotent). Main thread.
void RegisterGameBodyTypes();
