#pragma once
// A loaded scene: a name and the root objects it owns.
#include <memory>
#include <string>
#include <vector>

namespace th {

class GameObject;

class Scene {
public:
    Scene(std::string i_Name, int i_Handle) : m_Name(std::move(i_Name)), m_Handle(i_Handle) {}
    ~Scene();
    const std::string& Name() const { return m_Name; }
    int Handle() const { return m_Handle; }
    std::size_t RootCount() const { return m_Roots.size(); }
    GameObject* Root(std::size_t i_Index) const { return m_Roots.at(i_Index).get(); }
    /// First root object with this name, or nullptr.
    GameObject* FindRoot(const std::string& i_Name) const;

private:
    friend class Engine;
    friend class GameObject;
    std::string m_Name;
    int m_Handle;
    std::vector<std::unique_ptr<GameObject>> m_Roots;
};

} // namespace th
