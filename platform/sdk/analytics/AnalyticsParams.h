#pragma once
// The parameters of one analytics event: an ordered list of unique keys, each with a text, integer
// or real value, kept in the order they were added (services show them that way).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace th {

/// One parameter value: text, 64-bit integer or 64-bit real.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

struct AnalyticsParam {
    std::string Key;
    AnalyticsValue Value;
    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

/// Ordered, unique keys. Clear() keeps the storage, so one instance can be refilled per event
/// without allocating. Not thread-safe; a copy is handed to a service.
class AnalyticsParams {
public:
    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<AnalyticsParam> i_Params) {
        for (const AnalyticsParam& p : i_Params) TryAdd(p.Key, p.Value);
    }

    /// Adds the pair unless the key is present already; true when added.
    bool TryAdd(std::string_view i_Key, AnalyticsValue i_Value) {
        if (Contains(i_Key)) return false;
        m_Items.push_back({std::string(i_Key), std::move(i_Value)});
        return true;
    }
    bool Contains(std::string_view i_Key) const { return Find(i_Key) != nullptr; }
    /// The value under i_Key, or nullptr.
    const AnalyticsValue* Find(std::string_view i_Key) const {
        for (const AnalyticsParam& p : m_Items)
            if (p.Key == i_Key) return &p.Value;
        return nullptr;
    }
    void Clear() { m_Items.clear(); }
    std::size_t Size() const { return m_Items.size(); }
    bool Empty() const { return m_Items.empty(); }
    const std::vector<AnalyticsParam>& Items() const { return m_Items; }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }
    friend bool operator==(const AnalyticsParams&, const AnalyticsParams&) = default;

    /// A JSON object of the pairs in order ({"key": value, ...}).
    std::string ToJson() const;

private:
    std::vector<AnalyticsParam> m_Items;
};

} // namespace th
