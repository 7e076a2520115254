#pragma once
// The in-memory table behind both preference stores (CachedPreferenceStore). Not locked: its owner
// locks.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace th {

/// One entry: the alternative's index is its kind (0 int, 1 float, 2 string), as in the database.
using PreferenceValue = std::variant<int32_t, float, std::string>;
/// A key with its entry.
using PreferenceEntry = std::pair<std::string, PreferenceValue>;

/// Key to entry, looked up by string_view without allocating. Not thread-safe.
class PreferenceMap {
public:
    /// The entry as T, or nullptr when absent or of another kind. Valid until the next change.
    template <class T> const T* Find(std::string_view i_Key) const {
        auto it = m_Entries.find(i_Key);
        return it == m_Entries.end() ? nullptr : std::get_if<T>(&it->second);
    }
    /// The entry, or nullptr when absent. Valid until the next change.
    const PreferenceValue* FindValue(std::string_view i_Key) const {
        auto it = m_Entries.find(i_Key);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    /// The entry as T, or i_Default when absent or of another kind.
    template <class T, class D> T Get(std::string_view i_Key, const D& i_Default) const {
        const T* v = Find<T>(i_Key);
        return v ? *v : T(i_Default);
    }
    void Set(std::string_view i_Key, PreferenceValue i_Value) {
        auto it = m_Entries.find(i_Key);
        if (it != m_Entries.end())
            it->second = std::move(i_Value);
        else
            m_Entries.emplace(std::string(i_Key), std::move(i_Value));
    }
    bool Has(std::string_view i_Key) const { return m_Entries.find(i_Key) != m_Entries.end(); }
    void Erase(std::string_view i_Key) {
        auto it = m_Entries.find(i_Key);
        if (it != m_Entries.end()) m_Entries.erase(it);
    }
    void Clear() { m_Entries.clear(); }
    size_t Size() const { return m_Entries.size(); }
    /// Every entry, sorted by key (the table's own order depends on its hashing).
    std::vector<PreferenceEntry> SortedEntries() const {
        std::vector<PreferenceEntry> out(m_Entries.begin(), m_Entries.end());
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view i_Key) const { return std::hash<std::string_view>{}(i_Key); }
    };
    std::unordered_map<std::string, PreferenceValue, Hash, std::equal_to<>> m_Entries;
};

} // namespace th
