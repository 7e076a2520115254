#pragma once
// A loaded data object that lives outside scenes: configuration assets and templates. Assets are
// owned by the AssetDatabase and stay loaded for the engine's life.
#include <string>

#include "platform/core/Object.h"

namespace th {

class Asset : public Object {
public:
    /// Path relative to the assets folder ("config/GameConfig.json"), empty for assets made in code.
    const std::string& AssetPath() const { return m_AssetPath; }
    /// Registered type name ("GameConfig").
    const std::string& AssetTypeName() const { return m_TypeName; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string i_Name) { m_Name = std::move(i_Name); }

private:
    friend class AssetDatabase;
    std::string m_AssetPath;
    std::string m_TypeName;
    std::string m_Name;
};

} // namespace th
