#pragma once
#include <any>
#include <string>
#include <utility>

/// Stands where the ironSource SDK's error record would be: it keeps what it is given but its
/// accessors answer constants.
class IronSourceError {
public:
    IronSourceError(int i_ErrorCode, std::string i_ErrorDescription)
        : m_Code(i_ErrorCode), m_Description(std::move(i_ErrorDescription)) {}

    std::string getErrorCode() const { return "100"; }
    std::string getDescription() const { return "Dummy Description"; }
    /// The text "100", untyped.
    std::any getCode() const { return std::string("100"); }

private:
    [[maybe_unused]] int m_Code;
    [[maybe_unused]] std::string m_Description;
};
