#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"

namespace th {

namespace fs = std::filesystem;

namespace {

// Asset paths come from data files: keep them inside the assets folder.
std::string NormalisePath(const std::string& i_Path) {
    fs::path p = fs::path(i_Path).lexically_normal();
    if (i_Path.empty() || p.is_absolute() || p.empty() || *p.begin() == "..")
        throw AssetError("'" + i_Path +
                         "': asset paths are relative to the assets folder and stay inside it");
    return p.generic_string();
}

void CheckKeys(const Json& i_J, std::initializer_list<const char*> i_Allowed, LoadContext& i_Ctx) {
    for (auto it = i_J.begin(); it != i_J.end(); ++it) {
        bool ok = false;
        for (const char* a : i_Allowed) ok = ok || it.key() == a;
        if (!ok) {
            LoadContext::MemberScope scope(i_Ctx, it.key());
            i_Ctx.Fail("unknown member");
        }
    }
}

void ReadTransform(const Json& i_J, Transform& o_T, LoadContext& i_Ctx) {
    LoadContext::MemberScope scope(i_Ctx, "transform");
    if (!i_J.is_object()) i_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(i_J));
    CheckKeys(i_J, {"position", "rotation", "scale"}, i_Ctx);
    if (i_J.contains("position")) {
        LoadContext::MemberScope m(i_Ctx, "position");
        Vector3 v;
        FieldCodec<Vector3>::Read(i_J["position"], v, i_Ctx);
        o_T.SetLocalPosition(v);
    }
    if (i_J.contains("rotation")) {
        LoadContext::MemberScope m(i_Ctx, "rotation");
        Quaternion q;
        FieldCodec<Quaternion>::Read(i_J["rotation"], q, i_Ctx);
        o_T.SetLocalRotation(q);
    }
    if (i_J.contains("scale")) {
        LoadContext::MemberScope m(i_Ctx, "scale");
        Vector3 v;
        FieldCodec<Vector3>::Read(i_J["scale"], v, i_Ctx);
        o_T.SetLocalScale(v);
    }
}

void AddId(LoadContext& i_Ctx, const Json& i_Holder, Object& i_Obj) {
    if (!i_Holder.contains("id")) return;
    LoadContext::MemberScope scope(i_Ctx, "id");
    const Json& id = i_Holder["id"];
    if (!id.is_string() || id.get<std::string>().empty()) i_Ctx.Fail("expected a non-empty string");
    if (!i_Ctx.Ids.emplace(id.get<std::string>(), &i_Obj).second)
        i_Ctx.Fail("duplicate id '" + id.get<std::string>() + "'");
}

// Builds one object and its subtree under i_Parent, or a detached root when i_Parent is null.
std::unique_ptr<GameObject> BuildObject(Engine& i_E, const Json& i_J, GameObject* i_Parent,
                                        LoadContext& i_Ctx, GameObject** o_Built) {
    if (!i_J.is_object()) i_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(i_J));
    std::string name = "GameObject";
    if (i_J.contains("name")) {
        LoadContext::MemberScope m(i_Ctx, "name");
        FieldCodec<std::string>::Read(i_J["name"], name, i_Ctx);
    }
    const std::string parentPath = i_Ctx.ObjectPath;
    i_Ctx.ObjectPath = parentPath.empty() ? name : parentPath + "/" + name;
    CheckKeys(i_J, {"name", "id", "tag", "active", "transform", "components", "children"}, i_Ctx);

    std::unique_ptr<GameObject> root;
    GameObject* o;
    if (i_Parent) {
        o = i_E.CreateObject(name, i_Parent);
    } else {
        root = i_E.CreateDetachedObject(name);
        o = root.get();
    }
    *o_Built = o;
    AddId(i_Ctx, i_J, *o);
    if (i_J.contains("tag")) {
        LoadContext::MemberScope m(i_Ctx, "tag");
        std::string tag;
        FieldCodec<std::string>::Read(i_J["tag"], tag, i_Ctx);
        o->SetTag(tag);
    }
    if (i_J.contains("active")) {
        LoadContext::MemberScope m(i_Ctx, "active");
        bool active = true;
        FieldCodec<bool>::Read(i_J["active"], active, i_Ctx);
        o->SetActive(active);
    }
    if (i_J.contains("transform")) ReadTransform(i_J["transform"], o->GetTransform(), i_Ctx);
    if (i_J.contains("components")) {
        LoadContext::MemberScope m(i_Ctx, "components");
        const Json& comps = i_J["components"];
        if (!comps.is_array()) i_Ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(comps));
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const Json& cj = comps[i];
            std::string label = "[" + std::to_string(i) + "]";
            if (cj.is_object() && cj.contains("type") && cj["type"].is_string())
                label = "[" + std::to_string(i) + "] " + cj["type"].get<std::string>();
            LoadContext::MemberScope cm(i_Ctx, label);
            if (!cj.is_object()) i_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(cj));
            if (!cj.contains("type") || !cj["type"].is_string()) i_Ctx.Fail("missing component \"type\"");
            const std::string type = cj["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Instance().Find(type);
            if (!info || !info->IsComponent) i_Ctx.Fail("unknown component '" + type + "'");
            std::unique_ptr<Object> made = info->Create();
            info->Read(*made, cj, i_Ctx, {"type", "id", "enabled"});
            auto* comp = static_cast<Component*>(made.release());
            o->AddComponent(std::unique_ptr<Component>(comp), info->ExecutionOrder);
            AddId(i_Ctx, cj, *comp);
            if (cj.contains("enabled")) {
                LoadContext::MemberScope em(i_Ctx, "enabled");
                bool enabled = true;
                FieldCodec<bool>::Read(cj["enabled"], enabled, i_Ctx);
                comp->SetEnabled(enabled);
            }
        }
    }
    if (i_J.contains("children")) {
        LoadContext::MemberScope m(i_Ctx, "children");
        const Json& kids = i_J["children"];
        if (!kids.is_array()) i_Ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(kids));
        LoadContext::NestedObject nested(i_Ctx);
        for (const Json& k : kids) {
            GameObject* built = nullptr;
            BuildObject(i_E, k, o, i_Ctx, &built);
        }
    }
    i_Ctx.ObjectPath = parentPath;
    return root;
}

} // namespace

