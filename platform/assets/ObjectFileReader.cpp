/*
 * Turns the JSON document of a scene or template into detached object trees, in slices that end
 * between objects. The constructor checks the top level, counts the objects and puts the roots on
 * a stack; Build then pops one entry at a time, and BuildOne makes that object and pushes its
 * children. Stack entries point into m_Doc, so the document must stay in place and unchanged until
 * the stack is empty. References by id wait as fixups in the shared LoadContext, because they may
 * name an object further down the file. That context also tracks the object path and member quoted
 * in errors.
 */
#include "platform/assets/ObjectFileReader.h"

#include <chrono>

#include "platform/assets/AssetDatabase.h"

namespace th {

namespace {

void CheckKeys(const Json& i_J, std::initializer_list<const char*> i_Allowed, LoadContext& i_Ctx) {
    for (auto it = i_J.begin(); it != i_J.end(); ++it) {
        bool ok = false;
        for (const char* a : i_Allowed) ok = ok || it.key() == a;
        if (!ok) {
            // The scope adds the rejected key to the path, so "size" in a transform is reported as
            // member 'transform.size'.
            LoadContext::MemberScope scope(i_Ctx, it.key());
            i_Ctx.Fail("unknown member");
        }
    }
}

void ReadTransform(const Json& i_J, Transform& o_T, LoadContext& i_Ctx) {
    LoadContext::MemberScope scope(i_Ctx, "transform");
    if (!i_J.is_object()) i_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(i_J));
    CheckKeys(i_J, {"position", "rotation", "scale"}, i_Ctx);
    // Members left out keep the transform's current value. The contains test has to come first, as
    // operator[] on a const Json requires the key to exist.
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

// Objects and components share one id table, so a component cannot reuse the id of an object.
// Having no id is fine.
void AddId(LoadContext& i_Ctx, const Json& i_Holder, Object& i_Obj) {
    if (!i_Holder.contains("id")) return;
    LoadContext::MemberScope scope(i_Ctx, "id");
    const Json& id = i_Holder["id"];
    if (!id.is_string() || id.get<std::string>().empty()) i_Ctx.Fail("expected a non-empty string");
    // emplace keeps the first entry and reports false for a repeated id.
    if (!i_Ctx.Ids.emplace(id.get<std::string>(), &i_Obj).second)
        i_Ctx.Fail("duplicate id '" + id.get<std::string>() + "'");
}

// Objects below and including i_J, for the progress of a load (malformed entries count as one and
// fail when they are built). Objects nested too deep fail here, before anything is built. The
// chain holds i_J's ancestors; the path of names is only made for the message.
std::size_t CountObjects(const Json& i_J, std::vector<const Json*>& io_Chain, LoadContext& i_Ctx) {
    io_Chain.push_back(&i_J);
    // The chain includes i_J, so its size is the depth: 64 passes, 65 fails. Testing before the
    // descent also bounds this recursion.
    if (io_Chain.size() > static_cast<std::size_t>(ObjectFileReader::k_MaxDepth)) {
        std::string path;
        for (const Json* o : io_Chain) {
            const bool named = o->is_object() && o->contains("name") && (*o)["name"].is_string();
            path += (path.empty() ? "" : "/") + (named ? (*o)["name"].get<std::string>() : "GameObject");
        }
        i_Ctx.ObjectPath = path;
        i_Ctx.Fail("objects nest more than " + std::to_string(ObjectFileReader::k_MaxDepth) + " levels deep");
    }
    std::size_t n = 1;
    // A root with two children, one of which has a child of its own, gives 1 + (1 + 1) + 1 = 4.
    if (i_J.is_object() && i_J.contains("children") && i_J["children"].is_array())
        for (const Json& k : i_J["children"]) n += CountObjects(k, io_Chain, i_Ctx);
    // Siblings share the chain, so each call must leave it as it found it.
    io_Chain.pop_back();
    return n;
}

std::size_t CountObjects(const Json& i_Root, LoadContext& i_Ctx) {
    std::vector<const Json*> chain;
    return CountObjects(i_Root, chain, i_Ctx);
}

} // namespace

ObjectFileReader::ObjectFileReader(Engine& i_Engine, AssetDatabase& i_Assets, const std::string& i_Path,
                                   const char* i_RootsKey)
    : ObjectFileReader(i_Engine, i_Assets, i_Path, i_RootsKey, i_Assets.ReadDocument(i_Path)) {}

ObjectFileReader::ObjectFileReader(Engine& i_Engine, AssetDatabase& i_Assets, const std::string& i_Path,
                                   const char* i_RootsKey, Json i_Document)
    : m_Engine(i_Engine), m_Doc(std::move(i_Document)), m_Ctx(i_Path, &i_Assets) {
    const Json& j = m_Doc;
    if (!j.is_object()) m_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    CheckKeys(j, {"type", "name", i_RootsKey}, m_Ctx);
    const bool isTemplate = std::string(i_RootsKey) == "root";
    const char* expected = isTemplate ? "Template" : "Scene";
    if (j.contains("type") && (!j["type"].is_string() || j["type"].get<std::string>() != expected)) {
        LoadContext::MemberScope scope(m_Ctx, "type");
        m_Ctx.Fail(std::string("expected \"") + expected + "\"");
    }
    if (!j.contains(i_RootsKey)) m_Ctx.Fail(std::string("missing \"") + i_RootsKey + "\"");
    const Json& r = j[i_RootsKey];
    if (isTemplate) {
        // The root may still be of any JSON kind here; BuildOne rejects one that is not an object.
        m_Stack.push_back({&r, nullptr, {}});
        m_Total = CountObjects(r, m_Ctx);
        return;
    }
    if (!r.is_array()) {
        LoadContext::MemberScope scope(m_Ctx, i_RootsKey);
        m_Ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(r));
    }
    // Pushed in reverse so that the first root ends on top: for [A, B], B goes in first and A is
    // built first, which keeps m_Roots in file order. An empty array leaves the stack empty, and
    // the first Build returns true.
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
        m_Stack.push_back({&*it, nullptr, {}});
        m_Total += CountObjects(*it, m_Ctx);
    }
}

