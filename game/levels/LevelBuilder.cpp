#include "game/levels/LevelBuilder.h"

#include "platform/core/RegularFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

namespace {

using Json = LevelBuilder::Json;
using Error = LevelBuilder::Error;

// The arithmetic of the numbers a description holds keeps integers integers (sums, differences and
// products of two integers), as the file format always has: a value copied into the template keeps
// the type it was written with.
struct Num {
    double V = 0;
    bool Int = false;
    Num() = default;
    Num(int i_V) : V(i_V), Int(true) {}
    Num(long i_V) : V(static_cast<double>(i_V)), Int(true) {}
    Num(double i_V) : V(i_V), Int(false) {}
    static Num Integer(double i_V) {
        Num n(i_V);
        n.Int = true;
        return n;
    }
    operator double() const { return V; }
};
Num operator+(Num a, Num b) { return a.Int && b.Int ? Num::Integer(a.V + b.V) : Num(a.V + b.V); }
Num operator-(Num a, Num b) { return a.Int && b.Int ? Num::Integer(a.V - b.V) : Num(a.V - b.V); }
Num operator*(Num a, Num b) { return a.Int && b.Int ? Num::Integer(a.V * b.V) : Num(a.V * b.V); }
Num operator/(Num a, Num b) { return Num(a.V / b.V); }
Num operator-(Num a) { return a.Int ? Num::Integer(-a.V) : Num(-a.V); }
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator+(Num a, T b) {
    return a + Num(b);
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator-(Num a, T b) {
    return a - Num(b);
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator*(Num a, T b) {
    return a * Num(b);
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator/(Num a, T b) {
    return a / Num(b);
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator+(T a, Num b) {
    return Num(a) + b;
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator-(T a, Num b) {
    return Num(a) - b;
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator*(T a, Num b) {
    return Num(a) * b;
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>> Num operator/(T a, Num b) {
    return Num(a) / b;
}

Json J(Num n) { return n.Int ? Json(static_cast<long long>(n.V)) : Json(n.V); }

// Python's repr of a float: the shortest text that reads back, fixed between 1e-4 and 1e16.
std::string FloatText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    std::string digits = s.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exp = std::atoi(s.c_str() + e + 1);
    const int point = exp + 1;
    const int n = static_cast<int>(digits.size());
    if (point <= -4 || point > 16) {
        std::string out = sign + digits.substr(0, 1);
        if (n > 1) out += "." + digits.substr(1);
        char eb[16];
        std::snprintf(eb, sizeof eb, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + eb;
    }
    if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    if (point >= n) return sign + digits + std::string(static_cast<std::size_t>(point - n), '0') + ".0";
    return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
}

// Python's round(x, n): the correctly rounded decimal, read back.
double Round(double v, int i_Digits) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", i_Digits, v);
    return std::strtod(buf, nullptr);
}

// Python's str() of a description value, for messages.
std::string Text(const Json& j) {
    if (j.is_number_float()) return FloatText(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    return j.dump();
}
std::string Text(Num n) { return n.Int ? std::to_string(static_cast<long long>(n.V)) : FloatText(n.V); }

void DumpString(std::string& out, const std::string& s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        unsigned cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < s.size() + 0) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                 (s[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        }
        i += len;
        char u[16];
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (cp < 0x20 || cp > 0x7E) {
                    if (cp >= 0x10000) {
                        const unsigned v = cp - 0x10000;
                        std::snprintf(u, sizeof u, "\\u%04x\\u%04x", 0xD800 + (v >> 10),
                                      0xDC00 + (v & 0x3FF));
                    } else {
                        std::snprintf(u, sizeof u, "\\u%04x", cp);
                    }
                    out += u;
                } else {
                    out += static_cast<char>(cp);
                }
        }
    }
    out += '"';
}

void DumpValue(std::string& out, const Json& j, int level) {
    switch (j.type()) {
        case Json::value_t::null: out += "null"; return;
        case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; return;
        case Json::value_t::number_integer: out += std::to_string(j.get<long long>()); return;
        case Json::value_t::number_unsigned: out += std::to_string(j.get<unsigned long long>()); return;
        case Json::value_t::number_float: out += FloatText(j.get<double>()); return;
        case Json::value_t::string: DumpString(out, j.get<std::string>()); return;
        case Json::value_t::array:
        case Json::value_t::object: {
            const bool obj = j.is_object();
            if (j.empty()) {
                out += obj ? "{}" : "[]";
                return;
            }
            const std::string inner(static_cast<std::size_t>(level + 1), ' ');
            out += obj ? "{\n" : "[\n";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += ",\n";
                first = false;
                out += inner;
                if (obj) {
                    DumpString(out, it.key());
                    out += ": ";
                }
                DumpValue(out, it.value(), level + 1);
            }
            out += "\n" + std::string(static_cast<std::size_t>(level), ' ') + (obj ? "}" : "]");
            return;
        }
        default: out += "null";
    }
}

// ----- reading a description -----------------------------------------------------------------------

// A description value with the path of the member it came from, for messages.
struct D {
    const Json* V = nullptr;
    std::string Where;

    bool Has(const char* k) const { return V->is_object() && V->contains(k); }
    D operator[](const char* k) const {
        if (!V->is_object()) throw Error(Where, std::string("expected an object, found ") + V->type_name());
        auto it = V->find(k);
        if (it == V->end()) throw Error(Where, std::string("missing key '") + k + "'");
        return {&*it, Where.empty() ? k : Where + "." + k};
    }
    D operator[](int i) const { return (*this)[static_cast<std::size_t>(i)]; }
    D operator[](std::size_t i) const {
        if (!V->is_array()) throw Error(Where, std::string("expected a list, found ") + V->type_name());
        if (i >= V->size()) throw Error(Where, "expected at least " + std::to_string(i + 1) + " items");
        return {&(*V)[i], Where + "[" + std::to_string(i) + "]"};
    }
    std::size_t Size() const {
        if (!V->is_array()) throw Error(Where, std::string("expected a list, found ") + V->type_name());
        return V->size();
    }
    std::vector<D> Items() const {
        std::vector<D> out;
        for (std::size_t i = 0, n = Size(); i < n; ++i) out.push_back((*this)[i]);
        return out;
    }
    Num N() const {
        if (V->is_boolean()) return Num(V->get<bool>() ? 1 : 0);
        if (V->is_number_integer()) return Num(static_cast<long>(V->get<long long>()));
        if (V->is_number_float()) return Num(V->get<double>());
        throw Error(Where, std::string("expected a number, found ") + V->type_name());
    }
    int I() const {
        Num n = N();
        if (!n.Int) throw Error(Where, "expected a whole number, found " + Text(n));
        return static_cast<int>(n.V);
    }
    std::string S() const {
        if (!V->is_string()) throw Error(Where, std::string("expected a text, found ") + V->type_name());
        return V->get<std::string>();
    }
    bool Truthy() const {
        if (V->is_null()) return false;
        if (V->is_boolean()) return V->get<bool>();
        if (V->is_number()) return V->get<double>() != 0;
        if (V->is_string() || V->is_array() || V->is_object()) return !V->empty();
        return true;
    }
    // [x, z]
    std::pair<Num, Num> XZ() const {
        if (Size() != 2) throw Error(Where, "expected [x, z]");
        return {(*this)[0].N(), (*this)[1].N()};
    }
};

// desc.get(key, default): a number.
Num GetN(const D& d, const char* k, Num i_Default) { return d.Has(k) ? d[k].N() : i_Default; }
// desc.get(key, default): the value as written.
Json GetJ(const D& d, const char* k, Json i_Default) { return d.Has(k) ? *d[k].V : std::move(i_Default); }
std::vector<Num> GetNs(const D& d, const char* k, std::vector<Num> i_Default, std::size_t i_Count) {
    if (!d.Has(k)) return i_Default;
    D v = d[k];
    if (v.Size() != i_Count) throw Error(v.Where, "expected " + std::to_string(i_Count) + " numbers");
    std::vector<Num> out;
    for (auto& x : v.Items()) out.push_back(x.N());
    return out;
}
std::vector<D> GetList(const D& d, const char* k) { return d.Has(k) ? d[k].Items() : std::vector<D>{}; }

// ----- JSON building -------------------------------------------------------------------------------

constexpr const char* k_Blood = "#8B0A0A";
constexpr double k_BloodTolerance = 0.1;
constexpr const char* k_FloorColor = "#C8C2B4";
constexpr const char* k_WallColor = "#8C8F9A";
constexpr const char* k_GroundColor = "#55606B";
// Texels of a level's paintable floor, whatever its size: square in the world, about 512 x 512 in all.
constexpr double k_TexelBudget = 512 * 512;
constexpr double k_WallHeight = 1.1;
constexpr double k_NearWallHeight = 0.45; // the wall nearest the camera stays low so it hides nothing
constexpr double k_WallThickness = 0.3;
// Collision layers: the cleaner walks through bodies instead of knocking them about.
constexpr int k_LayerCleaner = 1;
constexpr int k_LayerBody = 2;
constexpr double k_Pi = 3.141592653589793;

double Radians(double d) { return d * (k_Pi / 180.0); }
double Degrees(double r) { return r * (180.0 / k_Pi); }

using V3 = std::vector<Num>;

class Ids {
public:
    std::string Make(const std::string& i_Base) {
        std::string base;
        for (char c : i_Base)
            base += (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
                        ? c
                        : '_';
        std::string name = base;
        for (int n = 2; m_Used.count(name); ++n) name = base + "_" + std::to_string(n);
        m_Used.insert(name);
        return name;
    }

private:
    std::set<std::string> m_Used;
};

Json R3(const V3& v) {
    Json out = Json::array();
    for (auto& x : v) out.push_back(Round(x.V, 4));
    return out;
}

bool AnyAbove(const V3& v, double i_Offset) {
    return std::any_of(v.begin(), v.end(), [&](const Num& x) { return std::abs(x.V - i_Offset) > 1e-9; });
}

struct NodeArgs {
    std::optional<V3> Pos, Rot, Scale;
    Json Components = Json::array();
    Json Children = Json::array();
    std::string Tag, Id;
    std::optional<bool> Active;
};

Json Node(const std::string& i_Name, const NodeArgs& a) {
    Json o = Json::object();
    o["name"] = i_Name;
    if (!a.Id.empty()) o["id"] = a.Id;
    if (!a.Tag.empty()) o["tag"] = a.Tag;
    if (a.Active) o["active"] = *a.Active;
    Json t = Json::object();
    if (a.Pos && AnyAbove(*a.Pos, 0)) t["position"] = R3(*a.Pos);
    if (a.Rot && AnyAbove(*a.Rot, 0)) t["rotation"] = R3(*a.Rot);
    if (a.Scale && AnyAbove(*a.Scale, 1)) t["scale"] = R3(*a.Scale);
    if (!t.empty()) o["transform"] = t;
    if (!a.Components.empty()) o["components"] = a.Components;
    if (!a.Children.empty()) o["children"] = a.Children;
    return o;
}

Json Node(const std::string& i_Name, std::optional<V3> i_Pos = {}, std::optional<V3> i_Rot = {},
          std::optional<V3> i_Scale = {}, Json i_Components = Json::array(), Json i_Children = Json::array(),
          const std::string& i_Tag = {}, std::optional<bool> i_Active = {}, const std::string& i_Id = {}) {
    NodeArgs a;
    a.Pos = std::move(i_Pos);
    a.Rot = std::move(i_Rot);
    a.Scale = std::move(i_Scale);
    a.Components = std::move(i_Components);
    a.Children = std::move(i_Children);
    a.Tag = i_Tag;
    a.Active = i_Active;
    a.Id = i_Id;
    return Node(i_Name, a);
}

Json Obj(std::initializer_list<nlohmann::detail::json_ref<Json>> i_Init) { return Json::object(i_Init); }
Json Arr(std::initializer_list<nlohmann::detail::json_ref<Json>> i_Init = {}) { return Json::array(i_Init); }

struct Look {
    bool Unlit = false;
    bool Shadows = true;
};
constexpr Look k_Flat{true, false};
constexpr Look k_Unlit{true, true};

Json Mesh(const char* i_Primitive, const Json& i_Color, Look i_Look = {}) {
    Json m =
        Obj({{"type", "MeshRenderer"}, {"Primitive", i_Primitive}, {"Material", Obj({{"Color", i_Color}})}});
    if (i_Look.Unlit) m["Material"]["Unlit"] = true;
    if (!i_Look.Shadows) m["CastShadows"] = false;
    return m;
}

// A box of the given size (metres) drawn by a unit box primitive.
Json BoxMesh(const std::string& i_Name, V3 i_Pos, V3 i_Size, const Json& i_Color,
             std::optional<V3> i_Rot = {}, Look i_Look = {}) {
    return Node(i_Name, i_Pos, i_Rot, i_Size, Arr({Mesh("Box", i_Color, i_Look)}));
}
// A capsule of the given radius and full height along the node's Y.
Json CapsuleMesh(const std::string& i_Name, V3 i_Pos, Num r, Num h, const Json& i_Color,
                 std::optional<V3> i_Rot = {}) {
    return Node(i_Name, i_Pos, i_Rot, V3{Num(2) * r, h / Num(2), Num(2) * r},
                Arr({Mesh("Capsule", i_Color)}));
}
Json CylinderMesh(const std::string& i_Name, V3 i_Pos, Num r, Num h, const Json& i_Color,
                  std::optional<V3> i_Rot = {}, Look i_Look = {}) {
    return Node(i_Name, i_Pos, i_Rot, V3{Num(2) * r, h / Num(2), Num(2) * r},
                Arr({Mesh("Cylinder", i_Color, i_Look)}));
}
Json SphereMesh(const std::string& i_Name, V3 i_Pos, Num i_Diameter, const Json& i_Color, Look i_Look = {}) {
    return Node(i_Name, i_Pos, std::nullopt, V3{i_Diameter, i_Diameter, i_Diameter},
                Arr({Mesh("Sphere", i_Color, i_Look)}));
}

Json BoxCollider(const V3& i_Size, const V3& i_Center = {0, 0, 0}, bool i_Trigger = false) {
    Json c = Obj({{"type", "BoxCollider"}, {"Size", R3(i_Size)}});
    if (std::any_of(i_Center.begin(), i_Center.end(), [](const Num& x) { return x.V != 0; }))
        c["Center"] = R3(i_Center);
    if (i_Trigger) c["IsTrigger"] = true;
    return c;
}

Json Particles(Json i_Fields) {
    Json p = Obj({{"type", "ParticleSystem"}});
    for (auto it = i_Fields.begin(); it != i_Fields.end(); ++it) p[it.key()] = it.value();
    return p;
}

V3 At3(std::pair<Num, Num> xz, Num y = Num(0.0)) { return {xz.first, y, xz.second}; }

std::pair<double, double> YawDir(double yaw) { return {std::sin(Radians(yaw)), std::cos(Radians(yaw))}; }

std::pair<double, double> RoomDims(const D& room) {
    D size = room["size"];
    if (size.V->is_number()) return {size.N().V, size.N().V};
    return {size[0].N().V, size[1].N().V};
}

// Python's round() to a whole number: halves to even.
long RoundInt(double v) { return static_cast<long>(std::nearbyint(v)); }

std::pair<int, int> FloorTexels(const D& room) {
    auto [w, d] = RoomDims(room);
    const double density = std::sqrt(k_TexelBudget / (w * d));
    return {static_cast<int>(RoundInt(w * density)), static_cast<int>(RoundInt(d * density))};
}

std::array<int, 4> HexRgba(const Json& i_Color, const std::string& i_Where = {}) {
    if (!i_Color.is_string()) throw Error(i_Where, "a colour is a text \"#RRGGBB\"");
    std::string h = i_Color.get<std::string>();
    h.erase(0, h.find_first_not_of('#'));
    std::vector<int> v;
    for (std::size_t i = 0; i < h.size(); i += 2) {
        const std::string pair = h.substr(i, 2);
        char* end = nullptr;
        const long x = std::strtol(pair.c_str(), &end, 16);
        if (*end || pair.find_first_of("+- ") != std::string::npos)
            throw Error(i_Where, "'" + i_Color.get<std::string>() + "' is not a colour \"#RRGGBB\"");
        v.push_back(static_cast<int>(x));
    }
    if (v.size() > 4)
        throw Error(i_Where, "'" + i_Color.get<std::string>() + "' is not a colour \"#RRGGBB\"");
    while (v.size() < 4) v.push_back(255);
    return {v[0], v[1], v[2], v[3]};
}

// The colour darkened (k below 1) or lightened (above 1).
std::string Shade(const Json& i_Color, double k) {
    auto c = HexRgba(i_Color);
    auto f = [k](int v) { return std::max(0L, std::min(255L, RoundInt(v * k))); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02lX%02lX%02lX", f(c[0]), f(c[1]), f(c[2]));
    return buf;
}

// ----- the pieces ----------------------------------------------------------------------------------

// A flat arrow lying 1.3 m out along the node's +z, for guide arrows around the cleaner.
Json Arrow(const std::string& i_Name, const char* i_Color, const std::string& i_Id = {},
           std::optional<bool> i_Active = {}) {
    Json kids =
        Arr({BoxMesh("Shaft", {0, 0.05, 1.15}, {0.16, 0.05, 0.5}, i_Color, std::nullopt, k_Flat),
             BoxMesh("HeadL", {-0.1, 0.05, 1.45}, {0.08, 0.05, 0.34}, i_Color, V3{0, 40, 0}, k_Flat),
             BoxMesh("HeadR", {0.1, 0.05, 1.45}, {0.08, 0.05, 0.34}, i_Color, V3{0, -40, 0}, k_Flat)});
    return Node(i_Name, {}, {}, {}, Arr(), kids, {}, i_Active, i_Id);
}

struct Disposal {
    D Desc;
    std::string Id;
};

// The cleaner: a capsule body, a model of simple meshes with pivots for the pose, the hands, the
// broom and the guide arrows. The camera rig is made apart (it must not turn with him).
std::pair<Json, std::string> Player(const D& desc, Ids& ids, const std::vector<Disposal>& i_ThrowPoints,
                                    const std::string& i_ExitId) {
    const std::string pid = ids.Make("player");
    const std::string model = ids.Make("model"), pose = ids.Make("pose");
    const std::string torso = ids.Make("torso"), arm_l = ids.Make("arm_l"), arm_r = ids.Make("arm_r");
    const std::string leg_l = ids.Make("leg_l"), leg_r = ids.Make("leg_r");
    const std::string hand_l = ids.Make("hand_l"), hand_r = ids.Make("hand_r"), broom = ids.Make("broom");
    const std::string holder = ids.Make("throw_arrows"), exit_arrow = ids.Make("exit_arrow");
    const char *overalls = "#2E6FD8", *skin = "#F1C27D", *cap = "#F2C230", *boots = "#3A3A3A";

    auto leg = [&](const char* name, const std::string& lid, double x) {
        return Node(name, V3{x, 0.82, 0}, {}, {}, Arr(),
                    Arr({CapsuleMesh("Leg", {0, -0.38, 0}, 0.11, 0.8, overalls),
                         BoxMesh("Boot", {0, -0.76, 0.06}, {0.2, 0.12, 0.3}, boots)}),
                    {}, {}, lid);
    };
    auto arm = [&](const char* name, const std::string& aid, double x, Json extra) {
        Json kids = Arr({CapsuleMesh("Arm", {0, -0.26, 0}, 0.075, 0.6, overalls),
                         SphereMesh("Glove", {0, -0.56, 0}, 0.17, "#E8E8E8")});
        for (auto& e : extra) kids.push_back(e);
        return Node(name, V3{x, 0.52, 0}, {}, {}, Arr(), kids, {}, {}, aid);
    };
    Json broom_node =
        Node("Broom", V3{0, -0.56, 0}, V3{0, 0, 0}, {}, Arr(),
             Arr({CylinderMesh("Stick", {0, 0.1, 0.12}, 0.025, 1.4, "#A0703C", V3{25, 0, 0}),
                  BoxMesh("Brush", {0, -0.5, -0.18}, {0.45, 0.1, 0.12}, "#D9B54A", V3{25, 0, 0})}),
             {}, {}, broom);
    auto param = [](const char* n, const char* t) { return Obj({{"Name", n}, {"Type", t}}); };
    Json model_node = Node(
        "Model", {}, {}, {},
        Arr({Obj({{"type", "Animator"},
                  {"State", "Idle"},
                  {"Parameters",
                   Arr({param("Running", "Bool"), param("Holding", "Bool"), param("Pushing", "Bool"),
                        param("HoldingHoe", "Bool"), param("Speed", "Float")})}}),
             Obj({{"type", "PlayerPose"},
                  {"id", pose},
                  {"Animator", "#" + model},
                  {"Torso", "#" + torso},
                  {"LeftArm", "#" + arm_l},
                  {"RightArm", "#" + arm_r},
                  {"LeftLeg", "#" + leg_l},
                  {"RightLeg", "#" + leg_r}})}),
        Arr({Node("Torso", V3{0, 0.85, 0}, {}, {}, Arr(),
                  Arr({CapsuleMesh("Body", {0, 0.25, 0}, 0.27, 0.8, overalls),
                       BoxMesh("Bib", {0, 0.28, 0.22}, {0.3, 0.3, 0.06}, "#FFFFFF"),
                       SphereMesh("Head", {0, 0.82, 0}, 0.4, skin),
                       CylinderMesh("Cap", {0, 0.98, 0}, 0.2, 0.12, cap),
                       BoxMesh("Peak", {0, 0.95, 0.2}, {0.34, 0.04, 0.2}, cap),
                       SphereMesh("EyeL", {-0.08, 0.86, 0.18}, 0.06, "#202020"),
                       SphereMesh("EyeR", {0.08, 0.86, 0.18}, 0.06, "#202020"),
                       arm("LeftArm", arm_l, -0.34, Arr()), arm("RightArm", arm_r, 0.34, Arr({broom_node}))}),
                  {}, {}, torso),
             leg("LeftLeg", leg_l, -0.13), leg("RightLeg", leg_r, 0.13),
             // The hand points: where a held body's grip and the hose end are carried.
             Node("RightHand", V3{0.1, 0.6, 0.55}, {}, {}, Arr(), Arr(), {}, {}, hand_r),
             Node("LeftHand", V3{-0.22, 1.05, 0.45}, {}, {}, Arr(), Arr(), {}, {}, hand_l)}),
        {}, {}, model);

    Json arrows = Arr();
    Json throw_points = Arr();
    for (auto& tp : i_ThrowPoints) {
        arrows.push_back(Arrow("Arrow " + tp.Desc["name"].S(), "#FFD21F"));
        throw_points.push_back("#" + tp.Id);
    }
    Json holder_node = Node("ThrowPointArrows", V3{0, 0.02, 0}, {}, {}, Arr(), arrows, {}, {}, holder);
    Json exit_node = Arrow("ExitArrow", "#3DDC5A", exit_arrow, false);
    Json controller = Obj({{"type", "PlayerController"},
                           {"PlayerRB", "#" + pid},
                           {"PlayerAnimator", "#" + model},
                           {"BroomStick", "#" + broom},
                           {"PlayerRightHand", "#" + hand_r},
                           {"PlayerLeftHand", "#" + hand_l},
                           {"ThrowPointArrowsHolder", "#" + holder},
                           {"ThrowPoints", throw_points},
                           {"ExitIndicator", "#" + exit_arrow},
                           {"ExitPoint", "#" + i_ExitId}});
    // Rotation frozen on all three axes: the controller turns him.
    Json rigidbody = Obj({{"type", "Rigidbody"},
                          {"id", pid},
                          {"Mass", 70},
                          {"UseGravity", false},
                          {"AngularDrag", 0},
                          {"Constraints", 112}});
    Json capsule = Obj({{"type", "CapsuleCollider"},
                        {"Radius", 0.35},
                        {"Height", 1.8},
                        {"Center", Arr({0, 0.92, 0})},
                        {"Layer", k_LayerCleaner}});
    return {Node("Player", At3(desc["at"].XZ(), 0.02), V3{0, GetN(desc, "yaw", 0), 0}, {},
                 Arr({rigidbody, capsule, controller}), Arr({model_node, holder_node, exit_node}), "Player"),
            pid};
}

// ----- the start screen ----------------------------------------------------------------------------

struct Cam {
    Num Height, Back, Pitch, Fov;
};

constexpr double k_ScreenW = 540, k_ScreenH = 960;
// The part of a portrait screen where a level's pieces read at the start: under the top bars and
// above the banner. The floor's corners go in a little lower than the top bars, as walls and tall
// things stand up from it.
constexpr double k_ViewTop = 0.80, k_ViewBottom = 0.10, k_ViewSide = 0.0;
constexpr double k_FloorTop = 0.77, k_FloorBottom = 0.12;

// Screen position (x right, y up, both 0 to 1) of a world point seen by the level's camera with its
// rig at rig; none when behind the camera.
// The camera's turn and spread, worked out once for every point it projects.
struct Lens {
    double SinPitch, CosPitch, TanHalfFov;
    explicit Lens(const Cam& cam)
        : SinPitch(std::sin(Radians(cam.Pitch))), CosPitch(std::cos(Radians(cam.Pitch))),
          TanHalfFov(std::tan(Radians(cam.Fov) / 2)) {}
};

std::optional<std::pair<double, double>>
Project(const Cam& cam, const Lens& lens, std::pair<double, double> rig, double px, double py, double pz) {
    const double cx = rig.first, cy = cam.Height, cz = rig.second - cam.Back.V;
    const double dx = px - cx, dy = py - cy, dz = pz - cz;
    const double f1 = -lens.SinPitch, f2 = lens.CosPitch;
    const double u1 = lens.CosPitch, u2 = lens.SinPitch;
    const double depth = dy * f1 + dz * f2;
    if (depth <= 0.1) return std::nullopt;
    const double t = lens.TanHalfFov;
    const double aspect = k_ScreenW / k_ScreenH;
    return std::pair{0.5 + dx / (depth * t * aspect) / 2, 0.5 + (dy * u1 + dz * u2) / (depth * t) / 2};
}

std::pair<double, double> FitCamera(const D& desc, Cam cam) {
    auto [w, d] = RoomDims(desc["room"]);
    auto rig = desc["player"]["at"].XZ();
    const Lens lens(cam);
    for (int h10 = 100; h10 < 600; ++h10)
        for (int b10 = -100; b10 < 200; ++b10) {
            cam.Height = h10 / 10.0;
            cam.Back = b10 / 10.0;
            bool all = true;
            for (int sx : {-1, 1})
                for (int sz : {-1, 1}) {
                    if (!all) break;
                    auto s = Project(cam, lens, {rig.first, rig.second}, sx * w / 2, 0, sz * d / 2);
                    all = s && -0.01 <= s->first && s->first <= 1.01 && k_FloorBottom <= s->second &&
                          s->second <= k_FloorTop;
                }
            if (all) return {h10 / 10.0, b10 / 10.0};
        }
    throw Error("room", "no camera shows the whole room");
}

// The follow camera's placement behind the cleaner: as the description gives it, else the lowest one
// from which the whole floor is in the clear part of the start screen.
Cam CameraOf(const D& desc) {
    Cam c{Num(), Num(), 65, 55};
    bool height = false, back = false;
    if (desc.Has("camera")) {
        D cd = desc["camera"];
        if (!cd.V->is_object()) throw Error(cd.Where, "expected an object");
        if (cd.Has("pitch")) c.Pitch = cd["pitch"].N();
        if (cd.Has("fov")) c.Fov = cd["fov"].N();
        if ((height = cd.Has("height"))) c.Height = cd["height"].N();
        if ((back = cd.Has("back"))) c.Back = cd["back"].N();
    }
    if (!height || !back) {
        auto [h, b] = FitCamera(desc, c);
        c.Height = h;
        c.Back = b;
    }
    return c;
}

// The follow camera: the rig trails the cleaner; the camera sits behind and above it.
Json CameraRig(const std::string& i_Target, std::pair<Num, Num> i_At, const Cam& c) {
    Json cam = Node(
        "Main Camera", V3{0, c.Height, -c.Back}, V3{c.Pitch, 0, 0}, {},
        Arr({Obj(
            {{"type", "Camera"}, {"FieldOfView", J(c.Fov)}, {"ClearColor", Arr({0.55, 0.75, 0.95, 1})}})}),
        Arr(), "MainCamera");
    return Node("CameraRig", At3(i_At), {}, {},
                Arr({Obj({{"type", "CameraBehaviour"}, {"Target", "#" + i_Target}})}), Arr({cam}));
}

// A figure about 1.75 m tall lying on its back; parts relative to the pelvis.
struct Part {
    const char* Name;
    V3 Centre;
    double Radius, Height;
    char Axis;
    const char* Parent;
    V3 Joint;
    double Share;
    int Swing, Twist;
};
const std::vector<Part>& Ragdoll() {
    static const std::vector<Part> s_Parts = {
        {"Pelvis", {0, 0, 0}, 0.14, 0.36, 'X', nullptr, {}, 0.16, 0, 0},
        {"Spine", {0, 0.22, 0}, 0.12, 0.32, 'X', "Pelvis", {0, 0.11, 0}, 0.12, 20, 15},
        {"Chest", {0, 0.44, 0}, 0.14, 0.36, 'X', "Spine", {0, 0.33, 0}, 0.16, 20, 15},
        {"Head", {0, 0.71, 0}, 0.1, 0.27, 'Y', "Chest", {0, 0.58, 0}, 0.08, 40, 45},
        {"ArmL", {-0.37, 0.44, 0}, 0.055, 0.44, 'X', "Chest", {-0.15, 0.44, 0}, 0.06, 70, 40},
        {"ArmR", {0.37, 0.44, 0}, 0.055, 0.44, 'X', "Chest", {0.15, 0.44, 0}, 0.06, 70, 40},
        {"ThighL", {-0.09, -0.27, 0}, 0.075, 0.4, 'Y', "Pelvis", {-0.09, -0.07, 0}, 0.1, 50, 20},
        {"ThighR", {0.09, -0.27, 0}, 0.075, 0.4, 'Y', "Pelvis", {0.09, -0.07, 0}, 0.1, 50, 20},
        {"ShinL", {-0.09, -0.67, 0}, 0.055, 0.4, 'Y', "ThighL", {-0.09, -0.47, 0}, 0.08, 40, 10},
        {"ShinR", {0.09, -0.67, 0}, 0.055, 0.4, 'Y', "ThighR", {0.09, -0.47, 0}, 0.08, 40, 10},
    };
    return s_Parts;
}
constexpr int k_BodyMass = 30;
constexpr int k_GripForce = 900; // newtons: enough to drag the body briskly, too little to snap its joints

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

using PartIds = std::map<std::string, std::string>;

// A ragdoll of jointed capsules lying on the floor, with its grip (a kinematic body hidden until the
// body is held) tied to the top of the chest.
std::pair<Json, PartIds> DeadBody(int index, const D& desc, Ids& ids) {
    const Json shirt = GetJ(desc, "shirt", "#D9D9D9");
    const Json pants = GetJ(desc, "pants", "#3B4A6B"), skin = GetJ(desc, "skin", "#C9A27E");
    const std::string prefix = "body" + std::to_string(index) + "_";
    PartIds part_ids;
    for (auto& p : Ragdoll()) part_ids[p.Name] = ids.Make(prefix + Lower(p.Name));
    const std::string ragdoll_id = ids.Make(prefix + "ragdoll"), grip_id = ids.Make(prefix + "grip");
    Json parts = Arr();
    for (auto& p : Ragdoll()) {
        const std::string name = p.Name;
        const Json& color = name == "Head" ? skin
                            : name == "Pelvis" || name.find("Thigh") != std::string::npos ||
                                    name.find("Shin") != std::string::npos
                                ? pants
                                : shirt;
        const int dir_index = p.Axis == 'X' ? 0 : p.Axis == 'Y' ? 1 : 2;
        Json comps = Arr({Obj({{"type", "CapsuleCollider"},
                               {"Radius", p.Radius},
                               {"Height", p.Height},
                               {"Direction", dir_index},
                               {"Layer", k_LayerBody}}),
                          Obj({{"type", "Rigidbody"},
                               {"id", part_ids[name]},
                               {"Mass", Round(k_BodyMass * p.Share, 3)},
                               {"Drag", 1},
                               {"AngularDrag", 4}})});
        if (p.Parent) {
            V3 bone, anchor;
            for (int i = 0; i < 3; ++i) bone.push_back(p.Centre[i] - p.Joint[i]);
            double sum = 0;
            for (auto& b : bone) sum = sum + b.V * b.V;
            const double length = std::sqrt(sum);
            for (auto& b : bone) b = b / Num(length);
            for (int i = 0; i < 3; ++i) anchor.push_back(p.Joint[i] - p.Centre[i]);
            Json swing_axis = std::abs(bone[1].V) > 0.9 ? Arr({1, 0, 0}) : Arr({0, 0, 1});
            comps.push_back(Obj({{"type", "CharacterJoint"},
                                 {"ConnectedBody", "#" + part_ids[p.Parent]},
                                 {"Anchor", R3(anchor)},
                                 {"Axis", R3(bone)},
                                 {"SwingAxis", swing_axis},
                                 {"Swing1Limit", p.Swing},
                                 {"Swing2Limit", p.Swing * 0.5},
                                 {"LowTwistLimit", -p.Twist},
                                 {"HighTwistLimit", p.Twist}}));
        }
        std::string tag;
        if (name == "Pelvis") {
            // The body's reach: the cleaner picks it up inside this sphere.
            comps.push_back(Obj({{"type", "SphereCollider"}, {"Radius", 1.0}, {"IsTrigger", true}}));
            comps.push_back(Obj({{"type", "DeadBody"},
                                 {"HoldingPoint", "#" + grip_id},
                                 {"CharacterNode", "#" + ragdoll_id},
                                 {"HoldingPointRB", "#" + grip_id}}));
            tag = "DeadBody";
        }
        std::optional<V3> rot;
        if (p.Axis == 'X') rot = V3{0, 0, 90};
        // Drawn a little fuller than its collider, so a lying body reads at a glance.
        Json look =
            Arr({CapsuleMesh("Mesh", {0, 0, 0}, p.Radius * 1.3, p.Height + p.Radius * 0.6, color, rot)});
        if (name == "Head")
            look.push_back(
                Node("Hair", V3{0, 0.05, -0.02}, {}, V3{0.21, 0.16, 0.21}, Arr({Mesh("Sphere", "#3B2A1E")})));
        parts.push_back(Node(name == "Pelvis" ? "DeadBody" : name, p.Centre, {}, {}, comps, look, tag));
    }
    // A soft pull: the grip goes live at the hand, a metre or so from the chest, and takes the body up
    // over a few steps rather than in one jolt.
    Json grip = Node("HoldingPoint", V3{0, 0.5, 0}, {}, {},
                     Arr({Obj({{"type", "Rigidbody"}, {"IsKinematic", true}, {"Mass", 1}}),
                          Obj({{"type", "PointJoint"},
                               {"ConnectedBody", "#" + part_ids["Chest"]},
                               {"AutoConfigureConnectedAnchor", false},
                               {"ConnectedAnchor", Arr({0, 0.05, 0})},
                               {"ErrorReduction", 0.06},
                               {"MaxForce", k_GripForce}})}),
                     Arr(), {}, false, grip_id);
    Json ragdoll = Node("Ragdoll", {}, {}, {}, Arr(), parts, {}, {}, ragdoll_id);
    return {Node("Body" + std::to_string(index), At3(desc["at"].XZ(), 0.15), V3{-90, GetN(desc, "yaw", 0), 0},
                 {}, Arr(), Arr({ragdoll, grip})),
            part_ids};
}

// A Mover that bobs its node up and down for ever.
Json Bob(double i_Distance = 0.35, double i_Seconds = 0.6) {
    return Obj({{"type", "Mover"},
                {"IsLocal", true},
                {"IsRelative", true},
                {"FinalPosition", Arr({0, i_Distance, 0})},
                {"Duration", i_Seconds},
                {"LoopType", "Yoyo"},
                {"Ease", "InOutSine"},
                {"PlayWhenEnabled", true}});
}

// A warning light: two beams turning on a cap.
Json BeaconLamp(V3 i_Pos, const Json& i_Color = nullptr) {
    const Json c = i_Color.is_null() || !D{&i_Color, ""}.Truthy() ? Json("#FF9F1A") : i_Color;
    return Node(
        "Beacon", i_Pos, {}, {}, Arr(),
        Arr({CylinderMesh("Cap", {0, 0.08, 0}, 0.14, 0.16, "#F5B041", std::nullopt, k_Flat),
             Node("Beams", V3{0, 0.1, 0}, {}, {},
                  Arr({Obj(
                      {{"type", "SimpleRotatorV2"}, {"Speed", 1}, {"RotationVector", Arr({0, 300, 0})}})}),
                  Arr({BoxMesh("Beam", {0, 0, 0}, {0.7, 0.06, 0.1}, c, std::nullopt, k_Flat)}))}));
}

// A green dumpster with a lid that swings shut; its trigger covers the mouth in front.
Json Dumpster(const Disposal& dp, Ids& ids) {
    const D& desc = dp.Desc;
    const std::string& did = dp.Id;
    const std::string lid = ids.Make("lid"), closed = ids.Make("lid_closed"), trash = ids.Make("trash"),
                      bin_mesh = ids.Make("bin");
    const std::string fx_in = ids.Make("throw_fx"), fx_closed = ids.Make("closed_fx");
    const Json green = GetJ(desc, "color", "#2E8B3E");
    Json trash_props = Arr({BoxMesh("Bag1", {-0.45, 1.02, 0.1}, {0.45, 0.4, 0.45}, "#1E1E1E"),
                            SphereMesh("Bag2", {0.35, 1.0, -0.1}, 0.5, "#2B2B2B"),
                            BoxMesh("Bag3", {0.0, 1.05, 0.2}, {0.5, 0.35, 0.4}, "#303030")});
    for (auto& t : trash_props) t["active"] = false;
    Json children =
        Arr({Node("Bin", {}, {}, {}, Arr({BoxCollider({1.9, 1.2, 1.3}, {0, 0.6, 0})}),
                  Arr({Node("BinMesh", V3{0, 0.6, 0}, {}, V3{1.9, 1.2, 1.3}, Arr({Mesh("Box", green)}), Arr(),
                            {}, {}, bin_mesh),
                       BoxMesh("Rim", {0, 1.2, 0}, {2.0, 0.08, 1.4}, Shade(green, 0.8)),
                       BoxMesh("WheelL", {-0.7, 0.08, 0.5}, {0.16, 0.16, 0.16}, "#222222"),
                       BoxMesh("WheelR", {0.7, 0.08, 0.5}, {0.16, 0.16, 0.16}, "#222222")})),
             Node("Lid", V3{0, 1.24, -0.65}, V3{-105, 0, 0}, {}, Arr(),
                  Arr({BoxMesh("LidMesh", {0, 0.03, 0.66}, {1.95, 0.06, 1.32}, Shade(green, 0.72))}), {}, {},
                  lid),
             Node("LidClosed", V3{0, 1.24, -0.65}, {}, {}, Arr(), Arr(), {}, {}, closed),
             Node("Trash", {}, {}, {}, Arr(), trash_props, {}, {}, trash),
             Node("ThrowFx", V3{0, 1.3, 0}, {}, {},
                  Arr({Particles(Obj({{"id", fx_in},
                                      {"Duration", 0.4},
                                      {"BurstCount", 14},
                                      {"StartLifetime", 0.6},
                                      {"StartSpeed", 2.5},
                                      {"StartSize", 0.18},
                                      {"EndSizeFactor", 0.4},
                                      {"StartColor", Arr({0.35, 0.3, 0.25, 1})},
                                      {"EndColor", Arr({0.35, 0.3, 0.25, 0})},
                                      {"GravityModifier", 1},
                                      {"ConeAngle", 35}}))})),
             Node("ClosedFx", V3{0, 1.4, 0}, {}, {},
                  Arr({Particles(Obj({{"id", fx_closed},
                                      {"Duration", 0.5},
                                      {"BurstCount", 24},
                                      {"StartLifetime", 0.7},
                                      {"StartSpeed", 3},
                                      {"StartSize", 0.2},
                                      {"EndSizeFactor", 0.2},
                                      {"StartColor", Arr({1, 0.9, 0.3, 1})},
                                      {"EndColor", Arr({1, 0.6, 0.1, 0})},
                                      {"GravityModifier", 0.6},
                                      {"ConeAngle", 60}}))}))});
    Json comp = Obj({{"type", "Dumpster"},
                     {"id", did},
                     {"DisposalType", "Dumpster"},
                     {"Trash", "#" + trash},
                     {"DumbsterLid", "#" + lid},
                     {"DumbsterClosed", "#" + closed},
                     {"ThrowInFx", "#" + fx_in},
                     {"ClosedFx", "#" + fx_closed},
                     {"MeshMaterialToColor", "#" + bin_mesh},
                     {"TargetColor", "#5A5A5AFF"},
                     {"Capacity", GetJ(desc, "capacity", 1)}});
    Json mouth = BoxCollider({3.0, 2.0, 2.2}, {0, 1.0, 1.0}, true);
    return Node(desc["name"].S(), At3(desc["at"].XZ()), V3{0, GetN(desc, "yaw", 0), 0}, {},
                Arr({comp, mouth}), children, "Dumpster");
}

// A rubbish truck parked with its open back to the room: bodies go in the back, and once it is full
// it drives off along its forward direction (away from the room).
std::vector<Json> Truck(const Disposal& dp, Ids& ids) {
    const D& desc = dp.Desc;
    const std::string& did = dp.Id;
    const std::string truck_id = ids.Make("truck"), mesh_id = ids.Make("truck_mesh"),
                      anim = ids.Make("truck_anim"), smoke = ids.Make("smoke");
    const char *orange = "#E8892B", *grey = "#6D747F";
    const V3 wheel_rot{0, 0, 90};
    Json body = Node("TruckMesh", {}, {}, {}, Arr({BoxCollider({2.4, 2.4, 6.2}, {0, 1.3, 0})}),
                     Arr({BoxMesh("Container", {0, 1.55, -0.7}, {2.4, 2.0, 4.2}, orange),
                          BoxMesh("Stripe", {0, 1.1, -0.7}, {2.45, 0.2, 4.25}, "#F6F6F6"),
                          BoxMesh("Cab", {0, 1.25, 2.3}, {2.3, 1.7, 1.6}, "#F0F0F0"),
                          BoxMesh("Windscreen", {0, 1.6, 3.11}, {1.9, 0.6, 0.04}, "#7FB6E0"),
                          BoxMesh("Chassis", {0, 0.45, 0}, {2.2, 0.3, 6.0}, grey),
                          BoxMesh("Hopper", {0, 0.9, -2.9}, {2.2, 1.0, 0.5}, "#3C3C3C"),
                          CylinderMesh("WheelFL", {-1.1, 0.45, 2.2}, 0.45, 0.3, "#1E1E1E", wheel_rot),
                          CylinderMesh("WheelFR", {1.1, 0.45, 2.2}, 0.45, 0.3, "#1E1E1E", wheel_rot),
                          CylinderMesh("WheelBL", {-1.1, 0.45, -1.8}, 0.45, 0.3, "#1E1E1E", wheel_rot),
                          CylinderMesh("WheelBR", {1.1, 0.45, -1.8}, 0.45, 0.3, "#1E1E1E", wheel_rot),
                          BeaconLamp({0, 2.1, 2.3}),
                          Node("Exhaust", V3{0.9, 0.4, 3.0}, {}, {},
                               Arr({Particles(Obj({{"id", smoke},
                                                   {"Duration", 1.5},
                                                   {"RateOverTime", 40},
                                                   {"BurstCount", 10},
                                                   {"StartLifetime", 1.2},
                                                   {"StartSpeed", 1.2},
                                                   {"StartSize", 0.4},
                                                   {"EndSizeFactor", 2.5},
                                                   {"StartColor", Arr({0.3, 0.3, 0.3, 0.8})},
                                                   {"EndColor", Arr({0.5, 0.5, 0.5, 0})},
                                                   {"ConeAngle", 30}}))}))}),
                     {}, {}, mesh_id);
    const Num yaw = GetN(desc, "yaw", 0);
    const std::string name = desc["name"].S();
    const auto at = desc["at"].XZ();
    Json truck_node = Node(name + " Truck", At3(at), V3{0, yaw, 0}, {},
                           Arr({Obj({{"type", "RubbishTruck"},
                                     {"id", truck_id},
                                     {"SmokeFx", "#" + smoke},
                                     {"TruckMesh", "#" + mesh_id},
                                     {"Distance", 14},
                                     {"Time", 2.5}}),
                                Obj({{"type", "Animator"},
                                     {"id", anim},
                                     {"State", "Parked"},
                                     {"Parameters", Arr({Obj({{"Name", "Action"}, {"Type", "Trigger"}})})}}),
                                Obj({{"type", "TruckAnimation"},
                                     {"Animator", "#" + anim},
                                     {"Truck", "#" + truck_id},
                                     {"Point", "#" + did}})}),
                           Arr({body}));
    // The mouth: in the room, behind the truck's back.
    auto [fx, fz] = YawDir(yaw);
    const std::pair<Num, Num> mouth_at{at.first - Num(fx * 5.0), at.second - Num(fz * 5.0)};
    Json point =
        Node(name, At3(mouth_at), V3{0, yaw, 0}, {},
             Arr({Obj({{"type", "Dumpster"},
                       {"id", did},
                       {"DisposalType", "RubbishTruck"},
                       {"RubbishTruck", "#" + truck_id},
                       {"OnCloseAnimator", "#" + anim},
                       {"CloseTween", false},
                       {"Capacity", GetJ(desc, "capacity", 1)}}),
                  BoxCollider({3.0, 2.0, 2.4}, {0, 1.0, 0}, true)}),
             Arr({BoxMesh("Marker", {0, 0.01, 0}, {2.6, 0.02, 1.6}, "#F2C230", std::nullopt, k_Flat)}),
             "Dumpster");
    return {truck_node, point};
}

// A small car, 1.8 m wide and 3.6 m long, facing +z.
Json CarModel(const std::string& i_Name, const Json& color, V3 i_Pos, Num yaw, Json i_Components,
              const std::string& i_Id = {}, const std::string& i_Trunk = {},
              const std::string& i_TrunkClosed = {}) {
    const V3 wheel_rot{0, 0, 90};
    Json kids =
        Arr({BoxMesh("Hull", {0, 0.55, 0}, {1.8, 0.6, 3.6}, color),
             BoxMesh("Cabin", {0, 1.1, -0.2}, {1.6, 0.55, 1.9}, color),
             BoxMesh("Windows", {0, 1.1, -0.2}, {1.62, 0.4, 1.7}, "#84B9E3"),
             CylinderMesh("WheelFL", {-0.9, 0.32, 1.15}, 0.32, 0.22, "#1E1E1E", wheel_rot),
             CylinderMesh("WheelFR", {0.9, 0.32, 1.15}, 0.32, 0.22, "#1E1E1E", wheel_rot),
             CylinderMesh("WheelBL", {-0.9, 0.32, -1.15}, 0.32, 0.22, "#1E1E1E", wheel_rot),
             CylinderMesh("WheelBR", {0.9, 0.32, -1.15}, 0.32, 0.22, "#1E1E1E", wheel_rot),
             BoxMesh("LightL", {-0.6, 0.6, 1.81}, {0.3, 0.15, 0.02}, "#FFF5B0", std::nullopt, k_Unlit),
             BoxMesh("LightR", {0.6, 0.6, 1.81}, {0.3, 0.15, 0.02}, "#FFF5B0", std::nullopt, k_Unlit)});
    if (!i_Trunk.empty()) {
        kids.push_back(Node("Trunk", V3{0, 0.86, -1.2}, V3{-70, 0, 0}, {}, Arr(),
                            Arr({BoxMesh("TrunkLid", {0, 0.02, -0.3}, {1.7, 0.05, 0.6}, color)}), {}, {},
                            i_Trunk));
        kids.push_back(Node("TrunkClosed", V3{0, 0.86, -1.2}, {}, {}, Arr(), Arr(), {}, {}, i_TrunkClosed));
    }
    return Node(i_Name, i_Pos, V3{0, yaw, 0}, {}, std::move(i_Components), kids, {}, {}, i_Id);
}

// A car whose trunk takes a body; then its body turns dynamic and the cleaner can push it.
std::vector<Json> PushableCar(const Disposal& dp, Ids& ids) {
    const D& desc = dp.Desc;
    const std::string& did = dp.Id;
    const std::string car_rb = ids.Make("car_rb"), trunk = ids.Make("trunk"),
                      trunk_closed = ids.Make("trunk_closed"), push = ids.Make("pushable");
    const std::string fx = ids.Make("car_fx");
    const Num yaw = GetN(desc, "yaw", 0);
    const auto at = desc["at"].XZ();
    const std::string name = desc["name"].S();
    Json car = CarModel(name + " Car", GetJ(desc, "color", "#C0392B"), At3(at), yaw,
                        Arr({Obj({{"type", "Rigidbody"},
                                  {"id", car_rb},
                                  {"IsKinematic", true},
                                  {"Mass", 120},
                                  {"Drag", 1.5},
                                  {"AngularDrag", 3}}),
                             BoxCollider({1.8, 1.4, 3.6}, {0, 0.75, 0}),
                             Obj({{"type", "PushableCar"}, {"id", push}, {"CarRB", "#" + car_rb}})}),
                        {}, trunk, trunk_closed);
    car["children"].push_back(Node("DustFx", V3{0, 0.3, 0}, {}, {},
                                   Arr({Particles(Obj({{"id", fx},
                                                       {"Duration", 0.5},
                                                       {"BurstCount", 20},
                                                       {"StartLifetime", 0.8},
                                                       {"StartSpeed", 2},
                                                       {"StartSize", 0.3},
                                                       {"EndSizeFactor", 2},
                                                       {"StartColor", Arr({0.7, 0.65, 0.55, 0.8})},
                                                       {"EndColor", Arr({0.7, 0.65, 0.55, 0})},
                                                       {"ConeAngle", 80}}))})));
    auto [fx_, fz_] = YawDir(yaw);
    const std::pair<Num, Num> mouth_at{at.first - Num(fx_ * 2.6), at.second - Num(fz_ * 2.6)};
    Json point = Node(name, At3(mouth_at), V3{0, yaw, 0}, {},
                      Arr({Obj({{"type", "Dumpster"},
                                {"id", did},
                                {"DisposalType", "PushableCar"},
                                {"PushableCar", "#" + push},
                                {"DumbsterLid", "#" + trunk},
                                {"DumbsterClosed", "#" + trunk_closed},
                                {"ClosedFx", "#" + fx},
                                {"Capacity", GetJ(desc, "capacity", 1)}}),
                           BoxCollider({2.6, 2.0, 1.8}, {0, 1.0, 0}, true)}),
                      Arr(), "Dumpster");
    return {car, point};
}

Json Hydrant(const D& desc, Ids& ids) {
    const std::string ind = ids.Make("indication");
    const char* red = "#D63A2F";
    Json comp = Obj({{"type", "WaterHydrant"},
                     {"RopeTemplate", "templates/Hose.json"},
                     {"LEulerOffset", Arr({38, 0, 0})},
                     {"Indication", "#" + ind}});
    const V3 side{0, 0, 90};
    Json kids = Arr({Node("Post", {}, {}, {},
                          Arr({Obj({{"type", "CapsuleCollider"},
                                    {"Radius", 0.22},
                                    {"Height", 1.0},
                                    {"Center", Arr({0, 0.5, 0})}})}),
                          Arr({CylinderMesh("Barrel", {0, 0.4, 0}, 0.18, 0.8, red),
                               SphereMesh("Cap", {0, 0.82, 0}, 0.36, red),
                               CylinderMesh("NozzleL", {-0.22, 0.55, 0}, 0.07, 0.16, "#B02A22", side),
                               CylinderMesh("NozzleR", {0.22, 0.55, 0}, 0.07, 0.16, "#B02A22", side),
                               CylinderMesh("Base", {0, 0.05, 0}, 0.26, 0.1, "#8E2019")})),
                     // The arrow bobs over the hydrant while it invites the player to take the hose.
                     Node("Indication", V3{0, 2.0, 0}, {}, {}, Arr(),
                          Arr({Node("Arrow", {}, {}, {}, Arr({Bob(0.3, 0.5)}),
                                    Arr({BoxMesh("Stem", {0, 0.25, 0}, {0.14, 0.45, 0.14}, "#3DB5FF",
                                                 std::nullopt, k_Flat),
                                         BoxMesh("TipL", {-0.09, -0.07, 0}, {0.1, 0.32, 0.12}, "#3DB5FF",
                                                 V3{0, 0, 40}, k_Flat),
                                         BoxMesh("TipR", {0.09, -0.07, 0}, {0.1, 0.32, 0.12}, "#3DB5FF",
                                                 V3{0, 0, -40}, k_Flat)})),
                               SphereMesh("Glow", {0, -1.95, 0}, 0.6, "#3DB5FF", k_Flat)}),
                          {}, {}, ind)});
    return Node("Hydrant", At3(desc["at"].XZ()), V3{0, GetN(desc, "yaw", 0), 0}, {},
                Arr({comp, Obj({{"type", "SphereCollider"},
                                {"Radius", 1.3},
                                {"Center", Arr({0, 0.5, 0})},
                                {"IsTrigger", true}})}),
                kids, "WaterSource");
}

// The exit: a marked zone by a get-away car, or a portal. Hidden until the level is clean.
std::pair<std::vector<Json>, std::string> ExitPoint(const D& desc, Ids& ids) {
    const std::string eid = ids.Make("exit");
    const std::string marker = ids.Make("exit_marker"), after = ids.Make("exit_after");
    std::vector<Json> out;
    Json comp = Obj({{"type", "ExitPoint"},
                     {"id", eid},
                     {"FxToDisableOnExit", "#" + marker},
                     {"FxToEnableOnExit", "#" + after}});
    Json look, after_fx;
    if (desc["kind"].V->is_string() && desc["kind"].S() == "car") {
        const std::string car = ids.Make("getaway");
        out.push_back(CarModel("GetAwayCar", "#F2C230", At3(desc["car_at"].XZ()), GetN(desc, "car_yaw", 0),
                               Arr({BoxCollider({1.8, 1.4, 3.6}, {0, 0.75, 0})}), car));
        comp["ExitOption"] = "Car";
        comp["GetAwayCar"] = "#" + car;
        comp["Distance"] = 10;
        comp["TravelTime"] = 2;
        look = Arr({CylinderMesh("Ring", {0, 0.02, 0}, 0.85, 0.04, "#3DDC5A", std::nullopt, k_Flat)});
        after_fx = Particles(Obj({{"Duration", 2},
                                  {"Looping", true},
                                  {"PlayOnAwake", true},
                                  {"RateOverTime", 30},
                                  {"StartLifetime", 1},
                                  {"StartSpeed", 1.5},
                                  {"StartSize", 0.45},
                                  {"EndSizeFactor", 2},
                                  {"StartColor", Arr({0.4, 0.4, 0.4, 0.7})},
                                  {"EndColor", Arr({0.6, 0.6, 0.6, 0})},
                                  {"ConeAngle", 40}}));
    } else {
        comp["ExitOption"] = "Portal";
        look = Arr({CylinderMesh("Pad", {0, 0.03, 0}, 0.9, 0.06, "#8E44FF", std::nullopt, k_Flat),
                    CylinderMesh("Glow", {0, 0.9, 0}, 0.7, 1.8, "#B388FF", std::nullopt, k_Flat)});
        after_fx = Particles(Obj({{"Duration", 1},
                                  {"Looping", true},
                                  {"PlayOnAwake", true},
                                  {"RateOverTime", 50},
                                  {"StartLifetime", 0.8},
                                  {"StartSpeed", 3},
                                  {"StartSize", 0.25},
                                  {"EndSizeFactor", 0.2},
                                  {"StartColor", Arr({0.8, 0.6, 1, 1})},
                                  {"EndColor", Arr({0.5, 0.2, 1, 0})},
                                  {"ConeAngle", 15}}));
    }
    look.push_back(Arrow("Pointer", "#3DDC5A"));
    Json zone = Node("ExitPoint", At3(desc["at"].XZ()), V3{0, GetN(desc, "yaw", 0), 0}, {},
                     Arr({comp, BoxCollider({1.6, 2.0, 1.6}, {0, 1.0, 0}, true)}),
                     Arr({Node("Marker", {}, {}, {}, Arr(), look, {}, {}, marker),
                          Node("AfterFx", V3{0, 0.5, 0}, {}, {}, Arr({after_fx}), Arr(), {}, false, after)}),
                     "Exit", false);
    // The zone's own pointer arrow stands up over it.
    zone["children"][0]["children"].back()["transform"] =
        Obj({{"position", Arr({0, 2.2, 0})}, {"rotation", Arr({90, 0, 0})}});
    out.push_back(zone);
    return {out, eid};
}

// A piece of furniture or clutter. Fixed, so the cleaner walks around it, unless "dynamic" (crates and
// barrels): then it is a rigid body that the cleaner shoves and a bomb throws. Returns the prop and
// the id of its rigid body (empty when fixed).
std::pair<Json, std::string> Prop(const D& desc, int i, Ids& ids) {
    const std::string kind = desc["kind"].S();
    const auto at = desc["at"].XZ();
    const Num yaw = GetN(desc, "yaw", 0);
    const Json color = desc.Has("color") ? *desc["color"].V : Json();
    auto or_color = [&](const char* d) {
        return color.is_null() || !D{&color, ""}.Truthy() ? Json(d) : color;
    };
    const std::string n = std::to_string(i);
    std::string rb;
    if (desc.Has("dynamic") && desc["dynamic"].Truthy()) {
        if (kind != "crate" && kind != "barrel")
            throw Error(desc.Where, "only crates and barrels can be dynamic, not '" + kind + "'");
        rb = ids.Make("prop" + n);
    }
    auto body = [&](Json components) {
        if (!rb.empty())
            components.push_back(Obj({{"type", "Rigidbody"},
                                      {"id", rb},
                                      {"Mass", GetJ(desc, "mass", 15)},
                                      {"Drag", 0.6},
                                      {"AngularDrag", 1.5}}));
        return components;
    };
    auto size3 = [&](V3 def) { return GetNs(desc, "size", std::move(def), 3); };
    const V3 rot{0, yaw, 0};
    auto fixed = [&](const std::string& name, Num w, Num h, Num d, Json kids) {
        return Node(name + n, At3(at), rot, {}, Arr({BoxCollider({w, h, d}, {0, h / Num(2), 0})}),
                    std::move(kids));
    };
    if (kind == "crate") {
        V3 s = size3({1, 1, 1});
        Num w = s[0], h = s[1], d = s[2];
        return {
            Node("Crate" + n, At3(at), rot, {}, body(Arr({BoxCollider({w, h, d}, {0, h / Num(2), 0})})),
                 Arr({BoxMesh("Box", {0, h / Num(2), 0}, {w, h, d}, or_color("#B9864B")),
                      BoxMesh("Band", {0, h / Num(2), 0}, {w + Num(0.02), 0.1, d + Num(0.02)}, "#8A5E2E")})),
            rb};
    }
    if (kind == "barrel") {
        return {Node("Barrel" + n, At3(at), {}, {},
                     body(Arr({Obj({{"type", "CapsuleCollider"},
                                    {"Radius", 0.35},
                                    {"Height", 1.1},
                                    {"Center", Arr({0, 0.55, 0})}})})),
                     Arr({CylinderMesh("Drum", {0, 0.5, 0}, 0.35, 1.0, or_color("#2F6FB0")),
                          CylinderMesh("Lid", {0, 1.0, 0}, 0.36, 0.04, "#24578A")})),
                rb};
    }
    const Num two(2);
    if (kind == "shelf") {
        V3 s = size3({2.4, 1.6, 0.6});
        Num w = s[0], h = s[1], d = s[2];
        return {fixed("Shelf", w, h, d,
                      Arr({BoxMesh("Back", {0, h / two, -d / two + Num(0.03)}, {w, h, 0.06}, "#7A6A58"),
                           BoxMesh("Board1", {0, 0.05, 0}, {w, 0.06, d}, "#8C7A66"),
                           BoxMesh("Board2", {0, h * Num(0.5), 0}, {w, 0.06, d}, "#8C7A66"),
                           BoxMesh("Board3", {0, h - Num(0.05), 0}, {w, 0.06, d}, "#8C7A66"),
                           BoxMesh("Tin1", {-w * Num(0.3), h * Num(0.5) + Num(0.15), 0}, {0.25, 0.25, 0.25},
                                   "#D35400"),
                           BoxMesh("Tin2", {w * Num(0.2), 0.25, 0}, {0.35, 0.35, 0.3}, "#2980B9")})),
                {}};
    }
    if (kind == "table" || kind == "desk") {
        V3 s = size3(kind == "table" ? V3{1.6, 0.8, 0.9} : V3{1.8, 0.78, 0.8});
        Num w = s[0], h = s[1], d = s[2];
        const Json top = color.is_null() || !D{&color, ""}.Truthy()
                             ? Json(kind == "table" ? "#7D5E45" : "#A7A9AC")
                             : color;
        Json kids = Arr({BoxMesh("Top", {0, h, 0}, {w, 0.06, d}, top)});
        const int corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k)
            kids.push_back(BoxMesh("Leg" + std::to_string(k),
                                   {Num(corners[k][0]) * (w / two - Num(0.08)), h / two,
                                    Num(corners[k][1]) * (d / two - Num(0.08))},
                                   {0.08, h, 0.08}, "#5B4636"));
        if (kind == "desk") { // a screen and a keyboard
            kids.push_back(BoxMesh("Screen", {0, h + Num(0.25), d * Num(0.2)}, {0.6, 0.4, 0.05}, "#1C1C1C"));
            kids.push_back(BoxMesh("Glass", {0, h + Num(0.27), d * Num(0.2) - Num(0.03)}, {0.54, 0.32, 0.01},
                                   "#4FA3E0", std::nullopt, k_Unlit));
            kids.push_back(
                BoxMesh("Keys", {0, h + Num(0.02), -d * Num(0.15)}, {0.45, 0.03, 0.15}, "#DADADA"));
        }
        return {fixed(kind == "table" ? "Table" : "Desk", w, h, d, kids), {}};
    }
    if (kind == "counter") {
        V3 s = size3({3.0, 1.0, 0.8});
        Num w = s[0], h = s[1], d = s[2];
        return {
            fixed("Counter", w, h, d,
                  Arr({BoxMesh("Front", {0, h / two - Num(0.03), 0}, {w, h - Num(0.06), d - Num(0.06)},
                               or_color("#C0392B")),
                       BoxMesh("Top", {0, h - Num(0.03), 0}, {w + Num(0.06), 0.06, d + Num(0.06)}, "#ECECEC"),
                       BoxMesh("Stripe", {0, h * Num(0.6), -d / two + Num(0.02)}, {w, 0.08, 0.02},
                               "#F5F5F5")})),
            {}};
    }
    if (kind == "booth") {
        // A diner booth: a table between two benches with high backs, along the node's x.
        V3 s = size3({1.2, 1.1, 2.4});
        Num w = s[0], h = s[1], d = s[2];
        const Json seat = or_color("#C0392B");
        return {fixed("Booth", w, h, d,
                      Arr({BoxMesh("Table", {0, 0.75, 0}, {w, 0.06, d * Num(0.36)}, "#ECECEC"),
                           BoxMesh("TableLeg", {0, 0.37, 0}, {0.12, 0.74, 0.12}, "#7F8C8D"),
                           BoxMesh("SeatA", {0, 0.45, d * Num(0.36)}, {w, 0.14, d * Num(0.22)}, seat),
                           BoxMesh("BackA", {0, 0.8, d / two - Num(0.08)}, {w, 0.7, 0.16}, seat),
                           BoxMesh("SeatB", {0, 0.45, -d * Num(0.36)}, {w, 0.14, d * Num(0.22)}, seat),
                           BoxMesh("BackB", {0, 0.8, -d / two + Num(0.08)}, {w, 0.7, 0.16}, seat)})),
                {}};
    }
    if (kind == "sofa") {
        V3 s = size3({2.2, 0.8, 0.9});
        Num w = s[0], h = s[1], d = s[2];
        const Json c = or_color("#6C5B7B");
        return {fixed("Sofa", w, h, d,
                      Arr({BoxMesh("Seat", {0, 0.25, 0.05}, {w, 0.4, d - Num(0.1)}, c),
                           BoxMesh("Back", {0, 0.55, -d / two + Num(0.12)}, {w, 0.6, 0.24}, c),
                           BoxMesh("ArmL", {-w / two + Num(0.1), 0.4, 0}, {0.2, 0.5, d}, c),
                           BoxMesh("ArmR", {w / two - Num(0.1), 0.4, 0}, {0.2, 0.5, d}, c)})),
                {}};
    }
    if (kind == "pillar") {
        Num w = desc.Has("size") ? desc["size"][0].N() : Num(0.6);
        return {Node("Pillar" + n, At3(at), {}, {}, Arr({BoxCollider({w, 2.4, w}, {0, 1.2, 0})}),
                     Arr({BoxMesh("Post", {0, 1.2, 0}, {w, 2.4, w}, or_color("#9EA3A8")),
                          BoxMesh("Band", {0, 0.5, 0}, {w + Num(0.02), 0.3, w + Num(0.02)}, "#F2C230"),
                          BoxMesh("Band2", {0, 0.9, 0}, {w + Num(0.02), 0.15, w + Num(0.02)}, "#2C2C2C")})),
                {}};
    }
    if (kind == "plant") {
        return {Node("Plant" + n, At3(at), {}, {},
                     Arr({Obj({{"type", "CapsuleCollider"},
                               {"Radius", 0.3},
                               {"Height", 1.2},
                               {"Center", Arr({0, 0.6, 0})}})}),
                     Arr({CylinderMesh("Pot", {0, 0.25, 0}, 0.28, 0.5, or_color("#B5651D")),
                          SphereMesh("Leaves", {0, 0.85, 0}, 0.8, "#2E8B57"),
                          SphereMesh("Leaves2", {0.15, 1.15, 0.05}, 0.5, "#3CB371")})),
                {}};
    }
    if (kind == "pallet") {
        V3 s = size3({1.2, 0.9, 1.0});
        Num w = s[0], h = s[1], d = s[2];
        return {fixed("Pallet", w, h, d,
                      Arr({BoxMesh("Boards", {0, 0.07, 0}, {w, 0.14, d}, "#C19A6B"),
                           BoxMesh("Load", {0, Num(0.14) + (h - Num(0.14)) / two, 0},
                                   {w * Num(0.92), h - Num(0.14), d * Num(0.92)}, or_color("#D8CBB0")),
                           BoxMesh("Wrap", {0, Num(0.14) + (h - Num(0.14)) * Num(0.7), 0},
                                   {w * Num(0.94), 0.08, d * Num(0.94)}, "#F0F0F0")})),
                {}};
    }
    if (kind == "parked_car") {
        return {CarModel("ParkedCar" + n, or_color("#7F8C8D"), At3(at), yaw,
                         Arr({BoxCollider({1.8, 1.4, 3.6}, {0, 0.75, 0})})),
                {}};
    }
    throw Error(desc.Where, "unknown kind '" + kind + "'");
}

// One straight piece of wall standing on the floor, its collider as tall as it is.
Json WallBlock(const std::string& i_Name, V3 pos, V3 size, double yaw, const Json& color) {
    const Num h = size[1];
    V3 top{size[0] + Num(0.02), 0.04, size[2] + Num(0.02)};
    std::optional<V3> rot;
    if (yaw != 0) rot = V3{0, yaw, 0};
    return Node(i_Name, pos, rot, {}, Arr({BoxCollider(size, {0, h / Num(2), 0})}),
                Arr({BoxMesh("Mesh", {0, h / Num(2), 0}, size, color),
                     BoxMesh("Top", {0, h + Num(0.02), 0}, top, Shade(color, 0.8))}));
}

// The pieces of [0, length] left between the cuts (start, end).
std::vector<std::pair<Num, Num>> Spans(Num length, std::vector<std::pair<Num, Num>> cuts) {
    std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) {
        return a.first.V != b.first.V ? a.first.V < b.first.V : a.second.V < b.second.V;
    });
    std::vector<std::pair<Num, Num>> out, kept;
    Num lo = 0.0;
    for (auto& [a, b] : cuts) {
        out.push_back({lo, a});
        lo = b;
    }
    out.push_back({lo, length});
    for (auto& s : out)
        if ((s.second - s.first).V >= 0.05) kept.push_back(s);
    return kept;
}

// Four walls around the room, cut where the description opens them.
std::vector<Json> Walls(const D& room) {
    auto [w, d] = RoomDims(room);
    const double t = k_WallThickness;
    const Json color = GetJ(room, "wall", k_WallColor);
    std::vector<Json> out;
    const std::vector<D> openings = GetList(room, "openings");
    for (const char* side : {"north", "south", "east", "west"}) {
        const std::string s = side;
        const double height = s == "south" ? k_NearWallHeight : k_WallHeight;
        const Num half_len = Num((s == "north" || s == "south" ? w : d) / 2 + t);
        std::vector<std::pair<Num, Num>> cuts;
        for (auto& o : openings)
            if (*o["wall"].V == s) {
                const Num at = o["at"].N(), width = o["width"].N();
                cuts.push_back({at - width / Num(2) + half_len, at + width / Num(2) + half_len});
            }
        int k = 0;
        for (auto& [a, b] : Spans(Num(2) * half_len, cuts)) {
            const Num mid = (a + b) / Num(2) - half_len, length = b - a;
            V3 pos, size;
            if (s == "north" || s == "south") {
                const double z = s == "north" ? d / 2 + t / 2 : -d / 2 - t / 2;
                pos = {mid, 0, z};
                size = {length, height, t};
            } else {
                const double x = s == "east" ? w / 2 + t / 2 : -w / 2 - t / 2;
                pos = {x, 0, mid};
                size = {t, height, length};
            }
            out.push_back(WallBlock("Wall " + s + " " + std::to_string(k++), pos, size, 0, color));
        }
    }
    return out;
}

// The length of (x, y) as the description tools have always measured it: scaled to [0.5, 1), the
// squares summed exactly in two parts, then one correction step (nearly always correctly rounded, and
// the same on every machine).
struct DoubleLength {
    double Hi, Lo;
};
DoubleLength Split(double x) {
    const double t = x * 134217729.0; // 2^27 + 1
    const double hi = t - (t - x);
    return {hi, x - hi};
}
DoubleLength ExactProduct(double x, double y) {
    const DoubleLength xx = Split(x), yy = Split(y);
    const double p = xx.Hi * yy.Hi;
    const double q = xx.Hi * yy.Lo + xx.Lo * yy.Hi;
    const double z = p + q;
    return {z, p - z + q + xx.Lo * yy.Lo};
}
DoubleLength FastSum(double a, double b) {
    const double x = a + b;
    return {x, (a - x) + b};
}
double Hypot(double x, double y) {
    const double vec[2] = {std::abs(x), std::abs(y)};
    const double max = std::max(vec[0], vec[1]);
    if (std::isinf(max)) return max;
    if (std::isnan(x) || std::isnan(y)) return std::nan("");
    if (max == 0.0) return max;
    int max_e = 0;
    std::frexp(max, &max_e);
    if (max_e < -1023) return std::hypot(x, y); // subnormal lengths: never a level's
    const double scale = std::ldexp(1.0, -max_e);
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (double v : vec) {
        v *= scale;
        const DoubleLength pr = ExactProduct(v, v);
        const DoubleLength sm = FastSum(csum, pr.Hi);
        csum = sm.Hi;
        frac1 += pr.Lo;
        frac2 += sm.Lo;
    }
    double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
    const DoubleLength pr = ExactProduct(-h, h);
    const DoubleLength sm = FastSum(csum, pr.Hi);
    csum = sm.Hi;
    frac1 += pr.Lo;
    frac2 += sm.Lo;
    const double e = csum - 1.0 + (frac1 + frac2);
    h += e / (2.0 * h);
    return h / scale;
}

// Walls inside the room, from one point to another, with doors cut into them.
std::vector<Json> InnerWalls(const std::vector<D>& descs, const D& room) {
    std::vector<Json> out;
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const D& wd = descs[i];
        const std::string n = std::to_string(i + 1);
        auto [ax, az] = wd["from"].XZ();
        auto [bx, bz] = wd["to"].XZ();
        const double length = Hypot(bx - ax, bz - az);
        if (length < 0.1) throw Error(wd.Where, "inner wall " + n + ": from and to are the same point");
        const double ux = (bx - ax) / length, uz = (bz - az) / length;
        const double yaw = Degrees(std::atan2(ux, uz)) - 90; // the block's length runs along its x
        const Num height = GetN(wd, "height", k_WallHeight);
        const Json color = wd.Has("color") ? *wd["color"].V : GetJ(room, "wall", k_WallColor);
        std::vector<std::pair<Num, Num>> cuts;
        const std::vector<D> openings = GetList(wd, "openings");
        for (auto& o : openings) {
            const Num at = o["at"].N(), width = o["width"].N();
            if ((at - width / Num(2)).V < 0 || (at + width / Num(2)).V > length)
                throw Error(o.Where,
                            "inner wall " + n + ": an opening at " + Text(at) + " runs past the wall's ends");
            cuts.push_back({at - width / Num(2), at + width / Num(2)});
        }
        int k = 0;
        for (auto& [a, b] : Spans(Num(length), cuts)) {
            const double mid = (a + b) / Num(2);
            V3 pos{ax + Num(ux * mid), 0, az + Num(uz * mid)};
            out.push_back(WallBlock("Inner wall " + n + " " + std::to_string(k++), pos,
                                    {b - a, height, k_WallThickness}, yaw, color));
        }
        for (auto& o : openings) // a door frame's lintel-less posts read as a door
            for (int sgn : {-1, 1}) {
                const Num m = o["at"].N() + Num(sgn) * o["width"].N() / Num(2);
                out.push_back(BoxMesh("Door post " + n,
                                      {ax + Num(ux * m), height / Num(2) + Num(0.05), az + Num(uz * m)},
                                      {0.12, height + Num(0.1), k_WallThickness + 0.08}, Shade(color, 0.65)));
            }
    }
    return out;
}

// An arrow pointing down at the floor, its tip at the node.
Json DownArrow(const std::string& i_Name, const Json& color, Json i_Components) {
    return Node(i_Name, {}, {}, {}, std::move(i_Components),
                Arr({BoxMesh("Shaft", {0, 0.55, 0}, {0.16, 0.6, 0.16}, color, std::nullopt, k_Flat),
                     BoxMesh("TipL", {-0.1, 0.14, 0}, {0.1, 0.36, 0.14}, color, V3{0, 0, 40}, k_Flat),
                     BoxMesh("TipR", {0.1, 0.14, 0}, {0.1, 0.36, 0.14}, color, V3{0, 0, -40}, k_Flat)}));
}

// Moving set dressing: the motion helpers at work. Only still parts (poles, frames, rims) collide.
Json Dressing(const D& desc, int i) {
    const std::string kind = desc["kind"].S();
    const std::pair<Num, Num> at = desc.Has("at") ? desc["at"].XZ() : std::pair<Num, Num>{0, 0};
    const Num yaw = GetN(desc, "yaw", 0);
    const Json color = desc.Has("color") ? *desc["color"].V : Json();
    auto or_color = [&](const char* d) {
        return color.is_null() || !D{&color, ""}.Truthy() ? Json(d) : color;
    };
    const std::string n = std::to_string(i);
    const Num two(2);
    if (kind == "sign") {
        // A board on a pole, spinning about the vertical.
        const Num h = GetN(desc, "height", 2.6);
        V3 s = GetNs(desc, "size", {1.6, 0.8}, 2);
        const Num bw = s[0], bh = s[1];
        const Json c = or_color("#E74C3C");
        Json board = Node(
            "Board", V3{0, h, 0}, {}, {},
            Arr({Obj({{"type", "SimpleRotator"},
                      {"Speed", GetJ(desc, "spin", 60)},
                      {"RotationVector", Arr({0, 1, 0})}})}),
            Arr({BoxMesh("Panel", {0, 0, 0}, {bw, bh, 0.16}, c),
                 BoxMesh("Face", {0, 0, 0}, {bw * Num(0.8), bh * Num(0.55), 0.18},
                         GetJ(desc, "face", "#FFF3C4"), std::nullopt, k_Unlit),
                 // Seen from the camera above, the sign's top reads in its own colour.
                 BoxMesh("Frame", {0, bh / two + Num(0.05), 0}, {bw + Num(0.1), 0.1, 0.24}, Shade(c, 0.75)),
                 BoxMesh("Frame2", {0, -bh / two - Num(0.05), 0}, {bw + Num(0.1), 0.1, 0.24},
                         Shade(c, 0.75))}));
        return Node(
            "Sign" + n, At3(at), V3{0, yaw, 0}, {},
            Arr({Obj({{"type", "CapsuleCollider"},
                      {"Radius", 0.12},
                      {"Height", J(h)},
                      {"Center", Arr({0, J(h / two), 0})}})}),
            Arr({CylinderMesh("Pole", {0, (h - bh / two) / two, 0}, 0.07, h - bh / two, "#5D6D7E"), board}));
    }
    if (kind == "arrow") {
        return Node("Arrow" + n, At3(at, GetN(desc, "height", 2.2)), {}, {}, Arr(),
                    Arr({DownArrow("Bob", or_color("#FFD21F"), Arr({Bob()}))}));
    }
    if (kind == "conveyor") {
        const Num length = GetN(desc, "length", 6), width = GetN(desc, "width", 1.2),
                  h = GetN(desc, "height", 0.8);
        Json belt = Node("Belt", V3{0, h, 0}, {}, V3{length, 0.06, width},
                         Arr({Obj({{"type", "MeshRenderer"},
                                   {"Primitive", "Box"},
                                   {"Material", Obj({{"Texture", "images/conveyor.png"}})}}),
                              Obj({{"type", "MeshFilter"}}),
                              Obj({{"type", "UVPanner"},
                                   {"UVScale", Arr({J(length / width), 1})},
                                   {"UVPanDirection", Arr({1, 0})},
                                   {"AnimationSpeed", GetJ(desc, "speed", 0.6)}})}));
        Json kids = Arr({BoxMesh("Frame", {0, (h - Num(0.05)) / two, 0},
                                 {length, h - Num(0.05), width - Num(0.1)}, "#4A4F57"),
                         belt});
        int k = 0;
        for (Num x : {-length / two, length / two})
            kids.push_back(CylinderMesh("Roller" + std::to_string(k++), {x, h - Num(0.05), 0}, 0.12,
                                        width + Num(0.1), "#9AA0A6", V3{90, 0, 0}));
        const long legs = std::max(2L, static_cast<long>(length.V / 2.5) + 1);
        for (long k2 = 0; k2 < legs; ++k2) {
            const Num x = -length / two + Num(0.3) +
                          Num(static_cast<int>(k2)) * (length - Num(0.6)) / Num(std::max(1L, legs - 1));
            kids.push_back(
                BoxMesh("Leg" + std::to_string(k2), {x, 0.2, 0}, {0.1, 0.4, width + Num(0.1)}, "#2F3338"));
        }
        return Node("Conveyor" + n, At3(at), V3{0, yaw, 0}, {},
                    Arr({BoxCollider({length, h + Num(0.05), width}, {0, (h + Num(0.05)) / two, 0})}), kids);
    }
    if (kind == "water") {
        // A pool behind a low rim: the water's texture ripples across it.
        V3 s = GetNs(desc, "size", {3, 2}, 2);
        const Num w = s[0], d = s[1];
        const Num rim = GetN(desc, "rim", 0.4);
        const Json c = or_color("#D5D8DC");
        Json kids =
            Arr({BoxMesh("RimN", {0, rim / two, d / two - Num(0.1)}, {w, rim, 0.2}, c),
                 BoxMesh("RimS", {0, rim / two, -d / two + Num(0.1)}, {w, rim, 0.2}, c),
                 BoxMesh("RimE", {w / two - Num(0.1), rim / two, 0}, {0.2, rim, d}, c),
                 BoxMesh("RimW", {-w / two + Num(0.1), rim / two, 0}, {0.2, rim, d}, c),
                 Node("Water", V3{0, rim - Num(0.1), 0}, {},
                      V3{(w - Num(0.4)) / Num(10), 1, (d - Num(0.4)) / Num(10)},
                      Arr({Obj({{"type", "MeshRenderer"},
                                {"Primitive", "Plane"},
                                {"CastShadows", false},
                                {"Material",
                                 Obj({{"Texture", "images/water.png"},
                                      {"TextureScale", Arr({Round((w - Num(0.4)) / Num(1.5), 3),
                                                            Round((d - Num(0.4)) / Num(1.5), 3)})}})}}),
                           Obj({{"type", "UVPannerPerformance"},
                                {"AnimationDir", GetJ(desc, "flow", Arr({0.3, 1}))},
                                {"AnimationSpeed", GetJ(desc, "speed", 0.15)}})}))});
        return Node("Water" + n, At3(at), V3{0, yaw, 0}, {},
                    Arr({BoxCollider({w, rim, d}, {0, rim / two, 0})}), kids);
    }
    if (kind == "beacon") {
        const Num h = GetN(desc, "height", 2.2);
        return Node(
            "Beacon" + n, At3(at), {}, {},
            Arr({Obj({{"type", "CapsuleCollider"},
                      {"Radius", 0.12},
                      {"Height", J(h)},
                      {"Center", Arr({0, J(h / two), 0})}})}),
            Arr({CylinderMesh("Post", {0, h / two, 0}, 0.06, h, "#2C2C2C"), BeaconLamp({0, h, 0}, color)}));
    }
    if (kind == "fan") {
        const Num h = GetN(desc, "height", 2.0);
        Json blades = Node("Blades", V3{0, h, 0}, {}, {},
                           Arr({Obj({{"type", "TweenRotate"},
                                     {"SpinDurration", GetJ(desc, "turn", 0.8)},
                                     {"Axis", Arr({0, 1, 0})}})}),
                           Arr({BoxMesh("Blade1", {0, 0, 0}, {1.5, 0.03, 0.2}, or_color("#ECF0F1")),
                                BoxMesh("Blade2", {0, 0, 0}, {0.2, 0.03, 1.5}, or_color("#ECF0F1")),
                                CylinderMesh("Hub", {0, 0, 0}, 0.12, 0.12, "#7F8C8D")}));
        return Node("Fan" + n, At3(at), {}, {},
                    Arr({Obj({{"type", "CapsuleCollider"},
                              {"Radius", 0.15},
                              {"Height", J(h)},
                              {"Center", Arr({0, J(h / two), 0})}})}),
                    Arr({CylinderMesh("Stand", {0, h / two, 0}, 0.05, h, "#566573"),
                         CylinderMesh("Foot", {0, 0.03, 0}, 0.3, 0.06, "#566573"), blades}));
    }
    if (kind == "lines") {
        // Painted bay lines: flat strips just above the floor, not part of its paint.
        auto [ax, az] = desc["from"].XZ();
        auto [bx, bz] = desc["to"].XZ();
        const int count = desc.Has("count") ? desc["count"].I() : 4;
        const Num length = GetN(desc, "length", 4.0);
        Json kids = Arr();
        for (int k = 0; k < count; ++k) {
            const Num f = Num(k) / Num(std::max(1, count - 1));
            kids.push_back(BoxMesh("Line" + std::to_string(k),
                                   {ax + (bx - ax) * f, 0.006, az + (bz - az) * f}, {0.12, 0.01, length},
                                   or_color("#F4F4F4"), V3{0, yaw, 0}, k_Flat));
        }
        return Node("Lines" + n, {}, {}, {}, Arr(), kids);
    }
    if (kind == "neon") {
        // A lamp that pulses (a Scaler between its size and a little more).
        const Num h = GetN(desc, "height", 1.0);
        const Num size = GetN(desc, "size", 0.5);
        return Node("Neon" + n, At3(at, h), V3{0, yaw, 0}, {},
                    Arr({Obj({{"type", "Scaler"},
                              {"FinalScale", Arr({1.25, 1.25, 1.25})},
                              {"Duration", 0.5},
                              {"LoopType", "Yoyo"},
                              {"Ease", "InOutSine"},
                              {"PlayWhenEnabled", true}})}),
                    Arr({SphereMesh("Lamp", {0, 0, 0}, size, or_color("#FF4FD8"), k_Flat)}));
    }
    throw Error(desc.Where, "unknown kind '" + kind + "'");
}

// A bomb on a timer: its model pulses until the blast throws the bodies and props it names away from
// it. The blast's centre sits under the floor, so what it throws goes up and out.
Json Bomb(const D& desc, int i, Ids& ids, const std::vector<PartIds>& bodies,
          const std::vector<std::string>& props) {
    const std::string n = std::to_string(i);
    const std::string model = ids.Make("bomb" + n + "_model"), fx = ids.Make("bomb" + n + "_fx");
    Json throws = Arr();
    for (auto& t : GetList(desc, "throws")) {
        const std::string text = t.S();
        const auto space = text.find(' ');
        const std::string what = text.substr(0, space);
        const std::string num = space == std::string::npos ? "" : text.substr(space + 1);
        char* end = nullptr;
        const long k = num.empty() ? -1 : std::strtol(num.c_str(), &end, 10) - 1;
        const bool number = !num.empty() && !*end;
        if (number && what == "body" && k >= 0 && k < static_cast<long>(bodies.size())) {
            for (const char* part : {"Pelvis", "Spine", "Chest"})
                throws.push_back("#" + bodies[static_cast<std::size_t>(k)].at(part));
        } else if (number && what == "prop" && k >= 0 && k < static_cast<long>(props.size()) &&
                   !props[static_cast<std::size_t>(k)].empty()) {
            throws.push_back("#" + props[static_cast<std::size_t>(k)]);
        } else {
            throw Error(t.Where, "'" + text + "' is not a body or a dynamic prop of the level");
        }
    }
    Json comp = Obj({{"type", "Bomb"},
                     {"ExplodeDelay", GetJ(desc, "delay", 3)},
                     {"ExplosionForce", GetJ(desc, "force", 40)},
                     {"ExplosionFx", "#" + fx},
                     {"TheBomb", "#" + model},
                     {"RigidBodies", throws}});
    Json look = Node("Model", V3{0, 0.62, 0}, {}, {},
                     Arr({Obj({{"type", "Scaler"},
                               {"FinalScale", Arr({1.2, 1.2, 1.2})},
                               {"Duration", 0.25},
                               {"LoopType", "Yoyo"},
                               {"Ease", "InOutSine"},
                               {"PlayWhenEnabled", true}})}),
                     Arr({SphereMesh("Shell", {0, 0, 0}, 0.75, "#1C1C1C"),
                          CylinderMesh("Band", {0, 0, 0}, 0.385, 0.12, "#E74C3C"),
                          CylinderMesh("Fuse", {0, 0.44, 0}, 0.04, 0.2, "#C8A165"),
                          SphereMesh("Spark", {0, 0.57, 0}, 0.18, "#FFD21F", k_Flat)}),
                     {}, {}, model);
    Json blast = Node("Blast", V3{0, 0.6, 0}, {}, {},
                      Arr({Particles(Obj({{"id", fx},
                                          {"Duration", 0.6},
                                          {"BurstCount", 70},
                                          {"StartLifetime", 0.8},
                                          {"StartSpeed", 6},
                                          {"StartSize", 0.55},
                                          {"EndSizeFactor", 2.2},
                                          {"StartColor", Arr({1, 0.75, 0.2, 1})},
                                          {"EndColor", Arr({0.3, 0.3, 0.3, 0})},
                                          {"GravityModifier", -0.2},
                                          {"Shape", "Sphere"}}))}));
    return Node("Bomb" + n, At3(desc["at"].XZ(), -0.25), {}, {}, Arr({comp}), Arr({look, blast}));
}

// An object that bursts into pieces when the cleaner walks up to it: its intact model has no
// collider; the pieces are rigid bodies once it has burst.
Json Exploding(const D& desc, int i, Ids& ids) {
    const Json kind_j = GetJ(desc, "kind", "crates");
    const std::string kind = kind_j.is_string() ? kind_j.get<std::string>() : kind_j.dump();
    const std::string n = std::to_string(i);
    const std::string intact = ids.Make("exploding" + n + "_model"),
                      broken = ids.Make("exploding" + n + "_pieces");
    struct Piece {
        std::string Name;
        V3 Pos, Size;
        Json Color;
    };
    std::vector<Piece> pieces;
    Json whole = Arr();
    if (kind == "crates") {
        // Crates stacked, each breaking into two halves.
        const double stack[3][3] = {{-0.35, 0.35, 0}, {0.35, 0.35, 0}, {0, 1.05, 0}};
        for (int k = 0; k < 3; ++k) {
            const double x = stack[k][0], y = stack[k][1], z = stack[k][2];
            const std::string ks = std::to_string(k);
            whole.push_back(BoxMesh("Crate" + ks, {x, y, z}, {0.68, 0.68, 0.68}, "#C68E4E"));
            whole.push_back(BoxMesh("Band" + ks, {x, y, z}, {0.7, 0.1, 0.7}, "#8A5E2E"));
            for (int h : {-1, 1})
                pieces.push_back(
                    {"Half" + ks + std::to_string(h), {x + h * 0.17, y, z}, {0.33, 0.66, 0.66}, "#C68E4E"});
        }
    } else if (kind == "machine") {
        // A vending machine that bursts into panels and cans.
        whole.push_back(BoxMesh("Cabinet", {0, 0.9, 0}, {1.0, 1.8, 0.8}, GetJ(desc, "color", "#2471A3")));
        whole.push_back(
            BoxMesh("Window", {-0.12, 1.05, 0.41}, {0.6, 1.1, 0.02}, "#AED6F1", std::nullopt, k_Unlit));
        whole.push_back(BoxMesh("Slot", {0.35, 0.35, 0.41}, {0.2, 0.12, 0.02}, "#1B2631"));
        pieces.push_back({"Side", {-0.45, 0.9, 0}, {0.1, 1.8, 0.8}, "#2471A3"});
        pieces.push_back({"Side", {0.45, 0.9, 0}, {0.1, 1.8, 0.8}, "#2471A3"});
        pieces.push_back({"Front", {0, 1.3, 0.35}, {0.8, 0.9, 0.1}, "#AED6F1"});
        pieces.push_back({"Front", {0, 0.45, 0.35}, {0.8, 0.9, 0.1}, "#2471A3"});
        pieces.push_back({"Top", {0, 1.75, 0}, {0.8, 0.1, 0.8}, "#1F618D"});
        const char* cans[3] = {"#E74C3C", "#F1C40F", "#27AE60"};
        for (int k = 0; k < 6; ++k)
            pieces.push_back({"Can" + std::to_string(k),
                              {-0.25 + 0.25 * (k % 3), 0.5 + 0.4 * (k / 3), 0},
                              {0.14, 0.24, 0.14},
                              cans[k % 3]});
    } else {
        throw Error(desc.Where, "unknown kind '" + kind + "'");
    }
    Json piece_nodes = Arr();
    for (auto& p : pieces)
        piece_nodes.push_back(
            Node(p.Name, p.Pos, {}, p.Size,
                 Arr({Mesh("Box", p.Color), Obj({{"type", "BoxCollider"}}),
                      Obj({{"type", "Rigidbody"}, {"Mass", 2}, {"Drag", 0.4}, {"AngularDrag", 0.8}})})));
    Json comp = Obj({{"type", "ExplodingObjectBase"},
                     {"Model", "#" + intact},
                     {"ExplodedModel", "#" + broken},
                     {"ExplosionForceRange", Arr({6, 10})},
                     {"ExplosionUpModifierRange", Arr({0.4, 0.9})},
                     {"HorizontalForce", 1},
                     {"Torque", 1},
                     {"ExplosionRadius", 3}});
    Json trigger = Obj({{"type", "ProximityExploder"},
                        {"Tag", "Player"},
                        {"Radius", GetJ(desc, "radius", 1.6)},
                        {"CentreOffset", Arr({0, 0.2, 0})}});
    return Node("Exploding" + n, At3(desc["at"].XZ()), V3{0, GetN(desc, "yaw", 0), 0}, {},
                Arr({comp, trigger}),
                Arr({Node("Model", {}, {}, {}, Arr(), whole, {}, {}, intact),
                     Node("Exploded Model", {}, {}, {}, Arr(), piece_nodes, {}, false, broken)}));
}

// ----- blood ---------------------------------------------------------------------------------------

// The paintable floor's texels, painted as the engine's paint surface paints them.
class Floor {
public:
    Floor(int nx, int ny, const Json& base, const Json& blood, double tolerance)
        : m_Nx(nx), m_Ny(ny), m_Base(HexRgba(base, "room.floor")),
          m_Texels(static_cast<std::size_t>(nx) * ny), m_Painted(static_cast<std::size_t>(nx) * ny, 0) {
        auto c = HexRgba(blood);
        const long t = RoundInt(tolerance * 255);
        for (int k = 0; k < 4; ++k) {
            m_Lo[k] = static_cast<int>(std::max(0L, c[k] - t));
            m_Hi[k] = static_cast<int>(std::min(255L, c[k] + t));
        }
        if (Counted(m_Base)) throw Error("room.floor", "the floor colour " + Text(base) + " counts as blood");
    }
    bool Counted(const std::array<int, 4>& px) const {
        for (int k = 0; k < 4; ++k)
            if (px[k] < m_Lo[k] || px[k] > m_Hi[k]) return false;
        return true;
    }
    long Solid() const {
        long n = 0;
        for (std::size_t i : m_Touched)
            if (Counted(m_Texels[i])) ++n;
        return n;
    }
    // Back to the bare floor, for the next try.
    void Clear() {
        for (std::size_t i : m_Touched) m_Painted[i] = 0;
        m_Touched.clear();
    }
    static int Blend(int o, int t, int a) {
        const int diff = t - o;
        int step = (std::abs(diff) * a + 128) >> 8;
        if (step == 0 && a > 0) step = 1;
        step = std::min(step, std::abs(diff));
        return diff >= 0 ? o + step : o - step;
    }
    // A full-opacity disc in texel coordinates: centre (cx, cy), radii rx and ry.
    void Disc(double cx, double cy, double rx, double ry, const std::array<int, 4>& target, double hardness) {
        const double inner2 = hardness * hardness;
        const double inv_fade2 = inner2 < 1 ? 1.0 / (1.0 - inner2) : 1e30;
        const long y0 =
            std::max(0L, std::min(static_cast<long>(m_Ny), static_cast<long>(std::floor(cy - ry))));
        const long y1 =
            std::max(-1L, std::min(static_cast<long>(m_Ny - 1), static_cast<long>(std::ceil(cy + ry))));
        for (long y = y0; y <= y1; ++y) {
            const double dy = (static_cast<double>(y) + 0.5 - cy) / ry;
            const double span2 = 1 - dy * dy;
            if (span2 < 0) continue;
            const double half = rx * std::sqrt(span2);
            const long xs = std::max(
                0L, std::min(static_cast<long>(m_Nx), static_cast<long>(std::ceil(cx - half - 0.5))));
            const long xe = std::max(
                -1L, std::min(static_cast<long>(m_Nx - 1), static_cast<long>(std::floor(cx + half - 0.5))));
            for (long x = xs; x <= xe; ++x) {
                const double dx = (static_cast<double>(x) - (cx - 0.5)) / rx;
                const double d2 = dx * dx + dy * dy;
                const double t = std::min((1 - d2) * inv_fade2, 1.0);
                const int a = t >= 1 ? 256 : static_cast<int>((d2 > 1 ? 0 : t * t * (3 - 2 * t)) * 256 + 0.5);
                const std::size_t idx = static_cast<std::size_t>(y * m_Nx + x);
                if (!m_Painted[idx]) {
                    m_Painted[idx] = 1;
                    m_Texels[idx] = m_Base;
                    m_Touched.push_back(idx);
                }
                for (int k = 0; k < 4; ++k) m_Texels[idx][k] = Blend(m_Texels[idx][k], target[k], a);
            }
        }
    }

private:
    int m_Nx, m_Ny;
    std::array<int, 4> m_Base;
    std::array<int, 4> m_Lo{}, m_Hi{};
    std::vector<std::array<int, 4>> m_Texels;
    std::vector<char> m_Painted;
    std::vector<std::size_t> m_Touched; // painted texels, in the order first painted
};

struct Splat {
    double X, Z, R;
    Num Hard;
    Json Color;
};

// The description's splats and trails as discs in world units, radii times scale.
std::vector<Splat> BloodSplats(const D& blood, double scale) {
    std::vector<Splat> out;
    for (auto& s : GetList(blood, "splats")) {
        auto at = s["at"].XZ();
        out.push_back({at.first, at.second, s["radius"].N() * scale, GetN(s, "hardness", 0.65),
                       GetJ(s, "color", k_Blood)});
    }
    for (auto& tr : GetList(blood, "trails")) {
        const std::vector<D> pts = tr["points"].Items();
        const double r = GetN(tr, "radius", 0.22) * scale;
        const Json color = GetJ(tr, "color", "#7A0808");
        for (std::size_t p = 0; p + 1 < pts.size(); ++p) {
            auto [ax, az] = pts[p].XZ();
            auto [bx, bz] = pts[p + 1].XZ();
            const double length = Hypot(bx - ax, bz - az);
            const long steps = std::max(1L, static_cast<long>(length / (r * 0.6)));
            for (long k = 0; k <= steps; ++k) {
                const double f = static_cast<double>(k) / static_cast<double>(steps);
                // Drag marks thin out towards their end.
                out.push_back({ax + (bx - ax) * f, az + (bz - az) * f, r * (1 - 0.35 * f), 0.7, color});
            }
        }
    }
    return out;
}

long Paint(Floor& io_Floor, const D& room, const std::vector<Splat>& splats) {
    auto [w, d] = RoomDims(room);
    auto [nx, ny] = FloorTexels(room);
    io_Floor.Clear();
    for (auto& s : splats)
        io_Floor.Disc((s.X / w + 0.5) * nx, (s.Z / d + 0.5) * ny, s.R / w * nx, s.R / d * ny,
                      HexRgba(s.Color, "blood"), s.Hard);
    return io_Floor.Solid();
}

// The radius scale at which the blood covers ratio of the floor's texels, and its count.
std::pair<std::pair<double, long>, double> FitBlood(const D& room, const D& blood, double ratio) {
    auto [nx, ny] = FloorTexels(room);
    Floor floor(nx, ny, GetJ(room, "floor", k_FloorColor), k_Blood, k_BloodTolerance);
    const double want = ratio * nx * ny;
    double lo = 0.2, hi = 4.0;
    std::pair<double, long> best{1.0, Paint(floor, room, BloodSplats(blood, 1.0))};
    for (int i = 0; i < 22; ++i) {
        const double mid = (lo + hi) / 2;
        const long got = Paint(floor, room, BloodSplats(blood, mid));
        if (std::abs(static_cast<double>(got) - want) < std::abs(static_cast<double>(best.second) - want))
            best = {mid, got};
        if (static_cast<double>(got) < want)
            lo = mid;
        else
            hi = mid;
    }
    return {best, want};
}

// The paintable floor (its plane stretched to the room; the surface's local units are 10 x 10), its
// collider and the yard around it.
std::vector<Json> FloorNode(const D& room, const std::vector<Splat>& splats) {
    auto [w, d] = RoomDims(room);
    auto [nx, ny] = FloorTexels(room);
    const double kx = 10.0 / w, kz = 10.0 / d; // world metres to the surface's local units
    Json out = Arr();
    for (auto& s : splats) {
        Json splat = Obj({{"Center", Arr({Round(s.X * kx, 4), Round(s.Z * kz, 4)})},
                          {"Radius", Round(s.R * kx, 4)},
                          {"Color", s.Color},
                          {"Hardness", J(s.Hard)}});
        if (std::abs(kx - kz) > 1e-9) splat["RadiusZ"] = Round(s.R * kz, 4);
        out.push_back(splat);
    }
    return {
        Node("Floor", V3{0, 0, 0}, {}, V3{w / 10.0, 1, d / 10.0},
             Arr({Mesh("Plane", "#FFFFFF"),
                  Obj({{"type", "PaintSurface"},
                       {"Width", nx},
                       {"Height", ny},
                       {"Size", Arr({10, 10})},
                       {"BaseColor", GetJ(room, "floor", k_FloorColor)},
                       {"Splats", out}}),
                  Obj({{"type", "ColorCounter"}, {"Color", k_Blood}, {"Tolerance", k_BloodTolerance}})})),
        Node("FloorCollider", V3{0, -0.5, 0}, {}, {}, Arr({BoxCollider({w + 4, 1, d + 4})})),
        // The yard around the room, so the camera never looks past the world's edge.
        Node("Ground", V3{0, -0.02, 0}, {}, V3{8, 1, 8},
             Arr({Mesh("Plane", GetJ(room, "ground", k_GroundColor))})),
    };
}

std::string Format(const char* i_Format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* i_Format, ...) {
    char buf[512];
    va_list args;
    va_start(args, i_Format);
    std::vsnprintf(buf, sizeof buf, i_Format, args);
    va_end(args);
    return buf;
}

// Where the level's pieces land on the start screen, and what falls outside its clear part.
void StartView(const D& desc, const Cam& cam, LevelBuilder::Result& r) {
    auto rig = desc["player"]["at"].XZ();
    struct Piece {
        std::string Name;
        double X, Z, Y;
    };
    std::vector<Piece> pieces{{"cleaner", rig.first, rig.second, 1.0}};
    auto bodies = desc["bodies"].Items();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        auto at = bodies[i]["at"].XZ();
        pieces.push_back({"body " + std::to_string(i + 1), at.first, at.second, 0.2});
    }
    for (auto& dp : desc["disposal"].Items())
        if (*dp["kind"].V == "dumpster") {
            auto at = dp["at"].XZ();
            pieces.push_back({dp["name"].S(), at.first, at.second, 0.5});
        }
    auto hat = desc["hydrant"]["at"].XZ();
    pieces.push_back({"hydrant", hat.first, hat.second, 0.5});
    auto [w, d] = RoomDims(desc["room"]);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) pieces.push_back({"room corner", sx * w / 2, sz * d / 2, 0});
    const Lens lens(cam);
    for (auto& p : pieces) {
        auto s = Project(cam, lens, {rig.first, rig.second}, p.X, p.Y, p.Z);
        const bool inside = s && k_ViewSide <= s->first && s->first <= 1 - k_ViewSide &&
                            k_ViewBottom <= s->second && s->second <= k_ViewTop;
        const std::string where = s ? Format("(%.2f, %.2f)", s->first, s->second) : "behind the camera";
        r.ViewLines.push_back(Format("  %-12s at (%5.1f, %5.1f) -> %s%s", p.Name.c_str(), p.X, p.Z,
                                     where.c_str(), inside ? "" : "  OUT OF VIEW"));
        if (!inside && p.Name != "room corner") r.OutOfView.push_back(p.Name);
    }
}

// What a description may hold, section by section: a misspelt key is an error, not a silent default.
const std::map<std::string, std::set<std::string>>& Keys() {
    static const std::map<std::string, std::set<std::string>> s_Keys = {
        {"",
         {"name", "title", "room", "camera", "walls", "player", "props", "dressing", "bodies", "disposal",
          "hydrant", "exit", "bombs", "exploding", "blood"}},
        {"room", {"size", "openings", "floor", "wall", "ground"}},
        {"room.openings", {"wall", "at", "width"}},
        {"camera", {"height", "back", "pitch", "fov"}},
        {"walls", {"from", "to", "openings", "height", "color"}},
        {"walls.openings", {"at", "width"}},
        {"player", {"at", "yaw"}},
        {"props", {"kind", "at", "yaw", "size", "color", "dynamic", "mass"}},
        {"dressing",
         {"kind", "at", "yaw", "color", "height", "size", "face", "spin", "length", "width", "speed", "rim",
          "flow", "turn", "from", "to", "count"}},
        {"bodies", {"at", "yaw", "shirt", "pants", "skin"}},
        {"disposal", {"kind", "name", "at", "yaw", "capacity", "color"}},
        {"hydrant", {"at", "yaw"}},
        {"exit", {"kind", "at", "yaw", "car_at", "car_yaw"}},
        {"bombs", {"at", "delay", "force", "throws"}},
        {"exploding", {"kind", "at", "yaw", "radius", "color"}},
        {"blood", {"splats", "trails"}},
        {"blood.splats", {"at", "radius", "hardness", "color"}},
        {"blood.trails", {"points", "radius", "color"}},
    };
    return s_Keys;
}
const char* const k_Required[] = {"name", "room", "player", "bodies", "disposal", "hydrant", "exit", "blood"};

void Walk(const Json& value, const std::string& section, const std::string& where,
          std::vector<std::pair<std::string, std::string>>& faults) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            Walk(value[i], section, where + "[" + std::to_string(i) + "]", faults);
        return;
    }
    auto keys = Keys().find(section);
    if (!value.is_object() || keys == Keys().end()) return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& k = it.key();
        if (!keys->second.count(k)) {
            faults.push_back(
                {where.empty() ? k : where + "." + k,
                 (where.empty() ? std::string("the description") : where) + ": unknown key '" + k + "'"});
        } else {
            const std::string sub = section.empty() ? k : section + "." + k;
            if (Keys().count(sub)) Walk(it.value(), sub, where.empty() ? k : where + "." + k, faults);
        }
    }
}

