#pragma once
#include <cstdint>
#include <string>

namespace VelmoraSDKSlim {

/// One typed analytics parameter; copied by value into parameter arrays. After any setter exactly
/// one of the Is... flags is set.
class kv {
public:
    std::string key;
    bool IsString = false;
    std::string valueString;
    bool IsLong = false;
    std::int64_t valueLong = 0;
    bool IsDouble = false;
    double valueDouble = 0;

    /// Every flag false and every value empty or 0; the key stays.
    void ClearValues() {
        IsString = IsLong = IsDouble = false;
        valueString.clear();
        valueLong = 0;
        valueDouble = 0;
    }
    void SetValueString(const std::string& i_Value) {
        ClearValues();
        IsString = true;
        valueString = i_Value;
    }
    void SetValueLong(std::int64_t i_Value) {
        ClearValues();
        IsLong = true;
        valueLong = i_Value;
    }
    void SetValueDouble(double i_Value) {
        ClearValues();
        IsDouble = true;
        valueDouble = i_Value;
    }
};

} // namespace VelmoraSDKSlim
