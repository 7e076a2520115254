#pragma once
// Reads a scene or template file into detached roots a slice at a time: every object built, every
// reference resolved, no hook run. A background scene load builds a few objects per frame with it;
// a synchronous read builds them all in one call. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"

namespace th {

class AssetDatabase;

class ObjectFileReader {
public:
    /// How deep objects may nest in one file, a root being at depth 1; deeper is an error naming
    /// the object.
    static constexpr int k_MaxDepth = 64;

    /// Reads and checks the file's top level (i_Path relative to the assets root, already
    /// normalised); i_RootsKey is "objects" for a scene, "root" for a template. Throws AssetError
    /// naming the file when it is missing, not JSON or not of the expected type.
    ObjectFileReader(Engine& i_Engine, AssetDatabase& i_Assets, const std::string& i_Path,
                     const char* i_RootsKey);
    /// The same over the file's document, already read (so a caller that read it is not read again).
    ObjectFileReader(Engine& i_Engine, AssetDatabase& i_Assets, const std::string& i_Path,
                     const char* i_RootsKey, Json i_Document);
    ObjectFileReader(const ObjectFileReader&) = delete;
    ObjectFileReader& operator=(const ObjectFileReader&) = delete;

    /// Builds more objects within the budget (always at least one), in file order, depth first;
    /// resolves the references once the last is built. True when everything is built. Throws
    /// AssetError naming the file, the object path and the member.
    bool Build(const SceneLoadBudget& i_Budget);
    bool Done() const { return m_Done; }
    /// Objects in the file, and objects built so far.
    std::size_t TotalObjects() const { return m_Total; }
    std::size_t BuiltObjects() const { return m_Built; }
    /// The built roots, in file order; call once Build returned true.
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

private:
    struct Pending {
        const Json* J = nullptr;
        GameObject* Parent = nullptr; // nullptr: a root
        std::string ParentPath;
    };
    void BuildOne(const Pending& i_Item);

    Engine& m_Engine;
    Json m_Doc;
    LoadContext m_Ctx;
    std::vector<Pending> m_Stack; // next object on top
    std::vector<std::unique_ptr<GameObject>> m_Roots;
    std::size_t m_Total = 0;
    std::size_t m_Built = 0;
    bool m_Done = false;
};

} // namespace th