// What must lie on the room's floor: the cleaner, the bodies, the hydrant and the blood. (Disposal
// points and the exit may stand outside, by an opening.)
void CheckOnTheFloor(const D& desc) {
    auto [w, d] = RoomDims(desc["room"]);
    if (!(w > 0 && d > 0)) throw Error(desc["room"]["size"].Where, "a room is wider and deeper than 0 m");
    auto check = [w = w, d = d](const D& i_At, const char* i_What) {
        auto [x, z] = i_At.XZ();
        if (std::abs(x.V) > w / 2 || std::abs(z.V) > d / 2)
            throw Error(i_At.Where,
                        Format("%s at (%s, %s) is off the floor, which runs %g m either way across and "
                               "%g m either way deep",
                               i_What, Text(x).c_str(), Text(z).c_str(), w / 2, d / 2));
    };
    check(desc["player"]["at"], "the cleaner");
    for (auto& b : desc["bodies"].Items()) check(b["at"], "the body");
    check(desc["hydrant"]["at"], "the hydrant");
    const D blood = desc["blood"];
    for (auto& sp : GetList(blood, "splats")) {
        check(sp["at"], "blood");
        if (!(sp["radius"].N().V > 0)) throw Error(sp["radius"].Where, "a splat's radius is above 0");
    }
    for (auto& tr : GetList(blood, "trails")) {
        for (auto& p : tr["points"].Items()) check(p, "blood");
        if (tr.Has("radius") && !(tr["radius"].N().V > 0))
            throw Error(tr["radius"].Where, "a trail's radius is above 0");
    }
}

