#pragma once

/// Registers the game's flow components ("GameManager") with th::TypeRegistry. Idempotent; main thread.
void RegisterGameFlowTypes();
