#include "Core/CustomActions/EnvironmentBlock.h"

#include "Core/ScriptObjects/MethodInfo.h"

namespace Norvik::Core {

void TCustomEnvironmentBlock::DescribeMembers(TDispatchBuilder<TCustomEnvironmentBlock>& self) {
  using T = TCustomEnvironmentBlock;
  self.NextID = 200;
  self.Method(u"Clear", &T::Clear);
  self.Method(u"LoadCurrentEnvironmentBlock", &T::LoadCurrentEnvironmentBlock);
  self.Method(u"AddOrSet", &T::AddOrSet);
  self.Method(u"RemoveVariable", &T::RemoveVariable);
  self.Method(u"PrivateGetEnvironmentVars", [](T& block) { return NewScriptStrings(block.GetEnvironmentVars()); });
  self.Method(u"PrivateGetIsAltered", &T::GetIsAltered);
}

Os::TEnvironment& TCustomEnvironmentBlock::Altered() {
  FIsAltered = true;
  return FVariables;
}

TStringList TCustomEnvironmentBlock::GetEnvironmentVars() const {
  TStringList lines;
  for (const auto& [name, value] : FVariables.Entries()) lines.Add(name + u"=" + value);
  return lines;
}

}  // namespace Norvik::Core