// ----- can the cleaner get to every body? -----------------------------------------------------------

// What stops the cleaner, seen from above: a turned rectangle or a circle, with the heights it spans.
struct Footprint {
    double X, Z, CosYaw, SinYaw, HalfW, HalfD, Radius; // Radius > 0: a circle
    double Bottom, Top;
};

constexpr double k_CleanerRadius = 0.35;
constexpr double k_CleanerHeight = 1.8;
constexpr double k_BodyReach = 1.0 + k_CleanerRadius - 0.15; // the body's trigger, a little in hand

double Num3(const Json& i_V, int i) {
    return i_V.is_array() && i_V.size() > static_cast<std::size_t>(i) ? i_V[i].get<double>() : 0;
}

// The fixed colliders of a built template (a dynamic rigid body or a pushable car can be pushed, a
// body's parts are not met by the cleaner, triggers and inactive objects stop nothing), walking the tree with each node's
// position, turn about the vertical and scale.
void Footprints(const Json& i_Node, double px, double py, double pz, double yaw,
                std::vector<Footprint>& o_Out) {
    if (i_Node.contains("active") && !i_Node["active"].get<bool>()) return;
    double lx = 0, ly = 0, lz = 0, ry = 0, sx = 1, sy = 1, sz = 1;
    if (auto t = i_Node.find("transform"); t != i_Node.end()) {
        if (auto v = t->find("position"); v != t->end()) lx = Num3(*v, 0), ly = Num3(*v, 1), lz = Num3(*v, 2);
        if (auto v = t->find("rotation"); v != t->end()) ry = Num3(*v, 1);
        if (auto v = t->find("scale"); v != t->end()) sx = Num3(*v, 0), sy = Num3(*v, 1), sz = Num3(*v, 2);
    }
    const double c = std::cos(Radians(yaw)), sn = std::sin(Radians(yaw));
    const double x = px + lx * c + lz * sn, z = pz - lx * sn + lz * c, y = py + ly;
    const double turn = yaw + ry;
    bool dynamic = false;
    if (auto comps = i_Node.find("components"); comps != i_Node.end()) {
        for (auto& comp : *comps)
            // A pushable car is held still only until it takes its body; then the cleaner pushes it.
            if ((comp.value("type", "") == "Rigidbody" && !comp.value("IsKinematic", false)) ||
                comp.value("type", "") == "PushableCar")
                dynamic = true;
        for (auto& comp : *comps) {
            const std::string type = comp.value("type", "");
            if (dynamic || comp.value("IsTrigger", false) || comp.value("Layer", 0) == k_LayerBody) continue;
            const double tc = std::cos(Radians(turn)), ts = std::sin(Radians(turn));
            const Json center = comp.value("Center", Json::array({0, 0, 0}));
            const double cx = Num3(center, 0) * sx, cy = Num3(center, 1) * sy, cz = Num3(center, 2) * sz;
            const double wx = x + cx * tc + cz * ts, wz = z - cx * ts + cz * tc, wy = y + cy;
            if (type == "BoxCollider") {
                const Json size = comp.value("Size", Json::array({1, 1, 1}));
                const double hw = Num3(size, 0) * sx / 2, hh = Num3(size, 1) * sy / 2,
                             hd = Num3(size, 2) * sz / 2;
                o_Out.push_back({wx, wz, tc, ts, hw, hd, 0, wy - hh, wy + hh});
            } else if (type == "CapsuleCollider" || type == "SphereCollider") {
                const double r = comp.value("Radius", 0.5) * std::max(sx, sz);
                const double h = type == "CapsuleCollider" ? comp.value("Height", 2.0) * sy : 2 * r;
                if (comp.value("Direction", 1) != 1) continue; // lying capsules: only bodies have them
                o_Out.push_back({wx, wz, 1, 0, 0, 0, r, wy - h / 2, wy + h / 2});
            }
        }
    }
    if (auto kids = i_Node.find("children"); kids != i_Node.end())
        for (auto& k : *kids) Footprints(k, x, y, z, turn, o_Out);
}

