#pragma once
// Keeps one copy of a scene object alive across scene loads: the first object with a given name and
// sibling index survives, later copies destroy themselves at creation. Main thread only.
#include <set>
#include <string>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace VelmoraSDKSlim {

class PersistAcrossScenes : public th::Component {
public:
    void Awake() override;
    void OnApplicationQuit() override;

    /// "<name>_<sibling index>", set at creation.
    const std::string& Key() const { return m_Key; }

    /// The keys of the objects kept so far, process-wide. Cleared when the app quits and when the
    /// engine that kept them is destroyed.
    static const std::set<std::string>& Keys() { return s_Keys; }
    static void ClearKeys() { s_Keys.clear(); }

    static void Reflect(th::Reflector<PersistAcrossScenes>&) {}

private:
    std::string m_Key;
    static inline std::set<std::string> s_Keys;
};

} // namespace VelmoraSDKSlim
