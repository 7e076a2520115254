#pragma once
// Loads and caches data files from the assets folder: configuration assets, templates and scenes.
// Configuration-asset lookup: the loaded assets first, then every packaged asset of the type under
// assets/config/, cached. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Reflection.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"

namespace th {

class DocumentPrefetch;

class AssetDatabase : public EngineSystem {
public:
    /// Largest data file read, in bytes; a larger one is refused.
    static constexpr std::size_t k_MaxDataFileBytes = 64u << 20;
    /// How many files deep assets may reference assets (a template naming a template naming ...).
    static constexpr std::size_t k_MaxReferenceDepth = 16;

    AssetDatabase();
    ~AssetDatabase() override;
    /// The database of an engine, created on first use with the default root.
    static AssetDatabase& Of(Engine& i_Engine);

    /// Folder that asset paths are relative to (default: ProgramFolders::PackagedAssets()).
    void SetRoot(std::filesystem::path i_Root);
    const std::filesystem::path& Root() const { return m_Root; }

    /// Loads (once) the asset at a path relative to the root; throws AssetError when the file is
    /// missing or malformed, or holds another type.
    Asset& Load(const std::string& i_Path, const std::type_info& i_Expected);
    template <class T> T& Load(const std::string& i_Path) { return static_cast<T&>(Load(i_Path, typeid(T))); }
    Template& LoadTemplate(const std::string& i_Path) { return Load<Template>(i_Path); }

    /// Takes an asset made in code (tests, generated data); it counts as loaded.
    Asset& Add(std::unique_ptr<Asset> i_Asset, const std::string& i_Path = {});

    /// Loaded assets of type T (or derived), in load order.
    template <class T> std::vector<T*> FindLoaded() const {
        std::vector<T*> out;
        for (auto& a : m_Order)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    /// Loads every packaged configuration asset under config/ whose type is T (or derived).
    template <class T> std::vector<T*> LoadAllPackaged() {
        LoadPackagedConfig();
        return FindLoaded<T>();
    }
    /// Loads one file of the packaged configuration: the next asset under config/, or first a data
    /// file it names (a level template) that is not loaded yet. A background load spreads the
    /// whole over frames this way, so the scene's creation hooks find it loaded. False once it is
    /// all loaded.
    bool LoadPackagedConfigPart();

    /// Makes an asset from a file that is not JSON (an image). Throws AssetError naming i_Path when
    /// the file is missing or malformed.
    using FileLoader =
        std::function<std::unique_ptr<Asset>(const std::filesystem::path& i_File, const std::string& i_Path)>;
    /// Process-wide, by lower-case extension with its dot (".png"); libraries register theirs with
    /// their types, from the main thread, before loading. Files of other extensions are JSON.
    static void RegisterFileLoader(const std::string& i_Extension, FileLoader i_Loader);

    /// The errors of packaged configuration assets that failed to load (each was reported when it
    /// failed); empty when every one loaded.
    const std::vector<std::string>& PackagedFailures() const { return m_PackagedFailures; }

    /// Makes the JSON document of a data file (path relative to the root) in place of reading the
    /// file: a level built from its description, say. Returns nothing to have the file read; throws
    /// AssetError for a document that cannot be made. Empty: every document is its file.
    using DocumentSource = std::function<std::optional<Json>(const std::string& i_Path)>;
    void SetDocumentSource(DocumentSource i_Source) { m_Source = std::move(i_Source); }
    /// The document of a data file: the source's when it makes one, else the file's. Throws AssetError.
    Json ReadDocument(const std::string& i_Path);

    /// Reads and parses the data files at these paths apart from the main thread, for ReadDocument
    /// to take when they are loaded (not when a document source is set, nor for loaded or non-JSON
    /// assets); DropPrefetched forgets those not taken, so a later read sees the file as it is then.
    void PrefetchDocuments(const std::vector<std::string>& i_Paths);
    void DropPrefetched(const std::vector<std::string>& i_Paths);

    /// Whether the asset at a path (relative to the root) is loaded.
    bool IsLoaded(const std::string& i_Path) const;
    /// Reads a loaded JSON asset again into the same object, so every reference to it stays good: a
    /// template's tree is replaced (instances made before keep theirs), a configuration asset's
    /// members in the document are read over its fields (a member taken out keeps its last value).
    /// The new document is read in full first: when it fails the asset is untouched and the
    /// AssetError is thrown. False when the path is not loaded.
    bool Reload(const std::string& i_Path);

    /// Makes the engine find scenes as scenes/<name>.json under the root.
    void InstallSceneResolver(Engine& i_Engine);

    /// Reads a scene or template file into detached roots: every object built, every reference
    /// resolved, no hook run. Throws AssetError naming file, object path and member.
    std::vector<std::unique_ptr<GameObject>> ReadObjectFile(Engine& i_Engine, const std::string& i_Path,
                                                            const char* i_RootsKey);

private:
    Asset& LoadFile(const std::string& i_Path);
    void LoadPackagedConfig();
    std::vector<std::string> PackagedFiles() const;
    void LoadPackagedFile(const std::string& i_Path);
    std::filesystem::path m_Root;
    std::map<std::string, std::unique_ptr<Asset>> m_ByPath;
    std::vector<std::unique_ptr<Asset>> m_Unnamed;
    std::vector<Asset*> m_Order;
    std::vector<std::string> m_Loading; // guards against a file that references itself
    bool m_PackagedLoaded = false;
    bool m_PackagedListed = false;
    std::vector<std::string> m_PackagedQueue; // what LoadPackagedConfigPart loads next, last first
    std::set<std::string> m_PackagedScanned;  // looked through for names, or queued as named
    std::set<std::string> m_PackagedTried;    // configuration assets loaded or failed
    std::vector<std::string> m_PackagedFailures;
    DocumentSource m_Source;
    std::unique_ptr<DocumentPrefetch> m_Prefetch;
};

/// Reads JSON text from a regular file of at most AssetDatabase::k_MaxDataFileBytes; throws
/// AssetError naming the file when it is missing, too large, not a regular file or not JSON.
Json ReadJsonFile(const std::filesystem::path& i_File, const std::string& i_DisplayName);

} // namespace th