// Refuses a level where the cleaner, from his start, cannot get within reach of a body: a grid of
// 0.1 m cells over the room and around it, blocked within his radius of anything fixed, filled from
// where he stands.
void CheckReach(const D& desc, const Json& i_Root) {
    std::vector<Footprint> feet;
    Footprints(i_Root, 0, 0, 0, 0, feet);
    auto [w, d] = RoomDims(desc["room"]);
    constexpr double k_Cell = 0.1;
    const double x0 = -w / 2 - 1, z0 = -d / 2 - 1;
    const int nx = static_cast<int>((w + 2) / k_Cell) + 1, nz = static_cast<int>((d + 2) / k_Cell) + 1;
    std::vector<char> blocked(static_cast<std::size_t>(nx) * nz, 0);
    for (const Footprint& f : feet) {
        if (f.Top <= 0.05 || f.Bottom >= k_CleanerHeight) continue; // the floor, or overhead
        const double reach = (f.Radius > 0 ? f.Radius : std::hypot(f.HalfW, f.HalfD)) + k_CleanerRadius;
        const int i0 = std::max(0, static_cast<int>((f.X - reach - x0) / k_Cell));
        const int i1 = std::min(nx - 1, static_cast<int>((f.X + reach - x0) / k_Cell) + 1);
        const int j0 = std::max(0, static_cast<int>((f.Z - reach - z0) / k_Cell));
        const int j1 = std::min(nz - 1, static_cast<int>((f.Z + reach - z0) / k_Cell) + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double dx = x0 + i * k_Cell - f.X, dz = z0 + j * k_Cell - f.Z;
                double dist;
                if (f.Radius > 0) {
                    dist = std::hypot(dx, dz) - f.Radius;
                } else {
                    // Into the rectangle's own axes (its x turned by the yaw).
                    const double u = dx * f.CosYaw - dz * f.SinYaw, v = dx * f.SinYaw + dz * f.CosYaw;
                    dist = std::hypot(std::max(0.0, std::abs(u) - f.HalfW),
                                      std::max(0.0, std::abs(v) - f.HalfD));
                }
                if (dist < k_CleanerRadius) blocked[static_cast<std::size_t>(j) * nx + i] = 1;
            }
    }
    auto cell = [&](double x, double z) {
        const int i = std::clamp(static_cast<int>(std::lround((x - x0) / k_Cell)), 0, nx - 1);
        const int j = std::clamp(static_cast<int>(std::lround((z - z0) / k_Cell)), 0, nz - 1);
        return static_cast<std::size_t>(j) * nx + i;
    };
    auto [sx, sz] = desc["player"]["at"].XZ();
    std::vector<char> reached(blocked.size(), 0);
    std::vector<std::size_t> todo{cell(sx, sz)};
    reached[todo.back()] = 1; // where he stands counts, blocked or not
    while (!todo.empty()) {
        const std::size_t at = todo.back();
        todo.pop_back();
        const int i = static_cast<int>(at % nx), j = static_cast<int>(at / nx);
        for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int a = i + di, b = j + dj;
            if (a < 0 || b < 0 || a >= nx || b >= nz) continue;
            const std::size_t next = static_cast<std::size_t>(b) * nx + a;
            if (reached[next] || blocked[next]) continue;
            reached[next] = 1;
            todo.push_back(next);
        }
    }
    const auto bodies = desc["bodies"].Items();
    for (const D& b : bodies) {
        auto [bx, bz] = b["at"].XZ();
        bool ok = false;
        const int r = static_cast<int>(k_BodyReach / k_Cell);
        const std::size_t centre = cell(bx, bz);
        const int ci = static_cast<int>(centre % nx), cj = static_cast<int>(centre / nx);
        for (int j = std::max(0, cj - r); j <= std::min(nz - 1, cj + r) && !ok; ++j)
            for (int i = std::max(0, ci - r); i <= std::min(nx - 1, ci + r) && !ok; ++i)
                ok = reached[static_cast<std::size_t>(j) * nx + i] &&
                     std::hypot((i - ci) * k_Cell, (j - cj) * k_Cell) <= k_BodyReach;
        if (!ok)
            throw Error(b["at"].Where, "no path to the body at (" + Text(bx) + ", " + Text(bz) +
                                           "): walls and fixed props shut it off from the cleaner's start");
    }
}

} // namespace

