#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kit/remoteconfig/RemoteValue.h"

namespace VelmoraSDKSlim {

/// Key → boxed value, kept in insertion order. Each key may be added once.
class RemoteConfigDefaults {
public:
    using Entry = std::pair<std::string, RemoteValue>;

    /// Throws std::logic_error when the key is already present.
    void Add(std::string i_Key, RemoteValue i_Value);
    /// The entry's value, or nullptr.
    const RemoteValue* Find(const std::string& i_Key) const;
    bool Contains(const std::string& i_Key) const { return Find(i_Key) != nullptr; }
    std::size_t Count() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

    std::vector<Entry>::const_iterator begin() const { return m_Entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_Entries.end(); }

private:
    std::vector<Entry> m_Entries;
};

} // namespace VelmoraSDKSlim
