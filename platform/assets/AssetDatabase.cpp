/*
 * Turns paths under one assets folder into live objects, kept by normalised path and in load
 * order. Load answers from the map or passes on to LoadFile, which picks a registered loader by
 * extension or else builds what the JSON's "type" member names. Documents come through
 * ReadDocument, from a document source, a prefetched reading or the file. Packaged configuration
 * loads whole or a file a call, both ways sharing one record of files tried. A background scene
 * load finishes the configuration before building the scene's objects.
 */
#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/assets/DocumentPrefetch.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectFileReader.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/ProgramFolders.h"
#include "platform/core/RegularFile.h"

namespace th {

namespace fs = std::filesystem;

namespace {

// Asset paths come from data files: keep them inside the assets folder.
std::string NormalisePath(const std::string& i_Path) {
    // Different spellings of one file must give one map key: "a/../b.json" becomes "b.json". Only
    // the text is worked on; the disk is not asked.
    fs::path p = fs::path(i_Path).lexically_normal();
    // Normalising leaves a surplus ".." at the front, so the first component shows whether the
    // path leaves the folder: "a/../../b.json" becomes "../b.json" and is refused. The emptiness
    // test must precede reading begin().
    if (i_Path.empty() || p.is_absolute() || p.empty() || *p.begin() == "..")
        throw AssetError("'" + i_Path +
                         "': asset paths are relative to the assets folder and stay inside it");
    return p.generic_string();
}

} // namespace

Json ReadJsonFile(const fs::path& i_File, const std::string& i_DisplayName) {
    std::string text, error;
    if (!RegularFile::Read(i_File, AssetDatabase::k_MaxDataFileBytes, text, error))
        throw AssetError(i_DisplayName + ": " + error);
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {}
    // Read again, tracking the member being read when the parser stops, for the message (a number
    // too large for a double has no position of its own); a good file is spared the tracking.
    std::string member;
    // Notes the latest key at any depth and returns true to keep every value. For {"a": 1, "b":
    // 1e999} the message names 'b'.
    const Json::parser_callback_t track = [&member](int, Json::parse_event_t i_Event, Json& i_Value) {
        if (i_Event == Json::parse_event_t::key) member = i_Value.get<std::string>();
        return true;
    };
    try {
        return Json::parse(text, track);
    } catch (const Json::exception& e) {
        throw AssetError(i_DisplayName + ": not valid JSON" +
                         (member.empty() ? "" : " after member '" + member + "'") + ": " + e.what());
    }
}

AssetDatabase::AssetDatabase() : m_Root(ProgramFolders::PackagedAssets()) {}
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Of(Engine& i_Engine) { return i_Engine.GetOrAddSystem<AssetDatabase>(); }

// Forgets what was worked out from the old folder: readings ahead, the packaged listing, files
// tried or failed. Loaded assets stay, so Load still returns them for their paths.
void AssetDatabase::SetRoot(fs::path i_Root) {
    m_Prefetch.reset();
    m_Root = std::move(i_Root);
    m_PackagedLoaded = false;
    m_PackagedListed = false;
    m_PackagedQueue.clear();
    m_PackagedScanned.clear();
    m_PackagedTried.clear();
    m_PackagedFailures.clear();
}

Asset& AssetDatabase::Load(const std::string& i_Path, const std::type_info& /*i_Expected*/) {
    const std::string path = NormalisePath(i_Path);
    if (auto it = m_ByPath.find(path); it != m_ByPath.end()) return *it->second;
    return LoadFile(path);
}

Asset& AssetDatabase::Add(std::unique_ptr<Asset> i_Asset, const std::string& i_Path) {
    Asset& a = *i_Asset;
    if (a.m_TypeName.empty()) a.m_TypeName = TypeRegistry::Instance().NameOf(a);
    if (i_Path.empty()) {
        m_Unnamed.push_back(std::move(i_Asset));
    } else {
        a.m_AssetPath = NormalisePath(i_Path);
        m_ByPath[a.m_AssetPath] = std::move(i_Asset);
    }
    m_Order.push_back(&a);
    return a;
}

namespace {
// A path's extension with its dot, lower case: what file loaders are registered by.
std::string LowerExtension(const std::string& i_Path) {
    std::string extension = fs::path(i_Path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension;
}

std::map<std::string, AssetDatabase::FileLoader>& FileLoaders() {
    static std::map<std::string, AssetDatabase::FileLoader> s_Loaders;
    return s_Loaders;
}
} // namespace

void AssetDatabase::RegisterFileLoader(const std::string& i_Extension, FileLoader i_Loader) {
    // Stored as given, while lookups use lower case: ".PNG" would never match. A second loader for
    // an extension replaces the first.
    FileLoaders()[i_Extension] = std::move(i_Loader);
}

// Expects a normalised path that is not in m_ByPath yet. The asset is recorded only when complete,
// so a load that throws leaves no half-read entry, and assets loaded on the way precede it in
// m_Order.
Asset& AssetDatabase::LoadFile(const std::string& i_Path) {
    auto keep = [&](std::unique_ptr<Asset> i_Asset, std::string i_Type, std::string i_Name) -> Asset& {
        i_Asset->m_AssetPath = i_Path;
        i_Asset->m_TypeName = std::move(i_Type);
        i_Asset->m_Name = std::move(i_Name);
        Asset& ref = *i_Asset;
        m_ByPath[i_Path] = std::move(i_Asset);
        m_Order.push_back(&ref);
        return ref;
    };
    const std::string extension = LowerExtension(i_Path);
    if (auto it = FileLoaders().find(extension); it != FileLoaders().end()) {
        std::unique_ptr<Asset> asset = it->second(m_Root / i_Path, i_Path);
        // Named before the call below: its arguments are evaluated in no fixed order, and one of
        // them moves the asset away.
        std::string type = TypeRegistry::Instance().NameOf(*asset);
        return keep(std::move(asset), std::move(type), fs::path(i_Path).stem().string());
    }
    // An unfinished file is not in m_ByPath, so if A names B and B names A, the second request for
    // A gets this far and would recurse without end. m_Loading holds the chain being read.
    if (std::find(m_Loading.begin(), m_Loading.end(), i_Path) != m_Loading.end())
        throw AssetError(i_Path + ": references itself");
    // Tested before the push: sixteen files may be open at once, and a seventeenth is refused.
    if (m_Loading.size() >= k_MaxReferenceDepth)
        throw AssetError(i_Path + ": assets reference each other more than " +
                         std::to_string(k_MaxReferenceDepth) + " deep (from " + m_Loading.front() + ")");
    m_Loading.push_back(i_Path);
    // Takes the path off on every way out, exceptions included; otherwise a file that failed once
    // would later be refused as referencing itself.
    struct Pop {
        std::vector<std::string>& L;
        ~Pop() { L.pop_back(); }
    } pop{m_Loading};

    Json j = ReadDocument(i_Path);
    LoadContext ctx(i_Path, this);
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("missing \"type\"");
    const std::string type = j["type"].get<std::string>();
    // A "name" that is missing or not a string falls back to the file's stem:
    // "config/GameConfig.json" gives "GameConfig".
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                   : fs::path(i_Path).stem().string();
    std::unique_ptr<Asset> asset;
    if (type == "Template") {
        // Built from the document just read: a template is parsed once.
        ObjectFileReader reader(Engine::Get(), *this, i_Path, "root", std::move(j));
        reader.Build(SceneLoadBudget{0, 0});
        auto t = std::make_unique<Template>();
        t->SetRoot(std::move(reader.TakeRoots().front()));
        asset = std::move(t);
    } else {
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        // Components are registered too, but are refused here. Other registered types must derive
        // from Asset, as the static_cast below relies on it.
        if (!info || info->IsComponent) ctx.Fail("unknown asset type '" + type + "'");
        std::unique_ptr<Object> made = info->Create();
        info->Read(*made, j, ctx, {"type", "name"});
        ctx.ResolveFixups();
        asset.reset(static_cast<Asset*>(made.release()));
    }
    return keep(std::move(asset), type, std::move(name));
}

// The first to have the document wins: source, prefetch, file. An error from one is thrown on,
// without trying the next. A prefetched reading is used up when taken, so a later read goes to the
// disk.
Json AssetDatabase::ReadDocument(const std::string& i_Path) {
    if (m_Source)
        if (std::optional<Json> made = m_Source(i_Path)) return std::move(*made);
    if (m_Prefetch)
        if (std::optional<Json> read = m_Prefetch->Take(i_Path)) return std::move(*read);
    return ReadJsonFile(m_Root / i_Path, i_Path);
}

void AssetDatabase::PrefetchDocuments(const std::vector<std::string>& i_Paths) {
    if (m_Source) return; // a source may make documents only the main thread can
    bool any = false;
    for (const std::string& p : i_Paths) {
        std::string path;
        try {
            path = NormalisePath(p);
        } catch (const AssetError&) { continue; } // its load says what is wrong
        if (m_ByPath.count(path) || FileLoaders().count(LowerExtension(path))) continue;
        if (!m_Prefetch) m_Prefetch = std::make_unique<DocumentPrefetch>();
        m_Prefetch->Add(path, m_Root / path);
        any = true;
    }
    if (any) m_Prefetch->Start();
}

void AssetDatabase::DropPrefetched(const std::vector<std::string>& i_Paths) {
    if (!m_Prefetch) return;
    for (const std::string& p : i_Paths) try {
            m_Prefetch->Drop(NormalisePath(p));
        } catch (const AssetError&) {}
}

bool AssetDatabase::IsLoaded(const std::string& i_Path) const {
    try {
        return m_ByPath.count(NormalisePath(i_Path)) > 0;
    } catch (const AssetError&) { return false; }
}

bool AssetDatabase::Reload(const std::string& i_Path) {
    const std::string path = NormalisePath(i_Path);
    auto it = m_ByPath.find(path);
    if (it == m_ByPath.end()) return false;
    Asset& asset = *it->second;
    if (auto* t = dynamic_cast<Template*>(&asset)) {
        auto roots = ReadObjectFile(Engine::Get(), path, "root");
        t->SetRoot(std::move(roots.front()));
        return true;
    }
    const TypeInfo* info = TypeRegistry::Instance().Find(asset.AssetTypeName());
    if (!info || info->IsComponent) throw AssetError(path + ": an asset of this kind is not read again");
    const Json j = ReadDocument(path);
    LoadContext check(path, this);
    if (!j.is_object()) check.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    // The object is kept, so its type cannot change. A "type" that is not a string compares
    // unequal and fails too.
    if (!j.contains("type") || j["type"] != asset.AssetTypeName())
        check.Fail("the type is no longer '" + asset.AssetTypeName() + "'");
    // Read into a scratch object first, so that a broken document leaves the asset as it was.
    std::unique_ptr<Object> scratch = info->Create();
    info->Read(*scratch, j, check, {"type", "name"});
    check.ResolveFixups();
    // A second context, so that nothing gathered for the scratch object is applied to the asset.
    LoadContext ctx(path, this);
    info->Read(asset, j, ctx, {"type", "name"});
    ctx.ResolveFixups();
    return true;
}

std::vector<std::string> AssetDatabase::PackagedFiles() const {
    const fs::path dir = m_Root / "config";
    std::error_code ec;
    std::vector<std::string> files;
    if (!fs::is_directory(dir, ec)) return files;
    // Directory order is unspecified, hence the sort below, which makes the load order repeatable.
    // The paths come out with forward slashes, like the keys of m_ByPath.
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(fs::relative(e.path(), m_Root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

void AssetDatabase::LoadPackagedFile(const std::string& i_Path) {
    // The insert both tests and marks: a file is tried once until SetRoot clears the set, so a
    // broken one is reported once by this route.
    if (m_ByPath.count(i_Path) || !m_PackagedTried.insert(i_Path).second) return;
    try {
        LoadFile(i_Path);
    } catch (const AssetError& e) {
        // One broken file must not hide the others; it stays unloaded.
        ErrorReport::Error(e.what());
        m_PackagedFailures.push_back(e.what());
    }
}

void AssetDatabase::LoadPackagedConfig() {
    if (m_PackagedLoaded) return;
    // Set before the loop, so a load that asks for the whole configuration again returns at once
    // instead of starting over, and sees what is loaded so far.
    m_PackagedLoaded = true;
    m_PackagedQueue.clear();
    for (const std::string& f : PackagedFiles()) LoadPackagedFile(f);
}

namespace {
// The data files (".json", inside the assets folder, outside config/) that a document names.
std::vector<std::string> NamedDataFiles(const Json& i_Doc, const fs::path& i_Root) {
    std::vector<std::string> named;
    // An explicit stack, so deep nesting does not deepen the call stack. Looping over an object
    // gives its values, not its member names.
    std::vector<const Json*> stack{&i_Doc};
    while (!stack.empty()) {
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_structured()) {
            for (const Json& child : *j) stack.push_back(&child);
            continue;
        }
        if (!j->is_string()) continue;
        const std::string& text = j->get_ref<const std::string&>();
        std::error_code ec;
        // Files under config/ are left out because PackagedFiles lists them already. Text that
        // merely looks like a path fails the file test, and ".." is refused anywhere, even in
        // "a..b.json".
        if (text.ends_with(".json") && !text.starts_with("config/") && !fs::path(text).is_absolute() &&
            text.find("..") == std::string::npos && fs::is_regular_file(i_Root / text, ec))
            named.push_back(text);
    }
    return named;
}
} // namespace

// One file a call. With config/A.json naming levels/L.json, and a config/B.json that names
// nothing: the first call scans A and loads L, the second loads A, the third scans and loads B,
// the fourth finds the queue empty and returns false.
bool AssetDatabase::LoadPackagedConfigPart() {
    if (m_PackagedLoaded) return false;
    if (!m_PackagedListed) {
        m_PackagedListed = true;
        m_PackagedQueue = PackagedFiles();
        std::reverse(m_PackagedQueue.begin(), m_PackagedQueue.end());
    }
    while (!m_PackagedQueue.empty() && m_ByPath.count(m_PackagedQueue.back())) m_PackagedQueue.pop_back();
    if (m_PackagedQueue.empty()) {
        LoadPackagedConfig();
        return false;
    }
    // A configuration asset is looked through once; the files it names come before it. Not where
    // documents are made in place of files (live editing): making a level's template reads the
    // configuration, which must then come first.
    if (const std::string next = m_PackagedQueue.back();
        !m_Source && next.starts_with("config/") && m_PackagedScanned.insert(next).second) {
        std::vector<std::string> named;
        try {
            // Marking a name as scanned queues it once, even when several assets name it.
            for (std::string& file : NamedDataFiles(ReadDocument(next), m_Root))
                if (!m_ByPath.count(file) && m_PackagedScanned.insert(file).second)
                    named.push_back(std::move(file));
        } catch (const AssetError&) {
            // Reported when the file itself loads.
        }
        // Read ahead where background work has threads; loaded in the order the file names them.
        PrefetchDocuments(named);
        // The end of the queue is loaded next, so the named files go ahead of the asset that names
        // them.
        m_PackagedQueue.insert(m_PackagedQueue.end(), named.rbegin(), named.rend());
    }
    // Copied and popped before loading, because a load that reaches LoadPackagedConfig clears the
    // queue.
    const std::string file = m_PackagedQueue.back();
    m_PackagedQueue.pop_back();
    if (file.starts_with("config/")) {
        LoadPackagedFile(file);
    } else {
        try {
            LoadFile(file);
        } catch (const AssetError&) {
            // Reported with the configuration asset that names it, when that loads.
        }
    }
    return true;
}

std::vector<std::unique_ptr<GameObject>>
AssetDatabase::ReadObjectFile(Engine& i_Engine, const std::string& i_Path, const char* i_RootsKey) {
    ObjectFileReader reader(i_Engine, *this, NormalisePath(i_Path), i_RootsKey);
    reader.Build(SceneLoadBudget{0, 0});
    return reader.TakeRoots();
}

namespace {
// A scene file built a slice per frame; its roots join the scene when it is activated.
class SceneFilePreparation : public ScenePreparation {
public:
    SceneFilePreparation(Engine& i_Engine, AssetDatabase& i_Assets, const std::string& i_Path)
        : m_Assets(i_Assets), m_Reader(i_Engine, i_Assets, i_Path, "objects") {}
    bool Advance(const SceneLoadBudget& i_Budget) override {
        // In a background load, the packaged configuration first, a file a slice (each counts as an
        // object): the scene's creation hooks read it, and loading it whole would stall the frame
        // that activates the scene. A load at once leaves it to whoever reads it first.
        const bool sliced = i_Budget.MillisecondsPerFrame > 0 || i_Budget.ObjectsPerFrame > 0;
        if (sliced && !m_ConfigLoaded) {
            using Clock = std::chrono::steady_clock;
            const auto deadline =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double, std::milli>(i_Budget.MillisecondsPerFrame));
            // Takes at least one step a call, even past the deadline, so the load keeps moving.
            // With ObjectsPerFrame at 2, the second file returns false and the next call carries
            // on. The condition sets m_ConfigLoaded once nothing is left.
            for (int files = 1; (m_ConfigLoaded = !m_Assets.LoadPackagedConfigPart()) == false; ++files)
                if ((i_Budget.ObjectsPerFrame > 0 && files >= i_Budget.ObjectsPerFrame) ||
                    (i_Budget.MillisecondsPerFrame > 0 && Clock::now() >= deadline))
                    return false;
        }
        return m_Reader.Build(i_Budget);
    }
    float Progress() const override {
        if (m_Reader.Done()) return 1;
        // The added one avoids dividing by zero and holds the value below 1 until Done: 9 of 9
        // built gives 0.9.
        return static_cast<float>(m_Reader.BuiltObjects()) / static_cast<float>(m_Reader.TotalObjects() + 1);
    }
    void Activate(Engine& i_Engine, Scene&) override {
        for (auto& root : m_Reader.TakeRoots()) i_Engine.Adopt(std::move(root));
    }

private:
    AssetDatabase& m_Assets;
    ObjectFileReader m_Reader;
    bool m_ConfigLoaded = false;
};
} // namespace

void AssetDatabase::InstallSceneResolver(Engine& i_Engine) {
    // The lambdas hold this, so the database must outlive the resolver and every source it hands
    // out.
    i_Engine.SetSceneResolver([this](const std::string& i_Name) -> SceneSource {
        // No dot or slash is allowed, so a name cannot lead out of scenes/: "Level 1" passes,
        // "../x" gives an empty source.
        if (i_Name.empty() ||
            i_Name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") !=
                std::string::npos)
            return {};
        const std::string rel = "scenes/" + i_Name + ".json";
        std::error_code ec;
        if (!fs::is_regular_file(m_Root / rel, ec)) return {};
        SceneSource source;
        source.Prepare = [this, rel](Engine& e) -> std::unique_ptr<ScenePreparation> {
            return std::make_unique<SceneFilePreparation>(e, *this, rel);
        };
        return source;
    });
}

} // namespace th
