/*
 * Adjusts rows while a reflection table is being built and finds method rows by name; the
 * modifiers change a temporary and move it on, so they can be chained.
 */
#include "Core/ScriptObjects/MethodInfo.h"

namespace Norvik::Core {

TMethodInfo TMethodInfo::Published() && {
  IsPublished = true;
  return std::move(*this);
}

TMethodInfo TMethodInfo::Hidden() && {
  IsHidden = true;
  return std::move(*this);
}

TMethodInfo TMethodInfo::Alias(StringView alias) && {
  ScriptAlias = alias;
  return std::move(*this);
}

TMethodInfo TMethodInfo::DotNetOverload(StringView methodName, StringView alias) && {
  OverloadName = methodName;
  OverloadAlias = alias;
  return std::move(*this);
}

TIndexedPropertyInfo TIndexedPropertyInfo::Default() && {
  IsDefault = true;
  return std::move(*this);
}

// Searches a class's own rows before its base's and compares the declared name, not the script
// alias.
const TMethodInfo* FindMethod(const TClassInfo& type, StringView name) {
  for (const TMethodInfo* method : type.OwnRows().Attachments.All<TMethodInfo>()) {
    if (SameText(method->Name, name)) return method;
  }
  return type.Base() ? FindMethod(*type.Base(), name) : nullptr;
}

}  // namespace Norvik::Core
