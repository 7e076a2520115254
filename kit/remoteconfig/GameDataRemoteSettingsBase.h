#pragma once
// Base for a block of game settings that a JSON document can overwrite, field by field.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace VelmoraSDKSlim {

/// A subclass lists its serialisable fields in ListFields; SetJson overwrites each field that the
/// document names, and the properties show the block as JSON. Main thread only.
class GameDataRemoteSettingsBase {
public:
    /// Reserved for editing tools; nothing sets or calls it at run time.
    std::function<void()> OnValueChangedEditorCallback;

    virtual ~GameDataRemoteSettingsBase() = default;

    /// Fills the fields from the game's configuration.
    virtual void LoadFromGameConfiguration() = 0;
    /// LoadFromGameConfiguration, then SetJson when a text is given. The callback is not kept.
    void Init(std::optional<std::string_view> i_JsonString,
              const std::function<void()>& i_OnValueChangedCallback);
    /// Overwrites every field that a member of the JSON object names; other fields keep their
    /// values, members naming no field are ignored. Text that is not a JSON object, or a member of
    /// the wrong type for its field, is skipped with a warning; nothing else changes.
    void SetJson(std::string_view i_JsonString);

    /// The block as indented JSON.
    std::string SettingsJsonParsedPretty() const;
    void SetSettingsJsonParsedPretty(std::string_view i_Value) { SetJson(i_Value); }
    /// The block as compact JSON.
    std::string SettingsJsonParsedNonPretty() const;

    void OnValueChangedEditor() {}

protected:
    /// The serialisable fields of a block, in order.
    class Fields {
    public:
        /// i_Field must be convertible to and from JSON (numbers, bools, strings, vectors of those...).
        template <class F> Fields& Field(const char* i_Name, F& i_Field) {
            m_Fields.push_back({i_Name, [&i_Field] { return nlohmann::ordered_json(i_Field); },
                                [&i_Field](const nlohmann::json& j) { i_Field = j.get<F>(); }});
            return *this;
        }

    private:
        friend class GameDataRemoteSettingsBase;
        struct Entry {
            std::string Name;
            std::function<nlohmann::ordered_json()> Get;
            std::function<void(const nlohmann::json&)> Set;
        };
        std::vector<Entry> m_Fields;
    };

    /// Lists every serialisable field with i_Fields.Field("Name", m_Name).
    virtual void ListFields(Fields& i_Fields) = 0;

private:
    // Members in field order.
    nlohmann::ordered_json ToJson() const;
};

} // namespace VelmoraSDKSlim
