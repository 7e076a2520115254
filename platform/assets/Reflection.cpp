/*
 * Holds the non-template half of field reflection: error messages and reference resolution for a
 * file being read, helpers for the field codecs, and the table of registered types. Codecs report
 * bad values through LoadContext::Fail, which always throws, and queue references by id that
 * ResolveFixups later looks up in Ids. The registry keeps two maps, name to TypeInfo and C++ type
 * to name, which Add keeps in step.
 */
#include "platform/assets/Reflection.h"

#include <cstdio>

#include "platform/assets/AssetDatabase.h"

namespace th {

void LoadContext::Fail(const std::string& i_What) const {
    std::string where = ObjectPath.empty() ? std::string() : " at '" + ObjectPath + "'";
    std::string member;
    // Members are joined with dots except before an index: "Targets" and "[1]" give 'Targets[1]'.
    for (auto& m : Members) member += (member.empty() || m[0] == '[') ? m : "." + m;
    if (!member.empty()) where += " member '" + member + "'";
    throw AssetError(m_File + where + ": " + i_What);
}

// Must run while the objects read are alive, since each Apply writes into one of their fields. The
// errors use the stored Where, as the context has moved on since the field was read.
void LoadContext::ResolveFixups() {
    for (auto& f : Fixups) {
        auto it = Ids.find(f.Id);
        if (it == Ids.end())
            throw AssetError(m_File + " at '" + f.Where + "': dangling reference '#" + f.Id + "'");
        if (!f.Apply(it->second))
            throw AssetError(m_File + " at '" + f.Where + "': reference '#" + f.Id + "' has the wrong type");
    }
    Fixups.clear();
}

namespace detail {

Object* LoadAssetForField(LoadContext& i_Ctx, const std::string& i_Path, const std::type_info& i_Type) {
    if (!i_Ctx.Assets()) i_Ctx.Fail("asset references cannot be resolved here");
    try {
        return &i_Ctx.Assets()->Load(i_Path, i_Type);
    } catch (const AssetError& e) { i_Ctx.Fail(std::string("cannot load referenced asset: ") + e.what()); }
}

AssetReadAhead::AssetReadAhead(LoadContext& i_Ctx, const Json& i_Array) : m_Assets(i_Ctx.Assets()) {
    if (!m_Assets) return;
    // Empty strings mean no asset, and entries of other kinds are left to the element's codec to
    // accept or reject.
    for (const Json& e : i_Array)
        if (e.is_string() && !e.get_ref<const std::string&>().empty())
            m_Paths.push_back(e.get<std::string>());
    if (m_Paths.size() < 2) return; // one file gains nothing from a second thread
    m_Assets->PrefetchDocuments(m_Paths);
}

AssetReadAhead::~AssetReadAhead() {
    // The same test as in the constructor, so only a requested prefetch is dropped. This also runs
    // when an element fails to load.
    if (m_Assets && m_Paths.size() >= 2) m_Assets->DropPrefetched(m_Paths);
}

const char* JsonKind(const Json& i_J) {
    switch (i_J.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

Color ParseColor(const Json& i_J, LoadContext& i_Ctx) {
    if (i_J.is_string()) {
        const std::string s = i_J.get<std::string>();
        auto hex = [&](std::size_t i) -> float {
            unsigned v = 0;
            if (std::sscanf(s.c_str() + i, "%2x", &v) != 1) i_Ctx.Fail("bad colour '" + s + "'");
            return static_cast<float>(v) / 255.f;
        };
        // Length and digits are checked before hex runs, because sscanf alone would accept a sign
        // or leading blanks. "#FF8000" gives 1, 128/255 (about 0.5), 0 and alpha 1.
        if (s.size() != 7 && s.size() != 9) i_Ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        if (s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            i_Ctx.Fail("bad colour '" + s + "'");
        return Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f);
    }
    if (i_J.is_array() && (i_J.size() == 3 || i_J.size() == 4)) {
        // The fourth value stays 1 when only three numbers are given. Components are not clamped
        // to 0..1.
        float v[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < i_J.size(); ++i) {
            if (!i_J[i].is_number()) i_Ctx.Fail("expected a colour of 3 or 4 numbers");
            v[i] = ReadNumber<float>(i_J[i], i_Ctx);
        }
        return Color(v[0], v[1], v[2], v[3]);
    }
    i_Ctx.Fail(std::string("expected a colour, found ") + JsonKind(i_J));
}

} // namespace detail

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry s_Registry;
    return s_Registry;
}

void TypeRegistry::Add(TypeInfo i_T) {
    const std::string name = i_T.Name;
    const std::type_index type = i_T.Type;
    // Both conflicts are tested before either map is written, so a throw leaves the registry as it
    // was. Repeating the same name and type just replaces the entry.
    if (auto it = m_ByType.find(type); it != m_ByType.end() && it->second != name)
        throw std::logic_error("type registered under two names: " + it->second + " and " + name);
    if (auto it = m_ByName.find(name); it != m_ByName.end() && it->second.Type != type)
        throw std::logic_error("two types registered as '" + name + "'");
    m_ByType[type] = name;
    m_ByName[name] = std::move(i_T);
}

// The pointer stays valid as further types are added, since std::map does not move its elements.
const TypeInfo* TypeRegistry::Find(const std::string& i_Name) const {
    auto it = m_ByName.find(i_Name);
    return it == m_ByName.end() ? nullptr : &it->second;
}

// Matches the exact type: an unregistered class is not found through a registered base.
const TypeInfo* TypeRegistry::Find(const std::type_info& i_Type) const {
    auto it = m_ByType.find(std::type_index(i_Type));
    return it == m_ByType.end() ? nullptr : Find(it->second);
}

std::string TypeRegistry::NameOf(const Object& i_Obj) const {
    const TypeInfo* t = Find(typeid(i_Obj));
    return t ? t->Name : std::string();
}

} // namespace th
