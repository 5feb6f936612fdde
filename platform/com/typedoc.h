#pragma once
// Reference documentation of a class, generated from its member table (Markdown): identity, properties,
// methods, events and enumerations with their help strings. One table, so the reference never drifts
// from what dispatch does.

#include <string>

#include "platform/com/typeinfo.h"

namespace plat::com {

std::string referenceDocumentation(const ClassInfo& cls);

} // namespace plat::com
