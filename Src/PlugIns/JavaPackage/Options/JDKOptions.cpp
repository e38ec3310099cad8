/*
 * Keeps the list of JDKs, offers it to scripts and stores it under numbered keys. The default is a
 * mark on an entry and not a stored index, so DefaultIndex works it out each time for the look-ups
 * and the script properties. Clear and AddJDK set FListModified, which makes the options count as
 * modified until the next load or save.
 */
#include "PlugIns/JavaPackage/Options/JDKOptions.h"

#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/JavaPackage/Options/JDKDiscovery.h"

namespace Norvik::JavaPackage {

void TJDKInfo::Describe(TClassBuilder<TJDKInfo>& self) {
  CZ_PROPERTIES(self, Name, JDKDir, ClassPath, IsDefault, CompilerType);
}

void TCZJDKOptions::Describe(TClassBuilder<TCZJDKOptions>& self) {
  using T = TCZJDKOptions;
  self.Options({.Category = u"Compilers", .Name = u"JDK Configuration", .Key = u"JDK"});
  self.Property(u"DefaultJDK", [](const T& options) { return options.getDefaultJDK(); });
  self.Property(u"JDKCount", [](const T& options) { return options.getJDKCount(); });
  // Gives scripts a wrapper of the default JDK; an empty list yields index -1 and so an empty
  // Variant.
  self.Property(u"DefaultConfig", [](const T& options) { return options.GetJDKVar(options.DefaultIndex()); });
  self.Row(ScriptMethod(u"GetJDKVar", &T::GetJDKVar, u"Index"));
  self.Row(ScriptMethod(u"GetJDKByName", &T::getJDKInfoByName, u"Name"));
  self.Row(ScriptMethod(u"GetJDKInfo", &T::getJDKInfo, u"Index"));
  self.Row(ScriptMethod(u"GetDefaultJDK", &T::getDefaultJDK, u""));
}

Ref<IJDKInfo> TCZJDKOptions::getJDKInfo(int index) const {
  // The range check also serves getDefaultJDK, which passes -1 for an empty list and gets null.
  return index >= 0 && index < getJDKCount() ? FJDKs[index] : nullptr;
}

Ref<IJDKInfo> TCZJDKOptions::getJDKInfoByName(StringView name) const {
  // Among JDKs of the same name, the first in the list is found.
  const auto found = std::ranges::find(FJDKs, name, &IJDKInfo::Name);
  return found == FJDKs.end() ? nullptr : *found;
}

int TCZJDKOptions::DefaultIndex() const {
  if (FJDKs.empty()) return -1;
  const auto found = std::ranges::find(FJDKs, true, &IJDKInfo::IsDefault);
  if (found != FJDKs.end()) return static_cast<int>(found - FJDKs.begin());
  // Possible in a const method because the list holds references, and only the JDK behind one
  // changes. With three unmarked JDKs the first is marked and 0 returned, and the next call finds
  // that mark.
  FJDKs.front()->IsDefault = true;
  return 0;
}

Ref<IJDKInfo> TCZJDKOptions::getDefaultJDK() const { return getJDKInfo(DefaultIndex()); }

void TCZJDKOptions::setDefaultJDK(const Ref<IJDKInfo>& jdk) {
  // All marks go first, so at most one entry of the list is marked afterwards. With null none is,
  // until the next look-up of the default marks the first.
  for (const Ref<IJDKInfo>& each : FJDKs) each->IsDefault = false;
  if (jdk) jdk->IsDefault = true;
}

void TCZJDKOptions::GetJDKList(TStringList& names) const {
  for (const Ref<IJDKInfo>& jdk : FJDKs) names.Add(jdk->Name);
}

void TCZJDKOptions::Clear() {
  FJDKs.clear();
  FListModified = true;
}

void TCZJDKOptions::AddJDK(Ref<IJDKInfo> jdk) {
  FJDKs.push_back(std::move(jdk));
  FListModified = true;
}

void TCZJDKOptions::RemoveJDK(const IJDKInfo& jdk) {
  // Compares the object itself and not its name, so a JDK with the same name stays and a copy
  // removes nothing.
  std::erase_if(FJDKs, [&](const Ref<IJDKInfo>& each) { return each.Get() == &jdk; });
}

Variant TCZJDKOptions::GetJDKVar(int index) const {
  const Ref<IJDKInfo> jdk = getJDKInfo(index);
  return jdk ? CoreScriptingService().GetDispatchWrapper2(jdk.Get()) : Variant();
}

void TCZJDKOptions::LoadOptions(ICZOptionsReader& reader) {
  TCZOptionsObject::LoadOptions(reader);
  // Loading replaces the list, so a second load does not double it.
  FJDKs.clear();
  for (int i = 0;; ++i) {
    const String n = IntToStr(i);
    const String name = reader.ReadString(u"Name" + n);
    // The first missing name ends the list: with Name0 and Name1 stored, the loop stops at 2 with
    // two JDKs. An entry after a gap would not be read.
    if (name.empty()) break;
    FJDKs.push_back(New<TJDKInfo>(name, reader.ReadString(u"Home" + n), reader.ReadString(u"ClassPath" + n),
                                  reader.ReadString(u"CompilerType" + n), reader.ReadBool(u"IsDefault" + n, false)));
  }
  // What start-up found and could not write down.
  if (FJDKs.empty()) FJDKs = DiscoveredJDKs();
  // Also after taking over the discovered JDKs, so finding them does not by itself count as a
  // change.
  FListModified = false;
}

void TCZJDKOptions::SaveOptions(ICZOptionsWriter& writer) {
  TCZOptionsObject::SaveOptions(writer);
  // Numbers follow the list from 0, so a reload gives the same order.
  for (int i = 0; const Ref<IJDKInfo>& jdk : FJDKs) {
    const String n = IntToStr(i++);
    writer.WriteString(u"Name" + n, jdk->Name);
    writer.WriteString(u"Home" + n, jdk->JDKDir);
    writer.WriteString(u"ClassPath" + n, jdk->ClassPath);
    writer.WriteString(u"CompilerType" + n, jdk->CompilerType);
    writer.WriteBool(u"IsDefault" + n, jdk->IsDefault);
  }
  FListModified = false;
}

void TCZAntOptions::Describe(TClassBuilder<TCZAntOptions>& self) {
  self.Options({.Category = u"Build Tools", .Name = u"Apache Ant", .Key = u"ant"});
  CZ_PROPERTY(self, AntLocation);
}

}  // namespace Norvik::JavaPackage