namespace {
// The faults of CheckKeys, each with the member it is about (empty for a missing section).
std::vector<std::pair<std::string, std::string>> KeyFaults(const Json& i_Description) {
    std::vector<std::pair<std::string, std::string>> faults;
    for (const char* k : k_Required)
        if (!i_Description.contains(k)) faults.push_back({"", std::string("'") + k + "' is missing"});
    Walk(i_Description, "", "", faults);
    return faults;
}
} // namespace

std::vector<std::string> LevelBuilder::CheckKeys(const Json& i_Description) {
    std::vector<std::string> out;
    for (auto& f : KeyFaults(i_Description)) out.push_back(f.second);
    return out;
}

LevelBuilder::Result LevelBuilder::Build(const Json& i_Description, double i_Ratio) {
    if (!i_Description.is_object()) throw Error("is not a JSON object");
    const auto faults = KeyFaults(i_Description);
    if (!faults.empty()) {
        // The line given is the first fault's.
        std::string text;
        for (auto& f : faults) text += (text.empty() ? "" : "; ") + f.second;
        const auto located =
            std::find_if(faults.begin(), faults.end(), [](auto& f) { return !f.first.empty(); });
        throw Error::About(located == faults.end() ? std::string() : located->first, text);
    }
    const D desc{&i_Description, ""};
    CheckOnTheFloor(desc);
    Result r;
    r.Name = desc["name"].S();
    // The name is the template's file name: a plain name, never a path out of the templates folder.
    if (r.Name.empty() ||
        r.Name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_- ") !=
            std::string::npos)
        throw Error("name", "'" + r.Name + "' is not a plain name (letters, digits, '_', '-' and spaces)");
    Ids ids;
    const D room = desc["room"];
    std::vector<Disposal> disposals;
    for (auto& dd : desc["disposal"].Items()) disposals.push_back({dd, ids.Make(dd["name"].S())});
    auto [exit_nodes, exit_id] = ExitPoint(desc["exit"], ids);
    auto [player_node, player_id] = Player(desc["player"], ids, disposals, exit_id);
    const Cam cam = CameraOf(desc);
    Json objects = Arr({CameraRig(player_id, desc["player"]["at"].XZ(), cam), player_node});
    auto [fit, want] = FitBlood(room, desc["blood"], i_Ratio);
    for (auto& f : FloorNode(room, BloodSplats(desc["blood"], fit.first))) objects.push_back(f);
    for (auto& w : Walls(room)) objects.push_back(w);
    for (auto& w : InnerWalls(GetList(desc, "walls"), room)) objects.push_back(w);
    std::vector<std::string> prop_rbs;
    int i = 0;
    for (auto& p : GetList(desc, "props")) {
        auto [node, rb] = Prop(p, ++i, ids);
        objects.push_back(node);
        prop_rbs.push_back(rb);
    }
    i = 0;
    for (auto& dr : GetList(desc, "dressing")) objects.push_back(Dressing(dr, ++i));
    std::vector<PartIds> bodies;
    i = 0;
    for (auto& b : desc["bodies"].Items()) {
        auto [node, parts] = DeadBody(++i, b, ids);
        objects.push_back(node);
        bodies.push_back(parts);
    }
    for (auto& dp : disposals) {
        const Json& kind = *dp.Desc["kind"].V;
        if (kind == "dumpster") {
            objects.push_back(Dumpster(dp, ids));
        } else if (kind == "truck") {
            for (auto& n : Truck(dp, ids)) objects.push_back(n);
        } else if (kind == "car") {
            for (auto& n : PushableCar(dp, ids)) objects.push_back(n);
        } else {
            throw Error(dp.Desc.Where + ".kind", "unknown disposal kind '" + Text(kind) + "'");
        }
    }
    objects.push_back(Hydrant(desc["hydrant"], ids));
    for (auto& n : exit_nodes) objects.push_back(n);
    i = 0;
    for (auto& b : GetList(desc, "bombs")) {
        ++i;
        objects.push_back(Bomb(b, i, ids, bodies, prop_rbs));
    }
    i = 0;
    for (auto& e : GetList(desc, "exploding")) objects.push_back(Exploding(e, ++i, ids));
    Json layers = Obj({{"type", "PhysicsSettings"},
                       {"IgnoreLayers", Arr({Obj({{"A", k_LayerCleaner}, {"B", k_LayerBody}})})}});
    r.Template = Obj({{"type", "Template"}, {"root", Node(r.Name, {}, {}, {}, Arr({layers}), objects)}});
    CheckReach(desc, r.Template["root"]);
    r.BloodTexels = fit.second;
    r.WantedTexels = want;
    std::tie(r.TexelsX, r.TexelsZ) = FloorTexels(room);
    StartView(desc, cam, r);
    return r;
}

