#pragma once
// The managers the root refers to; each is defined by its own library.

class GameManager;    // game/
class StorageManager; // game/

namespace VelmoraSDKSlim {
class AdsManager;            // kit/ads
class AnalyticsManager;      // kit/analytics
class RemoteSettingsManager; // kit/remoteconfig
class HapticManager;         // kit/sound
class InteractionManager;    // kit/engagement
class SplashScreenManager;   // kit/core
} // namespace VelmoraSDKSlim
