#pragma once
#include <cstdint>
#include <string>

/// An ad network's failure: a code and a description. A plain record despite its leading letter.
class IAdNetworkError {
public:
    std::string description;
    std::int32_t code = 0;

    IAdNetworkError() = default;
    IAdNetworkError(int errorCode, std::string errorDescription);
    /// Parses the code as a decimal integer (surrounding spaces and a sign allowed); a text that is
    /// not one, or does not fit 32 bits, gives code 0.
    IAdNetworkError(const std::string& errorCode, std::string errorDescription);

    int getErrorCode() const { return code; }
    int getCode() const { return code; }
    const std::string& getDescription() const { return description; }
    /// "<code> : <description>".
    std::string ToString() const;
};