LevelBuilder::Result LevelBuilder::BuildFile(const std::filesystem::path& i_File, double i_Ratio,
                                             const std::string& i_DisplayName) {
    const std::string name = i_DisplayName.empty() ? i_File.string() : i_DisplayName;
    std::string text, error;
    if (!th::RegularFile::Read(i_File, k_MaxFileBytes, text, error)) throw Error(name + ": " + error);
    return BuildText(text, name, i_Ratio);
}

LevelBuilder::Result LevelBuilder::BuildText(const std::string& i_Text, const std::string& i_Name,
                                             double i_Ratio) {
    Json desc;
    try {
        desc = Json::parse(i_Text);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." : the line goes up front.
        std::string what = e.what();
        const auto at = what.find("at line ");
        int line = 0;
        if (at != std::string::npos) line = std::atoi(what.c_str() + at + 8);
        const auto colon = what.find(": ", at == std::string::npos ? 0 : at);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        throw Error(i_Name + (line > 0 ? ":" + std::to_string(line) : "") + ": not valid JSON: " + what);
    } catch (const Json::exception& e) { throw Error(i_Name + ": not valid JSON: " + e.what()); }
    try {
        return Build(desc, i_Ratio);
    } catch (const Error& e) {
        const int line = e.Member().empty() ? 0 : LineOfMember(i_Text, e.Member());
        throw Error(i_Name + (line > 0 ? ":" + std::to_string(line) : "") + ": " + e.what());
    }
}

