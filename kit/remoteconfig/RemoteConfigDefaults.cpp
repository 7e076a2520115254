/*
 * Keeps default values in a flat list searched from the front, and turns a boxed value into text
 * for display.
 */
#include "kit/remoteconfig/RemoteConfigDefaults.h"

#include <sstream>
#include <stdexcept>

namespace VelmoraSDKSlim {

std::string RemoteValueText(const RemoteValue& i_Value) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            // Stream formatting drops trailing zeros: 0.5 gives 0.5, where std::to_string would
            // give 0.500000.
            std::ostringstream s;
            s << v;
            return s.str();
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, i_Value);
}

void RemoteConfigDefaults::Add(std::string i_Key, RemoteValue i_Value) {
    if (Contains(i_Key)) throw std::logic_error("remote config defaults already hold \"" + i_Key + "\"");
    m_Entries.emplace_back(std::move(i_Key), std::move(i_Value));
}

const RemoteValue* RemoteConfigDefaults::Find(const std::string& i_Key) const {
    // The returned pointer goes stale at the next Add or Clear, since the vector may move its
    // entries.
    for (const Entry& e : m_Entries)
        if (e.first == i_Key) return &e.second;
    return nullptr;
}

} // namespace VelmoraSDKSlim
