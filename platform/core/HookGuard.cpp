/*
 * Words the report for an exception thrown by a hook or callback: the hook's name, who owned it
 * and what was thrown. The two Report overloads differ only in how the owner is named, from a live
 * object or from a bare type.
 */
#include "platform/core/HookGuard.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeName.h"

namespace th {

namespace {
std::string WhatOf(const std::exception_ptr& i_Error) {
    // Rethrowing is how the type behind an exception_ptr is reached; the pointer must not be null.
    try {
        std::rethrow_exception(i_Error);
    } catch (const std::exception& e) { return e.what(); } catch (...) {
        return "an exception that is not a std::exception";
    }
}

std::string Describe(const Object* i_Owner) {
    if (!i_Owner) return "a callback";
    if (const auto* c = dynamic_cast<const Component*>(i_Owner)) {
        // typeid needs a dereferenced object to give the runtime class; on the pointer it would
        // name the pointer type.
        const Component& comp = *c;
        return QualifiedTypeName(typeid(comp)) + " on '" + comp.GetGameObject().Path() + "'";
    }
    if (const auto* o = dynamic_cast<const GameObject*>(i_Owner)) return "'" + o->Path() + "'";
    const Object& obj = *i_Owner;
    return QualifiedTypeName(typeid(obj));
}
} // namespace

void HookGuard::Report(std::string_view i_Hook, const Object* i_Owner, const std::exception_ptr& i_Error) {
    ErrorReport::Error(i_Hook, " of ", Describe(i_Owner), " threw: ", WhatOf(i_Error));
}

void HookGuard::Report(std::string_view i_Hook, const std::type_info& i_Owner,
                       const std::exception_ptr& i_Error) {
    ErrorReport::Error(i_Hook, " of ", QualifiedTypeName(i_Owner), " threw: ", WhatOf(i_Error));
}

} // namespace th
