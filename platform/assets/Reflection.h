#pragma once
// Field reflection for components, records and assets, used to load them from JSON files and to
// copy them when a template is instantiated.
//
//   class Spinner : public th::Component {
//   public:
//       float Speed = 90;
//       th::Ref<th::GameObject> Target;
//       static void Reflect(th::Reflector<Spinner>& r) { r.Field("Speed", &Spinner::Speed).Field("Target", &Spinner::Target); }
//   };
//   th::TypeRegistry::Instance().RegisterComponent<Spinner>("Spinner");
//
// A class that derives from a reflected class calls r.Base<Parent>() first. Values in JSON:
// bool, numbers, strings, enums (integer or, with EnumNames, the enumerator's name), vectors as
// arrays, rotations as Euler degrees [x, y, z], colours as [r, g, b, a] or "#RRGGBB[AA]",
// references to objects or components of the same file as "#id", references to assets as their
// path under assets/ ("templates/Level1.json"), lists as arrays, records as objects.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

using Json = nlohmann::json;

/// A malformed data file; the message names the file, the object path and the member.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetDatabase;

/// State of one file being read: where we are (for messages) and the references still to resolve.
class LoadContext {
public:
    LoadContext(std::string i_File, AssetDatabase* i_Assets)
        : m_File(std::move(i_File)), m_Assets(i_Assets) {}
    const std::string& File() const { return m_File; }
    AssetDatabase* Assets() const { return m_Assets; }

    /// Throws an AssetError naming the file, the current object path and the member.
    [[noreturn]] void Fail(const std::string& i_What) const;

    // Where we are, for messages.
    std::string ObjectPath;
    std::vector<std::string> Members;
    struct MemberScope {
        MemberScope(LoadContext& i_C, std::string i_M) : C(i_C), Depth(i_C.Members.size()) {
            C.Members.push_back(std::move(i_M));
        }
        ~MemberScope() { C.Members.resize(Depth); }
        LoadContext& C;
        std::size_t Depth;
    };
    /// Starts a fresh member path (a nested object) and restores the outer one at scope end.
    struct NestedObject {
        explicit NestedObject(LoadContext& i_C) : C(i_C), Saved(std::move(i_C.Members)) { C.Members.clear(); }
        ~NestedObject() { C.Members = std::move(Saved); }
        LoadContext& C;
        std::vector<std::string> Saved;
    };

    /// Objects and components of this file by id.
    std::unordered_map<std::string, Object*> Ids;
    /// Resolved once the whole file is built.
    struct Fixup {
        std::string Id;
        std::string Where;                  // "object path . member" for the dangling-reference message
        std::function<bool(Object*)> Apply; // false when the target has the wrong type
    };
    std::vector<Fixup> Fixups;
    void ResolveFixups();

private:
    std::string m_File;
    AssetDatabase* m_Assets;
};

/// Maps originals to copies while a tree is cloned, so references inside the tree follow it.
class CloneContext {
public:
    std::unordered_map<const Object*, Object*> Map;
    std::vector<std::function<void()>> Fixups;
    Object* Remap(Object* i_Original) const {
        auto it = Map.find(i_Original);
        return it == Map.end() ? i_Original : it->second;
    }
};

/// Optional enumerator names for JSON: specialise with a static `const std::vector<std::pair<E,const char*>>& Get()`.
template <class E> struct EnumNames;

template <class T, class = void> struct HasEnumNames : std::false_type {};
template <class T> struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::Get())>> : std::true_type {};
/// An enumeration of flags says so with `static constexpr bool k_IsFlags = true;` in its EnumNames:
/// a data file may then give any set of its named values' bits as an integer.
template <class T, class = void> struct IsFlagEnum : std::false_type {};
template <class T> struct IsFlagEnum<T, std::enable_if_t<EnumNames<T>::k_IsFlags>> : std::true_type {};

template <class T> class Reflector;

template <class T, class = void> struct IsReflected : std::false_type {};
template <class T>
struct IsReflected<T, std::void_t<decltype(T::Reflect(std::declval<Reflector<T>&>()))>> : std::true_type {};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsAssetRef : std::false_type {};
template <class T> struct IsAssetRef<Ref<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