Json ReadJsonFile(const fs::path& i_File, const std::string& i_DisplayName) {
    std::ifstream in(i_File, std::ios::binary);
    if (!in) throw AssetError(i_DisplayName + ": cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        throw AssetError(i_DisplayName + ": not valid JSON: " + e.what());
    }
}

AssetDatabase::AssetDatabase() : m_Root(TH_ASSETS_DIR) {}

AssetDatabase& AssetDatabase::Of(Engine& i_Engine) { return i_Engine.GetOrAddSystem<AssetDatabase>(); }

void AssetDatabase::SetRoot(fs::path i_Root) {
    m_Root = std::move(i_Root);
    m_PackagedLoaded = false;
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

Asset& AssetDatabase::LoadFile(const std::string& i_Path) {
    if (std::find(m_Loading.begin(), m_Loading.end(), i_Path) != m_Loading.end())
        throw AssetError(i_Path + ": references itself");
    m_Loading.push_back(i_Path);
    struct Pop {
        std::vector<std::string>& L;
        ~Pop() { L.pop_back(); }
    } pop{m_Loading};

    const Json j = ReadJsonFile(m_Root / i_Path, i_Path);
    LoadContext ctx(i_Path, this);
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("missing \"type\"");
    const std::string type = j["type"].get<std::string>();
    std::unique_ptr<Asset> asset;
    if (type == "Template") {
        auto roots = ReadObjectFile(Engine::Get(), i_Path, "root");
        auto t = std::make_unique<Template>();
        t->SetRoot(std::move(roots.front()));
        asset = std::move(t);
    } else {
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info || info->IsComponent) ctx.Fail("unknown asset type '" + type + "'");
        std::unique_ptr<Object> made = info->Create();
        info->Read(*made, j, ctx, {"type", "name"});
        ctx.ResolveFixups();
        asset.reset(static_cast<Asset*>(made.release()));
    }
    asset->m_AssetPath = i_Path;
    asset->m_TypeName = type;
    asset->m_Name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                : fs::path(i_Path).stem().string();
    Asset& ref = *asset;
    m_ByPath[i_Path] = std::move(asset);
    m_Order.push_back(&ref);
    return ref;
}

void AssetDatabase::LoadPackagedConfig() {
    if (m_PackagedLoaded) return;
    m_PackagedLoaded = true;
    const fs::path dir = m_Root / "config";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(fs::relative(e.path(), m_Root).generic_string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        if (m_ByPath.count(f)) continue;
        try {
            LoadFile(f);
        } catch (const AssetError& e) {
            // One broken file must not hide the others; it stays unloaded.
            Log::Error(e.what());
        }
    }
}

std::vector<std::unique_ptr<GameObject>>
AssetDatabase::ReadObjectFile(Engine& i_Engine, const std::string& i_Path, const char* i_RootsKey) {
    const std::string path = NormalisePath(i_Path);
    const Json j = ReadJsonFile(m_Root / path, path);
    LoadContext ctx(path, this);
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    CheckKeys(j, {"type", "name", i_RootsKey}, ctx);
    const char* expected = std::string(i_RootsKey) == "root" ? "Template" : "Scene";
    if (j.contains("type") && (!j["type"].is_string() || j["type"].get<std::string>() != expected)) {
        LoadContext::MemberScope scope(ctx, "type");
        ctx.Fail(std::string("expected \"") + expected + "\"");
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!j.contains(i_RootsKey)) ctx.Fail(std::string("missing \"") + i_RootsKey + "\"");
    const Json& r = j[i_RootsKey];
    if (std::string(i_RootsKey) == "root") {
        GameObject* built = nullptr;
        roots.push_back(BuildObject(i_Engine, r, nullptr, ctx, &built));
    } else {
        if (!r.is_array()) {
            LoadContext::MemberScope scope(ctx, i_RootsKey);
            ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(r));
        }
        for (const Json& o : r) {
            GameObject* built = nullptr;
            roots.push_back(BuildObject(i_Engine, o, nullptr, ctx, &built));
        }
    }
    ctx.ResolveFixups();
    return roots;
}

void AssetDatabase::InstallSceneResolver(Engine& i_Engine) {
    i_Engine.SetSceneResolver([this](const std::string& i_Name) -> SceneBuilder {
        if (i_Name.empty() ||
            i_Name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") !=
                std::string::npos)
            return {};
        const std::string rel = "scenes/" + i_Name + ".json";
        std::error_code ec;
        if (!fs::is_regular_file(m_Root / rel, ec)) return {};
        return [this, rel](Engine& e, Scene&) {
            for (auto& root : ReadObjectFile(e, rel, "objects")) e.Adopt(std::move(root));
        };
    });
}

} // namespace th
