#include "Core/Bridge/Description.h"

#include "Core/Bridge/Session.h"
#include "Core/ScriptObjects/ClassDescription.h"
#include "Core/ScriptObjects/ScriptingService.h"

namespace Norvik::Core {
namespace {

Variant Describe(const TMethodDescription& method) {
  std::vector<Variant> parameters;
  for (const TParameterDescription& parameter : method.Parameters) {
    parameters.push_back(
        ListOf({parameter.Type.Name, parameter.Type.ClassAddress(), parameter.InParam, parameter.OutParam}));
  }
  const TTypeDescription result = method.ReturnType.value_or(TTypeDescription());
  return ListOf({method.Name, result.Name, result.ClassAddress(), ListOf(std::move(parameters))});
}

Variant Describe(const TPropertyDescription& property) {
  constexpr bool CanGet = true;
  return ListOf({property.Name, property.Type.Name, property.Type.ClassAddress(), CanGet, property.CanSet});
}

template <class Description>
Variant DescribeEach(const std::vector<Description>& members) {
  std::vector<Variant> items;
  for (const Description& member : members) items.push_back(Describe(member));
  return ListOf(std::move(items));
}

}  // namespace

Variant DescribeMember(IDispatch& object, StringView name) {
  const TDispID id = object.GetIDOfName(name);
  const std::optional<TMemberKind> kind = id == DISPID_UNKNOWN ? std::nullopt : object.GetMemberKind(id);
  if (!kind) return Variant::Null();
  return kind == TMemberKind::Method ? u"method" : kind == TMemberKind::Property ? u"property" : u"indexed";
}

Variant DescribeObject(IDispatch& object) {
  const Ref<TPersistent> source = CoreScriptingService().ObjectFromVar(Ref<IDispatch>(&object)).As<TPersistent>();
  if (!source) return Variant::Null();
  const auto description = ClassInfoCache().GetClassInfo(&source->ClassType());
  return ListOf(
      {String(source->ClassName()), DescribeEach(description->Methods), DescribeEach(description->Properties)});
}

}  // namespace Norvik::Core
