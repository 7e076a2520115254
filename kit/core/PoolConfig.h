#pragma once
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/assets/Template.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// How one pool type is filled: copies of one template, or of every template of a list.
struct PoolConfig {
    /// The pool holds copies of several templates (TemplateList) instead of one (Template).
    bool UseList = false;
    th::Ref<th::Template> Template;
    std::vector<th::Ref<th::Template>> TemplateList;
    /// Copies made up front: of Template, or of every entry of TemplateList, this many times.
    int InitialQuantity = 0;

    static void Reflect(th::Reflector<PoolConfig>& r) {
        r.Field("UseList", &PoolConfig::UseList)
            .Field("Template", &PoolConfig::Template)
            .Field("TemplateList", &PoolConfig::TemplateList)
            .Field("InitialQuantity", &PoolConfig::InitialQuantity);
    }
};

} // namespace VelmoraSDKSlim