bool ObjectFileReader::Build(const SceneLoadBudget& i_Budget) {
    if (m_Done) return true;
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double, std::milli>(i_Budget.MillisecondsPerFrame));
    int count = 0;
    while (!m_Stack.empty()) {
        // Moved out rather than referenced: BuildOne pushes children onto m_Stack, which may
        // reallocate it.
        const Pending item = std::move(m_Stack.back());
        m_Stack.pop_back();
        BuildOne(item);
        ++m_Built;
        ++count;
        // Leaves before the budget tests, so the slice that builds the last object also resolves
        // the references. With 3 objects per frame and no time limit, 6 objects take two calls and
        // 7 take three.
        if (m_Stack.empty()) break;
        if (i_Budget.ObjectsPerFrame > 0 && count >= i_Budget.ObjectsPerFrame) return false;
        // The clock is read only between objects, so one slow object can overrun the deadline. A
        // limit of zero or less is no limit, here and for the object count.
        if (i_Budget.MillisecondsPerFrame > 0 && Clock::now() >= deadline) return false;
    }
    m_Ctx.ObjectPath.clear();
    m_Ctx.Members.clear();
    // A throw here leaves m_Done false, so Build has not reported success.
    m_Ctx.ResolveFixups();
    m_Done = true;
    return true;
}

// Ownership passes to the caller. m_Ctx.Ids still holds raw pointers into these trees, but nothing
// reads them once the fixups are resolved.
std::vector<std::unique_ptr<GameObject>> ObjectFileReader::TakeRoots() { return std::move(m_Roots); }

