#pragma once
// A dictionary that data files store as two parallel lists, keyData and valueData: the pool's
// definition is one. Reading a file fills the lists and then the dictionary from them; storing it
// writes the lists from the dictionary. Main thread only.
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/core/OrderedDictionary.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

template <class TKey, class TValue> class SerializedDictionary : public OrderedDictionary<TKey, TValue> {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    /// Before storing: both lists cleared, then every entry's key and value appended in order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [k, v] : *this) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    /// After loading: the dictionary cleared, then each key of keyData set to the value at the same
    /// index (a repeated key keeps its last value). Throws std::invalid_argument when valueData is
    /// shorter than keyData, leaving the dictionary empty.
    void OnAfterDeserialize() {
        this->Clear();
        if (valueData.size() < keyData.size())
            throw std::invalid_argument("valueData has " + std::to_string(valueData.size()) +
                                        " entries for " + std::to_string(keyData.size()) + " keys");
        for (std::size_t i = 0; i < keyData.size(); ++i) (*this)[keyData[i]] = valueData[i];
    }
};

} // namespace VelmoraSDKSlim

namespace th {
/// In data files: {"keyData": [...], "valueData": [...]}, read into the dictionary at once.
template <class K, class V> struct FieldCodec<VelmoraSDKSlim::SerializedDictionary<K, V>> {
    static void Read(const Json& j, VelmoraSDKSlim::SerializedDictionary<K, V>& o, LoadContext& c) {
        if (!j.is_object()) c.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::MemberScope scope(c, it.key());
            if (it.key() == "keyData")
                FieldCodec<std::vector<K>>::Read(it.value(), o.keyData, c);
            else if (it.key() == "valueData")
                FieldCodec<std::vector<V>>::Read(it.value(), o.valueData, c);
            else
                c.Fail("unknown member");
        }
        if (o.keyData.size() != o.valueData.size())
            c.Fail("keyData has " + std::to_string(o.keyData.size()) + " entries and valueData " +
                   std::to_string(o.valueData.size()) + "; they pair up by index");
        o.OnAfterDeserialize();
    }
    static void Copy(const VelmoraSDKSlim::SerializedDictionary<K, V>& s,
                     VelmoraSDKSlim::SerializedDictionary<K, V>& d, CloneContext& c) {
        FieldCodec<std::vector<K>>::Copy(s.keyData, d.keyData, c);
        FieldCodec<std::vector<V>>::Copy(s.valueData, d.valueData, c);
        d.Clear();
        // Every key first: the copies' fix-ups keep the addresses of the values, which must not move.
        for (const auto& entry : s) d[entry.first];
        for (const auto& [k, v] : s) FieldCodec<V>::Copy(v, d.At(k), c);
    }
};
} // namespace th
