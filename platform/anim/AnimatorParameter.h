#pragma once
// One parameter an animator carries, as authored in a scene or template file.
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace th {

enum class eAnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    eAnimatorParameterType Type = eAnimatorParameterType::Bool;
    /// Starting value: DefaultFloat for Float, DefaultInt for Int, DefaultBool for Bool and Trigger.
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;

    static void Reflect(Reflector<AnimatorParameter>& r) {
        r.Field("Name", &AnimatorParameter::Name)
            .Field("Type", &AnimatorParameter::Type)
            .Field("DefaultFloat", &AnimatorParameter::DefaultFloat)
            .Field("DefaultInt", &AnimatorParameter::DefaultInt)
            .Field("DefaultBool", &AnimatorParameter::DefaultBool);
    }
};

template <> struct EnumNames<eAnimatorParameterType> {
    static const std::vector<std::pair<eAnimatorParameterType, const char*>>& Get() {
        static const std::vector<std::pair<eAnimatorParameterType, const char*>> k_Names{
            {eAnimatorParameterType::Float, "Float"},
            {eAnimatorParameterType::Int, "Int"},
            {eAnimatorParameterType::Bool, "Bool"},
            {eAnimatorParameterType::Trigger, "Trigger"}};
        return k_Names;
    }
};

} // namespace th
