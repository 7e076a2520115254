#pragma once
// Parameters that gameplay code sets and pose code reads (bool, float, integer, trigger), plus a
// current state name with the time spent in it. There is no state graph: pose code reads the
// parameters, consumes triggers and names the state it shows. Main thread only.
//
// Rules: a setter on an unknown name creates the parameter with the setter's type; a setter or
// getter whose type does not match an existing parameter logs a warning and does nothing (getters
// return 0 / false). GetBool also reads a trigger without consuming it. A trigger stays set until
// ConsumeTrigger or ResetTrigger. Parameters keep working while the animator is disabled; only
// the state clock stops.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorParameter.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace th {

class Animator : public Component {
public:
    /// Multiplies the state clock; 0 freezes it, negative runs it back (never below 0).
    float Speed = 1.f;
    /// Declared parameters with their starting values.
    std::vector<AnimatorParameter> Parameters;
    /// The state shown first.
    std::string State;

    static void Reflect(Reflector<Animator>& r) {
        r.Field("Speed", &Animator::Speed)
            .Field("Parameters", &Animator::Parameters)
            .Field("State", &Animator::State);
    }

    void Awake() override;
    void Update() override;

    /// Stable 32-bit hash of a parameter name (FNV-1a); the int overloads take it.
    static int StringToHash(std::string_view i_Name);

    void SetBool(std::string_view i_Name, bool i_Value);
    void SetBool(int i_Hash, bool i_Value);
    bool GetBool(std::string_view i_Name) const { return GetBool(StringToHash(i_Name)); }
    bool GetBool(int i_Hash) const;

    void SetFloat(std::string_view i_Name, float i_Value);
    void SetFloat(int i_Hash, float i_Value);
    float GetFloat(std::string_view i_Name) const { return GetFloat(StringToHash(i_Name)); }
    float GetFloat(int i_Hash) const;

    void SetInteger(std::string_view i_Name, int i_Value);
    void SetInteger(int i_Hash, int i_Value);
    int GetInteger(std::string_view i_Name) const { return GetInteger(StringToHash(i_Name)); }
    int GetInteger(int i_Hash) const;

    void SetTrigger(std::string_view i_Name);
    void SetTrigger(int i_Hash);
    void ResetTrigger(std::string_view i_Name) { ResetTrigger(StringToHash(i_Name)); }
    void ResetTrigger(int i_Hash);
    /// True when the trigger was set; clears it, so exactly one reader sees each SetTrigger.
    bool ConsumeTrigger(std::string_view i_Name) { return ConsumeTrigger(StringToHash(i_Name)); }
    bool ConsumeTrigger(int i_Hash);

    bool HasParameter(std::string_view i_Name) const { return Find(StringToHash(i_Name)) != nullptr; }
    /// Number of parameters (declared or created by a setter).
    std::size_t ParameterCount() const;
    /// Puts every parameter back to its declared start value and drops the ones setters created.
    void ResetParameters();

    /// Name of the state shown now ("" for none).
    const std::string& CurrentState() const { return m_State; }
    bool IsInState(std::string_view i_Name) const { return m_State == i_Name; }
    /// Enters a state and restarts its clock; entering the current state again restarts it too.
    void SetState(std::string i_Name);
    /// Seconds spent in the current state: game time × Speed while enabled.
    float StateTime() const { return m_StateTime; }

private:
    struct Param {
        int Hash;
        std::string Name;
        eAnimatorParameterType Type;
        float F = 0;
        int I = 0;
        bool B = false;
    };
    void EnsureBuilt() const;
    const Param* Find(int i_Hash) const;
    Param* Find(int i_Hash) { return const_cast<Param*>(std::as_const(*this).Find(i_Hash)); }
    /// The parameter for a setter: created when unknown, nullptr (after a warning naming i_Op) on a
    /// type clash.
    Param* ForWrite(std::string_view i_Name, int i_Hash, eAnimatorParameterType i_Type, const char* i_Op);
    /// The parameter of that type, or nullptr: unknown, or a type clash (warned about, naming i_Op).
    const Param* ForRead(int i_Hash, eAnimatorParameterType i_Type, const char* i_Op) const;
    Param* ForRead(int i_Hash, eAnimatorParameterType i_Type, const char* i_Op) {
        return const_cast<Param*>(std::as_const(*this).ForRead(i_Hash, i_Type, i_Op));
    }
    void Mismatch(const Param& i_P, const char* i_Op) const;

    mutable std::vector<Param> m_Params;
    mutable bool m_Built = false;
    std::string m_State;
    bool m_StateSet = false;
    float m_StateTime = 0;
};

} // namespace th
