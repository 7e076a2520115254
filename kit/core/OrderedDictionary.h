#pragma once
// A dictionary that enumerates in the order its keys were first added, as the runtime's dictionary
// does while nothing is removed. Lookups are linear: the kit's dictionaries hold a handful of
// entries (screens, pool types). Main thread only.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace VelmoraSDKSlim {

template <class TKey, class TValue> class OrderedDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    /// The value of i_Key, added (default-made, at the end) when absent.
    TValue& operator[](const TKey& i_Key) {
        if (TValue* v = Find(i_Key)) return *v;
        m_Entries.emplace_back(i_Key, TValue{});
        return m_Entries.back().second;
    }
    /// The value of i_Key; throws std::out_of_range when the key is absent.
    TValue& At(const TKey& i_Key) {
        if (TValue* v = Find(i_Key)) return *v;
        throw std::out_of_range("the key is not in the dictionary");
    }
    const TValue& At(const TKey& i_Key) const { return const_cast<OrderedDictionary*>(this)->At(i_Key); }
    /// Adds the pair unless the key is present; false when it was.
    bool TryAdd(const TKey& i_Key, TValue i_Value) {
        if (Find(i_Key)) return false;
        m_Entries.emplace_back(i_Key, std::move(i_Value));
        return true;
    }
    /// The value of i_Key, or nullptr.
    TValue* Find(const TKey& i_Key) {
        auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [&](const Entry& e) { return e.first == i_Key; });
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    const TValue* Find(const TKey& i_Key) const { return const_cast<OrderedDictionary*>(this)->Find(i_Key); }
    bool ContainsKey(const TKey& i_Key) const { return Find(i_Key) != nullptr; }
    bool Remove(const TKey& i_Key) {
        auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                               [&](const Entry& e) { return e.first == i_Key; });
        if (it == m_Entries.end()) return false;
        m_Entries.erase(it);
        return true;
    }
    void Clear() { m_Entries.clear(); }
    std::size_t Count() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    auto begin() { return m_Entries.begin(); }
    auto end() { return m_Entries.end(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }
    /// For container helpers (Utils::ClearNullInDic).
    using key_type = TKey;
    void erase(const TKey& i_Key) { Remove(i_Key); }

private:
    std::vector<Entry> m_Entries;
};

} // namespace VelmoraSDKSlim
