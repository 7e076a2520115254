/*
 * Turns a compiler's type name into a readable one by demangling it and writing '.' for each "::".
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace th {

std::string QualifiedTypeName(const std::type_info& i_Type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When
    // demangling fails, the raw name is used instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(i_Type.name(), nullptr, nullptr, &status),
                                             std::free);
    std::string name = (status == 0 && d) ? d.get() : i_Type.name();
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            // Skips the second colon of the pair, so "a::b" becomes "a.b"; a lone ':' is copied as
            // it is.
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace th