// One object with its fields and components; its children go on the stack, first child on top.
void ObjectFileReader::BuildOne(const Pending& i_Item) {
    LoadContext& ctx = m_Ctx;
    const Json& j = *i_Item.J;
    // Until the name is known, errors are placed at the parent's path.
    ctx.ObjectPath = i_Item.ParentPath;
    ctx.Members.clear();
    if (!j.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    std::string name = "GameObject";
    if (j.contains("name")) {
        LoadContext::MemberScope m(ctx, "name");
        FieldCodec<std::string>::Read(j["name"], name, ctx);
    }
    ctx.ObjectPath = i_Item.ParentPath.empty() ? name : i_Item.ParentPath + "/" + name;
    CheckKeys(j, {"name", "id", "tag", "active", "transform", "components", "children"}, ctx);

    GameObject* o;
    if (i_Item.Parent) {
        o = m_Engine.CreateObject(name, i_Item.Parent);
    } else {
        // m_Roots owns the root. The raw pointer stays valid when the vector grows, because only
        // the unique_ptr moves.
        m_Roots.push_back(m_Engine.CreateDetachedObject(name));
        o = m_Roots.back().get();
    }
    AddId(ctx, j, *o);
    if (j.contains("tag")) {
        LoadContext::MemberScope m(ctx, "tag");
        std::string tag;
        FieldCodec<std::string>::Read(j["tag"], tag, ctx);
        o->SetTag(tag);
    }
    if (j.contains("active")) {
        LoadContext::MemberScope m(ctx, "active");
        bool active = true;
        FieldCodec<bool>::Read(j["active"], active, ctx);
        o->SetActive(active);
    }
    if (j.contains("transform")) ReadTransform(j["transform"], o->GetTransform(), ctx);
    if (j.contains("components")) {
        LoadContext::MemberScope m(ctx, "components");
        const Json& comps = j["components"];
        if (!comps.is_array()) ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(comps));
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const Json& cj = comps[i];
            // The label starts with '[' so that Fail joins it without a dot, as in 'components[2]
            // Spinner.Speed'.
            std::string label = "[" + std::to_string(i) + "]";
            if (cj.is_object() && cj.contains("type") && cj["type"].is_string())
                label = "[" + std::to_string(i) + "] " + cj["type"].get<std::string>();
            LoadContext::MemberScope cm(ctx, label);
            if (!cj.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(cj));
            if (!cj.contains("type") || !cj["type"].is_string()) ctx.Fail("missing component \"type\"");
            const std::string type = cj["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Instance().Find(type);
            // Asset types live in the same registry, so IsComponent has to be tested; the cast to
            // Component below relies on it.
            if (!info || !info->IsComponent) ctx.Fail("unknown component '" + type + "'");
            std::unique_ptr<Object> made = info->Create();
            // The skipped keys are handled in this method; ReadObject would otherwise reject them
            // as unknown fields.
            info->Read(*made, cj, ctx, {"type", "id", "enabled"});
            // Ownership changes hands but the component keeps its address, which matters because
            // fixups made by Read refer directly to its fields.
            auto* comp = static_cast<Component*>(made.release());
            o->AddComponent(std::unique_ptr<Component>(comp), info->ExecutionOrder);
            AddId(ctx, cj, *comp);
            // Asset references are loaded by now, while references by id are still waiting for
            // their fixups.
            try {
                comp->Preload();
            } catch (const std::exception&) { // its creation hook meets the same fault and reports it
            }
            if (cj.contains("enabled")) {
                LoadContext::MemberScope em(ctx, "enabled");
                bool enabled = true;
                FieldCodec<bool>::Read(cj["enabled"], enabled, ctx);
                comp->SetEnabled(enabled);
            }
        }
    }
    if (j.contains("children")) {
        LoadContext::MemberScope m(ctx, "children");
        const Json& kids = j["children"];
        if (!kids.is_array()) ctx.Fail(std::string("expected an array, found ") + detail::JsonKind(kids));
        // Reverse order again, so the first child and its whole subtree are built before the
        // second child. The path is copied into each entry because the next object overwrites
        // ctx.ObjectPath.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) m_Stack.push_back({&*it, o, ctx.ObjectPath});
    }
}

} // namespace th