namespace detail {
Object* LoadAssetForField(LoadContext& i_Ctx, const std::string& i_Path, const std::type_info& i_Type);
/// While an array of asset paths is read, the asset database reads their files ahead (the elements
/// load in turn); what no element took is dropped when the read ends.
class AssetReadAhead {
public:
    AssetReadAhead(LoadContext& i_Ctx, const Json& i_Array);
    ~AssetReadAhead();
    AssetReadAhead(const AssetReadAhead&) = delete;
    AssetReadAhead& operator=(const AssetReadAhead&) = delete;

private:
    AssetDatabase* m_Assets = nullptr;
    std::vector<std::string> m_Paths;
};
Color ParseColor(const Json& i_J, LoadContext& i_Ctx);
const char* JsonKind(const Json& i_J);

/// The JSON number as F; a value of another kind, or one that F cannot hold (an integer out of
/// its range, a fraction for an integer field, a number too large for a float), fails naming it.
template <class F> F ReadNumber(const Json& j, LoadContext& c) {
    using Limits = std::numeric_limits<F>;
    if constexpr (std::is_integral_v<F>) {
        auto range = [] {
            return "an integer from " + std::to_string(Limits::min()) + " to " +
                   std::to_string(Limits::max());
        };
        if (!j.is_number_integer()) c.Fail("expected " + range() + ", found " + JsonKind(j));
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max()))
                c.Fail("expected " + range() + ", found " + std::to_string(v));
            return static_cast<F>(v);
        }
        const auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(Limits::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())))
            c.Fail("expected " + range() + ", found " + std::to_string(v));
        return static_cast<F>(v);
    } else {
        if (!j.is_number()) c.Fail(std::string("expected a number, found ") + JsonKind(j));
        const double v = j.get<double>();
        if (!(std::fabs(v) <= static_cast<double>(Limits::max())))
            c.Fail("the number " + j.dump() + " is too large for a " + (sizeof(F) == 4 ? "float" : "double"));
        return static_cast<F>(v);
    }
}
} // namespace detail

/// Reads and copies one field type. Specialised below for every supported kind.
template <class F, class = void> struct FieldCodec;

template <class T> struct RecordFields;

/// One reflected member of T.
template <class T> struct FieldInfo {
    std::string Name;
    std::function<void(T&, const Json&, LoadContext&)> Read;
    std::function<void(const T&, T&, CloneContext&)> Copy;
};

template <class T> class Reflector {
public:
    /// Declares a member; i_Name is its key in the data files.
    template <class F> Reflector& Field(const char* i_Name, F T::*i_Member) {
        FieldInfo<T> f;
        f.Name = i_Name;
        f.Read = [i_Member](T& o, const Json& j, LoadContext& c) { FieldCodec<F>::Read(j, o.*i_Member, c); };
        f.Copy = [i_Member](const T& s, T& d, CloneContext& c) {
            FieldCodec<F>::Copy(s.*i_Member, d.*i_Member, c);
        };
        m_Fields->push_back(std::move(f));
        return *this;
    }
    /// Includes the fields of a reflected base class.
    template <class B> Reflector& Base() {
        static_assert(std::is_base_of_v<B, T>);
        for (const auto& bf : RecordFields<B>::Get()) {
            FieldInfo<T> f;
            f.Name = bf.Name;
            auto r = bf.Read;
            auto cp = bf.Copy;
            f.Read = [r](T& o, const Json& j, LoadContext& c) { r(static_cast<B&>(o), j, c); };
            f.Copy = [cp](const T& s, T& d, CloneContext& c) {
                cp(static_cast<const B&>(s), static_cast<B&>(d), c);
            };
            m_Fields->push_back(std::move(f));
        }
        return *this;
    }
    explicit Reflector(std::vector<FieldInfo<T>>& o_Fields) : m_Fields(&o_Fields) {}

private:
    std::vector<FieldInfo<T>>* m_Fields;
};

/// The reflected fields of T, built once from T::Reflect (empty when T has none).
template <class T> struct RecordFields {
    static const std::vector<FieldInfo<T>>& Get() {
        static const std::vector<FieldInfo<T>> s_Fields = [] {
            std::vector<FieldInfo<T>> f;
            if constexpr (IsReflected<T>::value) {
                Reflector<T> r(f);
                T::Reflect(r);
            }
            return f;
        }();
        return s_Fields;
    }
    /// Reads a JSON object into o; an unknown member or a non-object fails.
    static void ReadObject(T& o_Obj, const Json& i_J, LoadContext& i_Ctx,
                           const std::vector<std::string>& i_Skip = {}) {
        if (!i_J.is_object()) i_Ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(i_J));
        const auto& fields = Get();
        for (auto it = i_J.begin(); it != i_J.end(); ++it) {
            bool skip = false;
            for (auto& s : i_Skip) skip = skip || s == it.key();
            if (skip) continue;
            LoadContext::MemberScope scope(i_Ctx, it.key());
            const FieldInfo<T>* fi = nullptr;
            for (auto& f : fields)
                if (f.Name == it.key()) fi = &f;
            if (!fi) i_Ctx.Fail("unknown field");
            fi->Read(o_Obj, it.value(), i_Ctx);
        }
    }
    static void CopyAll(const T& i_Src, T& o_Dst, CloneContext& i_Ctx) {
        for (auto& f : Get()) f.Copy(i_Src, o_Dst, i_Ctx);
    }
};