namespace {

// Walks JSON text noting the line where each member's value starts; stops quietly at anything it
// does not expect (the text was parsed before, so that is only ever the end).
class LineScanner {
public:
    explicit LineScanner(const std::string& i_Text) : m_T(i_Text) {}
    int Find(const std::string& i_Member) {
        m_Want = i_Member;
        Value("");
        return m_Found;
    }

private:
    void Space() {
        while (m_I < m_T.size() && std::isspace(static_cast<unsigned char>(m_T[m_I]))) {
            if (m_T[m_I] == '\n') ++m_Line;
            ++m_I;
        }
    }
    std::string String() {
        std::string out;
        ++m_I; // the opening quote
        while (m_I < m_T.size() && m_T[m_I] != '"') {
            if (m_T[m_I] == '\\' && m_I + 1 < m_T.size()) ++m_I;
            out += m_T[m_I++];
        }
        ++m_I;
        return out;
    }
    void Value(const std::string& i_Path) {
        Space();
        if (m_Found || m_I >= m_T.size()) return;
        if (i_Path == m_Want) {
            m_Found = m_Line;
            return;
        }
        const char c = m_T[m_I];
        if (c == '{') {
            ++m_I;
            for (;;) {
                Space();
                if (m_I >= m_T.size() || m_T[m_I] == '}' || m_T[m_I] != '"') break;
                const std::string key = String();
                Space();
                if (m_I >= m_T.size() || m_T[m_I] != ':') return;
                ++m_I;
                Value(i_Path.empty() ? key : i_Path + "." + key);
                if (m_Found) return;
                Space();
                if (m_I < m_T.size() && m_T[m_I] == ',') ++m_I;
            }
            ++m_I;
        } else if (c == '[') {
            ++m_I;
            for (int k = 0;; ++k) {
                Space();
                if (m_I >= m_T.size() || m_T[m_I] == ']') break;
                Value(i_Path + "[" + std::to_string(k) + "]");
                if (m_Found) return;
                Space();
                if (m_I < m_T.size() && m_T[m_I] == ',') ++m_I;
            }
            ++m_I;
        } else if (c == '"') {
            String();
        } else {
            while (m_I < m_T.size() && !std::strchr(",]} \t\r\n", m_T[m_I])) ++m_I;
        }
    }

