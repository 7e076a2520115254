#pragma once
// Qualified type names with '.' between namespaces ("VelmoraSDKSlim.GameManagerV1.GameManager").
#include <string>
#include <typeinfo>

namespace th {

std::string QualifiedTypeName(const std::type_info& i_Type);
template <class T> std::string QualifiedTypeName() { return QualifiedTypeName(typeid(T)); }

} // namespace th