// ----- codecs ---------------------------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static void Read(const Json& j, bool& o, LoadContext& c) {
        if (!j.is_boolean()) c.Fail(std::string("expected a boolean, found ") + detail::JsonKind(j));
        o = j.get<bool>();
    }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static void Read(const Json& j, F& o, LoadContext& c) { o = detail::ReadNumber<F>(j, c); }
    static void Copy(const F& s, F& d, CloneContext&) { d = s; }
};

template <> struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& o, LoadContext& c) {
        if (!j.is_string()) c.Fail(std::string("expected a string, found ") + detail::JsonKind(j));
        o = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& o, LoadContext& c) {
        if (j.is_number_integer()) {
            // A named enumeration takes only its named values (or, for flags, sets of their bits);
            // others whatever their type holds.
            using U = std::underlying_type_t<E>;
            const U raw = detail::ReadNumber<U>(j, c);
            const E value = static_cast<E>(raw);
            if constexpr (HasEnumNames<E>::value) {
                std::string known;
                U bits = 0;
                for (auto& [v, n] : EnumNames<E>::Get()) {
                    if (v == value) {
                        o = value;
                        return;
                    }
                    bits = static_cast<U>(bits | static_cast<U>(v));
                    known +=
                        (known.empty() ? "" : ", ") + std::to_string(static_cast<long long>(v)) + " " + n;
                }
                if constexpr (IsFlagEnum<E>::value) {
                    if ((raw & static_cast<U>(~bits)) == 0) {
                        o = value;
                        return;
                    }
                    c.Fail("the value " + j.dump() + " has flags that no enumerator has (known: " + known +
                           ")");
                }
                c.Fail("no enumerator has the value " + j.dump() + " (known: " + known + ")");
            }
            o = value;
            return;
        }
        if constexpr (HasEnumNames<E>::value) {
            if (j.is_string()) {
                for (auto& [v, n] : EnumNames<E>::Get())
                    if (j.get<std::string>() == n) {
                        o = v;
                        return;
                    }
                c.Fail("unknown enumerator '" + j.get<std::string>() + "'");
            }
        }
        c.Fail(std::string("expected an enumerator, found ") + detail::JsonKind(j));
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
};

template <int N> struct VecCodec {
    template <class V> static void Read(const Json& j, V& o, LoadContext& c) {
        if (!j.is_array() || j.size() != N) c.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) c.Fail("expected an array of " + std::to_string(N) + " numbers");
            o[i] = detail::ReadNumber<float>(j[i], c);
        }
    }
};
template <> struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& o, LoadContext& c) { VecCodec<2>::Read(j, o, c); }
    static void Copy(const Vector2& s, Vector2& d, CloneContext&) { d = s; }
};
template <> struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& o, LoadContext& c) { VecCodec<3>::Read(j, o, c); }
    static void Copy(const Vector3& s, Vector3& d, CloneContext&) { d = s; }
};
template <> struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& o, LoadContext& c) { VecCodec<4>::Read(j, o, c); }
    static void Copy(const Vector4& s, Vector4& d, CloneContext&) { d = s; }
};
template <> struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& o, LoadContext& c) {
        Vector3 e;
        VecCodec<3>::Read(j, e, c);
        o = QuaternionFromEuler(e);
    }
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};
template <> struct FieldCodec<Color> {
    static void Read(const Json& j, Color& o, LoadContext& c) { o = detail::ParseColor(j, c); }
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <class T> struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& o, LoadContext& c) {
        if (j.is_null()) {
            o.Reset();
            return;
        }
        if (!j.is_string()) c.Fail(std::string("expected a reference string, found ") + detail::JsonKind(j));
        const std::string s = j.get<std::string>();
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (s.empty()) {
                o.Reset();
                return;
            }
            Object* a = detail::LoadAssetForField(c, s, typeid(T));
            auto* t = dynamic_cast<T*>(a);
            if (!t) c.Fail("asset '" + s + "' is not of the expected type");
            o = Ref<T>(t);
        } else {
            if (s.size() < 2 || s[0] != '#') c.Fail("expected a reference of the form \"#id\"");
            std::string where = c.ObjectPath;
            for (auto& m : c.Members) where += "." + m;
            c.Fixups.push_back({s.substr(1), where, [&o](Object* i_Target) {
                                    if (auto* t = dynamic_cast<T*>(i_Target)) {
                                        o = Ref<T>(t);
                                        return true;
                                    }
                                    if constexpr (std::is_base_of_v<Component, T>) {
                                        // An object id names its first component of the wanted type.
                                        if (auto* go = dynamic_cast<GameObject*>(i_Target))
                                            if (auto* t2 = go->GetComponent<T>()) {
                                                o = Ref<T>(t2);
                                                return true;
                                            }
                                    }
                                    if constexpr (std::is_same_v<T, GameObject>) {
                                        if (auto* comp = dynamic_cast<Component*>(i_Target)) {
                                            o = Ref<T>(&comp->GetGameObject());
                                            return true;
                                        }
                                    }
                                    return false;
                                }});
        }
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& c) {
        T* p = s.Get();
        if (!p) {
            d.Reset();
            return;
        }
        d = s;
        if constexpr (!std::is_base_of_v<Asset, T>) {
            c.Fixups.push_back([&d, p, &c] { d = Ref<T>(dynamic_cast<T*>(c.Remap(p))); });
        }
    }
};

