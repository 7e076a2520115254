#pragma once
// Copies what the bot may know out of the running game into a GameSnapshot, once a frame, reading
// only: every game object is reached through a const reference, lookups never create a singleton,
// and nothing here calls an operation that changes the game. It keeps a little of its own state
// between frames (where the level's objects are, the blood left per patch, the touch point) so a
// frame's snapshot costs little. It holds the game's objects as th::Ref<const T> only, so the
// compiler refuses a call that would change one. Main thread only, between frames.
#include <cstdint>
#include <vector>

#include "game/bodies/LevelPieces.h"
#include "game/bot/GameSnapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace th {
class ColorCounter;
class Engine;
class PaintSurface;
class WaterPainter;
} // namespace th
class GameManager;
class StorageManager;
class TouchArea;
class UIManager;

class GameObserver {
public:
    // The looks below are spaced in game time, not frames: on a slow machine (a few frames a
    // second) a look every N frames came seconds late, and the bot gave up on a car that had long
    // turned pushable.
    /// Game seconds between two looks at the fixed colliders (a car that turns pushable, a truck
    /// that drives off).
    static constexpr double k_ObstacleSeconds = 0.5;
    /// While the hose is held the blood is rescanned where the water lands every frame, and
    /// elsewhere a share a frame in proportion to its game time, so every patch is fresh within
    /// this many game seconds. The snapshot lists the blood only while the hose is held.
    static constexpr double k_BloodSweepSeconds = 0.8;
    /// Real seconds (an ad stops the game clock) between two looks for a window over the touch
    /// area during play (the screens between levels are looked at every frame).
    static constexpr double k_CoverSeconds = 0.2;

    /// The snapshot of the game as it stands now; valid until the next call.
    const GameSnapshot& Observe(const th::Engine& i_Engine);
    /// Storage's current level now (0 without a storage manager).
    int CurrentLevel(const th::Engine& i_Engine);

private:
    void FindLevel(const th::GameObject* i_Level);
    void ObserveHud(const th::Engine& i_Engine, const UIManager* i_Hud);
    void ObservePlayer();
    void ObserveObstacles(const th::Engine& i_Engine);
    void ObserveBlood();
    void FindTouchPoint(const th::Engine& i_Engine, const UIManager& i_Hud);
    void FindCovering(const th::Engine& i_Engine, th::Vector2 i_At, const th::GameObject* i_Target);
    void ScanBloodBlock(int i_Block);
    // The managers, looked up again only once gone (a lookup walks the scene).
    template <class T> const T* Manager(const th::Engine& i_Engine, th::Ref<const T>& io_Cache);
    th::Ref<const GameManager> m_Game;
    th::Ref<const UIManager> m_Hud;
    th::Ref<const StorageManager> m_Storage;
    th::Ref<const TouchArea> m_TouchArea;

    GameSnapshot m_S;
    LevelPieces m_Pieces;
    th::Ref<const th::ColorCounter> m_Counter;

    // The blood: texels per square block of the counted surface.
    th::Ref<const th::PaintSurface> m_Surface;
    int m_BlockTexels = 8, m_BlocksX = 0, m_BlocksZ = 0;
    std::vector<int> m_BlockBlood;
    int m_SweepNext = 0;

    int m_TouchForWidth = -1, m_TouchForHeight = -1;
    double m_ObstaclesAt = -1e9, m_CoverAt = -1e9, m_BloodAt = -1e9;
};
