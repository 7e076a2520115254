#pragma once

/// The game's constants; none yet.
struct GameConstants {};