    const std::string& m_T;
    std::size_t m_I = 0;
    int m_Line = 1;
    int m_Found = 0;
    std::string m_Want;
};

} // namespace

int LevelBuilder::LineOfMember(const std::string& i_Text, const std::string& i_Member) {
    return LineScanner(i_Text).Find(i_Member);
}

Json LevelBuilder::Hose() {
    const int n = 16;
    Ids ids;
    const std::string end = ids.Make("end"), line = ids.Make("line"), water = ids.Make("water"),
                      splash = ids.Make("splash");
    std::vector<std::string> points;
    for (int i = 0; i < n; ++i) points.push_back(ids.Make("p" + std::to_string(i)));
    Json end_node = Node("HoseEnd", {}, {}, {},
                         Arr({Obj({{"type", "WaterPainter"},
                                   {"id", water},
                                   {"Direction", Arr({0, 0, 1})},
                                   {"Range", 4.5},
                                   {"BrushRadius", 0.42},
                                   {"Hardness", 0.6},
                                   {"Rate", 40},
                                   {"Opacity", 1},
                                   {"UpdateKind", "PhysicsStep"}})}),
                         Arr({CylinderMesh("Nozzle", {0, 0, 0.1}, 0.05, 0.3, "#2C2C2C", V3{90, 0, 0}),
                              Node("Spray", V3{0, 0, 0.25}, V3{90, 0, 0}, {},
                                   Arr({Particles(Obj({{"Duration", 1},
                                                       {"Looping", true},
                                                       {"PlayOnAwake", true},
                                                       {"RateOverTime", 120},
                                                       {"StartLifetime", 0.4},
                                                       {"StartSpeed", 6.5},
                                                       {"StartSize", 0.2},
                                                       {"EndSizeFactor", 2.5},
                                                       {"StartColor", Arr({0.85, 0.95, 1, 0.95})},
                                                       {"EndColor", Arr({0.6, 0.85, 1, 0.1})},
                                                       {"GravityModifier", 1.0},
                                                       {"ConeAngle", 5}}))}))}),
                         {}, {}, end);
    // Laid out in a loose coil on the floor beside the hydrant.
    Json kids = Arr({end_node});
    for (int i = 0; i < n; ++i) {
        const double a = static_cast<double>(i) / (n - 1) * k_Pi * 1.5;
        kids.push_back(Node("P" + std::to_string(i),
                            V3{0.6 * std::sin(a), i ? Num(-0.5) : Num(0), 0.6 * (1 - std::cos(a))}, {}, {},
                            Arr(), Arr(), {}, {}, points[static_cast<std::size_t>(i)]));
    }
    kids.push_back(Node("Splash", {}, {}, {},
                        Arr({Particles(Obj({{"Duration", 1},
                                            {"Looping", true},
                                            {"PlayOnAwake", true},
                                            {"RateOverTime", 50},
                                            {"StartLifetime", 0.35},
                                            {"StartSpeed", 1.6},
                                            {"StartSize", 0.22},
                                            {"EndSizeFactor", 1.8},
                                            {"StartColor", Arr({0.9, 0.97, 1, 0.9})},
                                            {"EndColor", Arr({0.7, 0.9, 1, 0})},
                                            {"GravityModifier", 0.8},
                                            {"ConeAngle", 70},
                                            {"Radius", 0.25}}))}),
                        Arr({CylinderMesh("Puddle", {0, 0, 0}, 0.45, 0.01, "#BFE6FF", std::nullopt, k_Flat)}),
                        {}, false, splash));
    Json chain = Arr();
    for (auto& p : points) chain.push_back("#" + p);
    chain.push_back("#" + end);
    Json root =
        Node("Hose", V3{0, 0.55, 0.25}, {}, {},
             Arr({Obj({{"type", "VerletRope"},
                       {"Points", chain},
                       {"SegmentLength", 0.45},
                       {"Damping", 0.08},
                       {"Iterations", 10},
                       {"Radius", 0.05}}),
                  Obj({{"type", "LineRenderer"}, {"id", line}, {"Width", 0.1}, {"Color", "#F2C230"}}),
                  Obj({{"type", "SimpleRope"}, {"Rope", "#" + line}, {"Points", chain}}),
                  Obj({{"type", "WaterSplash"}, {"Painter", "#" + water}, {"Splash", "#" + splash}})}),
             kids);
    return Obj({{"type", "Template"}, {"root", root}});
}

std::string LevelBuilder::Dump(const Json& i_Value) {
    std::string out;
    DumpValue(out, i_Value, 0);
    return out + "\n";
}

double LevelBuilder::ReadBloodRatio(const std::filesystem::path& i_GameConfig) {
    std::string text, error;
    if (!th::RegularFile::Read(i_GameConfig, k_MaxFileBytes, text, error))
        throw Error(i_GameConfig.string() + ": " + error);
    try {
        const Json config = Json::parse(text);
        return config.at("GamePlay").at("BloodToFloorRatio").get<double>();
    } catch (const Json::exception& e) {
        throw Error(i_GameConfig.string() + ": no GamePlay.BloodToFloorRatio: " + e.what());
    }
}
