#pragma once
// Records each configuration-settled announcement for the lifetime of the object.
#include "kit/remoteconfig/RemoteSettingsManager.h"

#include <vector>

namespace th::test {

class Announcements {
public:
    Announcements()
        : m_Token(VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddLambda(
              [this](bool i_IsUpdated) { Seen.push_back(i_IsUpdated); })) {}
    ~Announcements() { VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(m_Token); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    std::vector<bool> Seen;

private:
    th::EventToken m_Token;
};

/// Runs i_Seconds of frames of i_Frame seconds each.
inline void RunFor(th::Engine& i_Engine, float i_Seconds, float i_Frame = 0.25f) {
    for (float t = 0; t + 1e-4f < i_Seconds; t += i_Frame) i_Engine.Step(i_Frame);
}

} // namespace th::test