template <class T, class A> struct FieldCodec<std::vector<T, A>> {
    static void Read(const Json& j, std::vector<T, A>& o, LoadContext& c) {
        if (!j.is_array()) c.Fail(std::string("expected an array, found ") + detail::JsonKind(j));
        std::optional<detail::AssetReadAhead> ahead;
        if constexpr (IsAssetRef<T>::value) ahead.emplace(c, j);
        o.clear();
        o.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::MemberScope scope(c, "[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(j[i], o[i], c);
        }
    }
    static void Copy(const std::vector<T, A>& s, std::vector<T, A>& d, CloneContext& c) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], c);
    }
};

/// Plain records with a Reflect function (configuration groups, settings structs).
template <class T>
struct FieldCodec<T, std::enable_if_t<IsReflected<T>::value && !std::is_base_of_v<Object, T>>> {
    static void Read(const Json& j, T& o, LoadContext& c) { RecordFields<T>::ReadObject(o, j, c); }
    static void Copy(const T& s, T& d, CloneContext& c) { RecordFields<T>::CopyAll(s, d, c); }
};

/// Records owned through a pointer (a group created on construction).
template <class T> struct FieldCodec<std::unique_ptr<T>> {
    static void Read(const Json& j, std::unique_ptr<T>& o, LoadContext& c) {
        if (!o) o = std::make_unique<T>();
        FieldCodec<T>::Read(j, *o, c);
    }
    static void Copy(const std::unique_ptr<T>& s, std::unique_ptr<T>& d, CloneContext& c) {
        if (!s) {
            d.reset();
            return;
        }
        if (!d) d = std::make_unique<T>();
        FieldCodec<T>::Copy(*s, *d, c);
    }
};

// ----- the registry ---------------------------------------------------------------------------

/// What the loader needs to know about a registered component or asset type.
struct TypeInfo {
    std::string Name;
    std::type_index Type = typeid(void);
    bool IsComponent = false;
    int ExecutionOrder = 0;
    std::function<std::unique_ptr<Object>()> Create;
    std::function<void(Object&, const Json&, LoadContext&, const std::vector<std::string>&)> Read;
    std::function<void(const Object&, Object&, CloneContext&)> Copy;
};

/// Process-wide table of reflected types (type metadata, like RTTI; holds no game state).
/// Register from the main thread before loading files; registering twice is harmless.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T> void RegisterComponent(const std::string& i_Name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo t = Make<T>(i_Name);
        t.IsComponent = true;
        t.ExecutionOrder = ExecutionOrderOf<T>();
        Add(std::move(t));
    }
    template <class T> void RegisterAsset(const std::string& i_Name) {
        static_assert(std::is_base_of_v<Asset, T>);
        Add(Make<T>(i_Name));
    }

    const TypeInfo* Find(const std::string& i_Name) const;
    const TypeInfo* Find(const std::type_info& i_Type) const;
    /// Name of a registered object's most derived type, or "" when it is not registered.
    std::string NameOf(const Object& i_Obj) const;

private:
    template <class T> static TypeInfo Make(const std::string& i_Name) {
        TypeInfo t;
        t.Name = i_Name;
        t.Type = std::type_index(typeid(T));
        t.Create = [] { return std::unique_ptr<Object>(new T()); };
        t.Read = [](Object& o, const Json& j, LoadContext& c, const std::vector<std::string>& skip) {
            RecordFields<T>::ReadObject(static_cast<T&>(o), j, c, skip);
        };
        t.Copy = [](const Object& s, Object& d, CloneContext& c) {
            RecordFields<T>::CopyAll(static_cast<const T&>(s), static_cast<T&>(d), c);
        };
        return t;
    }
    void Add(TypeInfo i_T);
    std::map<std::string, TypeInfo> m_ByName;
    std::unordered_map<std::type_index, std::string> m_ByType;
};

} // namespace th
