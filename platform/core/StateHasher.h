#pragma once
// Folds values into a 64-bit FNV-1a hash, exactly by their bits: a float that differs in its last
// bit gives another hash. Used to tell whether two runs reached the same state. Not for security.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"

namespace th {

class StateHasher {
public:
    void Bytes(const void* i_Data, std::size_t i_Size) {
        const auto* p = static_cast<const unsigned char*>(i_Data);
        for (std::size_t i = 0; i < i_Size; ++i) m_Value = (m_Value ^ p[i]) * k_Prime;
    }
    template <class T>
    requires std::is_integral_v<T>
    void Add(T i_V) {
        const auto wide = static_cast<std::int64_t>(i_V); // one width, so int and long hash alike
        Bytes(&wide, sizeof wide);
    }
    void Add(float i_V) { Bytes(&i_V, sizeof i_V); }
    void Add(double i_V) { Bytes(&i_V, sizeof i_V); }
    void Add(std::string_view i_S) {
        Add(i_S.size());
        Bytes(i_S.data(), i_S.size());
    }
    void Add(const char* i_S) { Add(std::string_view(i_S)); }
    void Add(const Vector2& i_V) { Add(i_V.x), Add(i_V.y); }
    void Add(const Vector3& i_V) { Add(i_V.x), Add(i_V.y), Add(i_V.z); }
    void Add(const Quaternion& i_Q) { Add(i_Q.w), Add(i_Q.x), Add(i_Q.y), Add(i_Q.z); }

    std::uint64_t Value() const { return m_Value; }

private:
    static constexpr std::uint64_t k_Offset = 14695981039346656037ull;
    static constexpr std::uint64_t k_Prime = 1099511628211ull;
    std::uint64_t m_Value = k_Offset;
};

} // namespace th
