/*
 * Overwrites a block of settings from JSON and prints it back, both through the same field list:
 * ListFields binds each name to a getter and a setter that refer to the subclass's own member. The
 * list is rebuilt on each call and dropped at its end, so those references do not outlast the
 * block.
 */
#include "kit/remoteconfig/GameDataRemoteSettingsBase.h"

#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

void GameDataRemoteSettingsBase::Init(std::optional<std::string_view> i_JsonString,
                                      const std::function<void()>& /*i_OnValueChangedCallback*/) {
    LoadFromGameConfiguration();
    // Runs after the load, since SetJson touches just the named fields and the rest must already
    // hold the configuration's values.
    if (i_JsonString) SetJson(*i_JsonString);
}

void GameDataRemoteSettingsBase::SetJson(std::string_view i_JsonString) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(i_JsonString);
    } catch (const nlohmann::json::exception& e) {
        th::Log::Warning("Game settings JSON is not valid, settings kept: ", e.what());
        return;
    }
    if (!doc.is_object()) {
        th::Log::Warning("Game settings JSON is not an object (", doc.type_name(), "), settings kept");
        return;
    }
    Fields fields;
    ListFields(fields);
    for (const auto& field : fields.m_Fields) {
        auto it = doc.find(field.Name);
        if (it == doc.end()) continue;
        // Converted in full before it is assigned, so a wrong type leaves the field as it was.
        try {
            // Two int fields A and B given {"A": 2.7, "B": "x"}: A becomes 2, as numbers convert
            // between kinds, while B throws and stays.
            field.Set(*it);
        } catch (const nlohmann::json::exception& e) {
            th::Log::Warning("Game settings member \"", field.Name, "\" has the wrong type (",
                             it->type_name(), "), kept: ", e.what());
        }
    }
}

nlohmann::ordered_json GameDataRemoteSettingsBase::ToJson() const {
    Fields fields;
    // Listing only takes references; the getters below do not write.
    const_cast<GameDataRemoteSettingsBase*>(this)->ListFields(fields);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& field : fields.m_Fields) out[field.Name] = field.Get();
    return out;
}

std::string GameDataRemoteSettingsBase::SettingsJsonParsedPretty() const { return ToJson().dump(4); }
std::string GameDataRemoteSettingsBase::SettingsJsonParsedNonPretty() const { return ToJson().dump(); }

} // namespace VelmoraSDKSlim
