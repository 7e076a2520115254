/*
 * Keeps an animator's typed parameters, its current state name and the time spent in that state.
 * Parameters are looked up by the hash of their name, in a list built from the declared ones on
 * first access, so reads and writes also work before Awake(). ForWrite() creates an unknown
 * parameter while ForRead() does not, and both log and ignore a call of the wrong type. Triggers
 * share the bool slot and stay set until reset or consumed.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace th {

namespace {
const char* TypeName(eAnimatorParameterType i_T) {
    switch (i_T) {
        case eAnimatorParameterType::Float: return "float";
        case eAnimatorParameterType::Int: return "integer";
        case eAnimatorParameterType::Bool: return "bool";
        case eAnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

// 32-bit FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps, and
// the result may be negative as an int: "a" gives -468965076.
int Animator::StringToHash(std::string_view i_Name) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps those above 127 from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : i_Name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::Awake() {
    Component::Awake();
    EnsureBuilt();
    // A state chosen before Awake() wins over the serialized start state.
    if (!m_StateSet) SetState(State);
}

void Animator::Update() {
    Component::Update();
    // A negative Speed runs the time backwards, but not below 0. At 0.5 s, a 0.1 s frame with
    // Speed 2 gives 0.7.
    m_StateTime = std::max(0.f, m_StateTime + GetEngine().GetTime().DeltaTime * Speed);
}

void Animator::SetState(std::string i_Name) {
    m_State = std::move(i_Name);
    m_StateSet = true;
    // Restarts the clock even when the name is the one already set.
    m_StateTime = 0;
}

void Animator::EnsureBuilt() const {
    if (m_Built) return;
    m_Built = true;
    m_Params.clear();
    for (const AnimatorParameter& d : Parameters) {
        const int h = StringToHash(d.Name);
        // Since lookups use only the hash, a second entry with the same one could never be
        // reached. The first declaration is kept, and the message tells a repeated name from a
        // collision.
        if (const Param* p = Find(h)) {
            ErrorReport::Error("Animator on '", GetGameObject().Path(), "': parameter '", d.Name, "' ",
                               p->Name == d.Name ? "is declared twice"
                                                 : "has the same hash as '" + p->Name + "'",
                               "; the later one is ignored");
            continue;
        }
        Param p{h, d.Name, d.Type};
        p.F = d.DefaultFloat;
        p.I = d.DefaultInt;
        p.B = d.DefaultBool;
        m_Params.push_back(std::move(p));
    }
}

// Rebuilds from the declarations, which restores the defaults and drops parameters that were
// created by a write.
void Animator::ResetParameters() {
    m_Built = false;
    EnsureBuilt();
}

std::size_t Animator::ParameterCount() const {
    EnsureBuilt();
    return m_Params.size();
}

const Animator::Param* Animator::Find(int i_Hash) const {
    for (const Param& p : m_Params)
        if (p.Hash == i_Hash) return &p;
    return nullptr;
}

void Animator::Mismatch(const Param& i_P, const char* i_Op) const {
    Log::Warning("Animator on '", GetGameObject().Path(), "': ", i_Op, " on ", TypeName(i_P.Type),
                 " parameter '", i_P.Name, "' ignored");
}

Animator::Param* Animator::ForWrite(std::string_view i_Name, int i_Hash, eAnimatorParameterType i_Type,
                                    const char* i_Op) {
    EnsureBuilt();
    if (Param* p = Find(i_Hash)) {
        // No conversion takes place: SetInteger on a float parameter logs a warning and leaves the
        // value as it was.
        if (p->Type == i_Type) return p;
        Mismatch(*p, i_Op);
        return nullptr;
    }
    // Setting by hash alone cannot name the parameter; it is still created so reads by name agree.
    m_Params.push_back(Param{i_Hash, std::string(i_Name), i_Type});
    // The type of this first write is now fixed for the parameter. Use the pointer at once,
    // because a rebuild clears the list it points into.
    return &m_Params.back();
}

const Animator::Param* Animator::ForRead(int i_Hash, eAnimatorParameterType i_Type, const char* i_Op) const {
    EnsureBuilt();
    const Param* p = Find(i_Hash);
    // An unknown parameter is not logged; the getters then return false or zero.
    if (!p) return nullptr;
    if (p->Type != i_Type) {
        Mismatch(*p, i_Op);
        return nullptr;
    }
    return p;
}

void Animator::SetBool(std::string_view i_Name, bool i_Value) {
    if (Param* p = ForWrite(i_Name, StringToHash(i_Name), eAnimatorParameterType::Bool, "SetBool"))
        p->B = i_Value;
}
void Animator::SetBool(int i_Hash, bool i_Value) {
    if (Param* p = ForWrite({}, i_Hash, eAnimatorParameterType::Bool, "SetBool")) p->B = i_Value;
}
bool Animator::GetBool(int i_Hash) const {
    EnsureBuilt();
    // A trigger can be polled here without being consumed. It is checked first because ForRead()
    // would report a type mismatch.
    if (const Param* p = Find(i_Hash); p && p->Type == eAnimatorParameterType::Trigger) return p->B;
    const Param* p = ForRead(i_Hash, eAnimatorParameterType::Bool, "GetBool");
    return p ? p->B : false;
}

void Animator::SetFloat(std::string_view i_Name, float i_Value) {
    if (Param* p = ForWrite(i_Name, StringToHash(i_Name), eAnimatorParameterType::Float, "SetFloat"))
        p->F = i_Value;
}
void Animator::SetFloat(int i_Hash, float i_Value) {
    if (Param* p = ForWrite({}, i_Hash, eAnimatorParameterType::Float, "SetFloat")) p->F = i_Value;
}
float Animator::GetFloat(int i_Hash) const {
    const Param* p = ForRead(i_Hash, eAnimatorParameterType::Float, "GetFloat");
    return p ? p->F : 0.f;
}

void Animator::SetInteger(std::string_view i_Name, int i_Value) {
    if (Param* p = ForWrite(i_Name, StringToHash(i_Name), eAnimatorParameterType::Int, "SetInteger"))
        p->I = i_Value;
}
void Animator::SetInteger(int i_Hash, int i_Value) {
    if (Param* p = ForWrite({}, i_Hash, eAnimatorParameterType::Int, "SetInteger")) p->I = i_Value;
}
int Animator::GetInteger(int i_Hash) const {
    const Param* p = ForRead(i_Hash, eAnimatorParameterType::Int, "GetInteger");
    return p ? p->I : 0;
}

void Animator::SetTrigger(std::string_view i_Name) {
    if (Param* p = ForWrite(i_Name, StringToHash(i_Name), eAnimatorParameterType::Trigger, "SetTrigger"))
        p->B = true;
}
// Setting a trigger twice before it is consumed has the effect of setting it once.
void Animator::SetTrigger(int i_Hash) {
    if (Param* p = ForWrite({}, i_Hash, eAnimatorParameterType::Trigger, "SetTrigger")) p->B = true;
}
void Animator::ResetTrigger(int i_Hash) {
    if (Param* p = ForRead(i_Hash, eAnimatorParameterType::Trigger, "ResetTrigger")) p->B = false;
}
bool Animator::ConsumeTrigger(int i_Hash) {
    Param* p = ForRead(i_Hash, eAnimatorParameterType::Trigger, "ConsumeTrigger");
    // Reads and clears in one step, so after one SetTrigger the first call returns true and the
    // next returns false.
    return p && std::exchange(p->B, false);
}

} // namespace th
