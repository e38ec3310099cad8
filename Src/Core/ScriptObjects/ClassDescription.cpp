/*
 * Turns what a class offers to scripts into descriptions and prints them as Pascal-style
 * declarations. A request enters through the cache, which swaps the class for its registered
 * wrapper class if there is one; methods then come from the registration store and properties from
 * the member list. The result is kept under the class that was asked for and stays as built until
 * RemoveClassInfo drops it.
 */
#include "Core/ScriptObjects/ClassDescription.h"

#include "Core/ScriptObjects/DispatchWrapperData.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

TTypeDescription DescribeClassType(const TClassInfo& type) { return {String(type.ClassName()), &type}; }

TTypeDescription DescribeType(const TTypeInfo& type) {
  switch (type.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration: return {u"Int32"};
    case TTypeKind::Character: return {u"Char"};
    case TTypeKind::Float: return {u"Double"};
    case TTypeKind::Set: return {u"Byte"};
    case TTypeKind::Text: return {u"String"};
    case TTypeKind::Strings: return DescribeClassType(ScriptClasses::TStrings::Class());
    // Int64 and Variant have no case above, so they become Object unless the row names a class.
    default: return type.Class ? DescribeClassType(type.Class()) : TTypeDescription{u"Object"};
  }
}

TMethodDescription DescribeMethod(StringView name, const TMethodInfo& method) {
  constexpr StringView outMark = u"out ";
  const TMethodSignature& signature = method.Callable.Signature();
  const std::vector<String> names = SplitAt(method.ParameterNames, u',');

  TMethodDescription description{String(name)};
  for (size_t i = 0; i < signature.Parameters.size(); ++i) {
    // Given the names "Pattern, out Count", the second parameter gets the name Count and InParam
    // false, and a third one becomes Arg3. Trimming comes first because the mark must stand at the
    // very start.
    const String declared = i < names.size() ? Trim(names[i]) : u"Arg" + IntToStr(i + 1);
    const bool isOut = declared.starts_with(outMark);
    description.Parameters.push_back({.Name = declared.substr(isOut ? outMark.size() : 0),
                                      .Type = DescribeType(signature.Parameters[i].Type),
                                      .InParam = !isOut,
                                      .OutParam = signature.Parameters[i].IsVar});
  }
  if (signature.Result) description.ReturnType = DescribeType(*signature.Result);
  return description;
}

TClassDescription DescribeScriptClass(const TClassInfo& type) {
  TClassDescription description{&type};
  for (const TMemberData& member : TDispatchWrapperData::GetRegisteredMethodsForClass(type)) {
    const TMethodInfo& method = *member.As<TMethodInfo>();
    if (const TMethodInfo* overload = FindMethod(type, method.OverloadName)) {
      description.Methods.push_back(DescribeMethod(method.OverloadAlias, *overload));
    }
    description.Methods.push_back(DescribeMethod(member.Alias, method));
  }

  // This filter asks for published properties alone, but it counts only if no list was requested
  // for the class before.
  const std::shared_ptr<const TMemberList> members = TDispatchWrapperData::GetMemberListForClass(type, {});
  for (const TMemberData& member : members->Numbered()) {
    const auto* property = member.As<TPropertyInfo>();
    if (!property) continue;
    description.Properties.push_back(
        {member.Alias, DescribeType(property->Type), property->IsWritable, property->Default.value_or(0) != 0});
    // A declared default of 0 still sets this name, although it leaves IsDefault false.
    if (property->Default) description.DefaultPropName = member.Alias;
  }
  return description;
}

}  // namespace

String TParameterDescription::ToString() const {
  // A by-reference parameter prints as var even when the method also reads it; an unmarked one
  // passed by value gives, for example, "const Pattern : String".
  return String(OutParam ? u"var " : InParam ? u"const " : u"") + Name + u" : " + Type.Name;
}

String TMethodDescription::ToString() const {
  std::vector<String> parameters;
  for (const TParameterDescription& parameter : Parameters) parameters.push_back(parameter.ToString());

  String text = (ReturnType ? u"function " : u"procedure ") + Name;
  if (!parameters.empty()) text += u"(" + Join(parameters, u", ") + u")";
  if (ReturnType) text += u" : " + ReturnType->Name;
  return text + u";";
}

String TPropertyDescription::ToString() const { return u"Property " + Name + u" : " + Type.Name + u";"; }

String TClassDescription::ToString() const {
  TStringList lines{u"type", u" " + Class->ClassName() + u" = class", u" public"};
  for (const TMethodDescription& method : Methods) lines.Add(u"  " + method.ToString());
  lines.Add(u" published");
  for (const TPropertyDescription& property : Properties) lines.Add(u"  " + property.ToString());
  lines.Add(u" end;");
  return lines.GetText();
}

std::shared_ptr<const IClassInfo> TClassInfoCache::GetClassInfo(const TClassInfo* type) {
  if (!type) return nullptr;
  const std::lock_guard lock(FLock);
  if (const auto* known = FindValue(FCache, type)) return *known;

  const TClassInfo* wrapperClass = TDispatchWrapperData::GetWrapperClass(*type);
  // Built under the lock, so threads that ask together share one description. The store takes its
  // own lock meanwhile, so code that holds that one must not call this cache.
  return FCache[type] = std::make_shared<IClassInfo>(DescribeScriptClass(wrapperClass ? *wrapperClass : *type));
}

void TClassInfoCache::RemoveClassInfo(const TClassInfo& type) {
  const std::lock_guard lock(FLock);
  // The key is the class asked for and Class the one described, so removing a wrapper class also
  // drops the entries of the classes it stands in for.
  std::erase_if(FCache, [&](const auto& entry) {
    return entry.first->InheritsFrom(type) || entry.second->Class->InheritsFrom(type);
  });
}

IClassInfoCache& ClassInfoCache() {
  // Never deleted, so code that runs during static destruction can still use it.
  static auto& cache = *new TClassInfoCache;
  return cache;
}

}  // namespace Norvik::Core
