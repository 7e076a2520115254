#pragma once

/// The moments of play that make a sound.
enum class eGameSound { PickUp, Throw, LidClosed, Water, Exit, LevelCompleted };
