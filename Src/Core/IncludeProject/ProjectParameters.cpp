/*
 * Stores the parameters of an inclusion and converts them to and from "name=value" lines. The
 * serializer fills a collection through `AddChildObject` and visits it through `GetChildren`,
 * while `AddLines` and `ToLines` serve text; both ways keep the order of `Items`.
 */
#include "Core/IncludeProject/ProjectParameters.h"

namespace Norvik::Core {

void TProjectParameter::Describe(TClassBuilder<TProjectParameter>& self) {
  self.StoredAs(u"projectparameter");
  CZ_PROPERTY(self, Name);
  // Read from older files but no longer written; `Loaded` moves it into `Value`. The stored names
  // differ from the fields' names, and existing files depend on them as they stand.
  self.Property(u"Value", &TProjectParameter::FOldValue).NotStored();
  self.Property(u"StrValue", &TProjectParameter::Value);
  self.Property(u"OutOutVariableName", &TProjectParameter::OutVariableName);
}

void TProjectParameter::Loaded() {
  // The newer form wins: the old lines count only when `Value` is empty.
  if (Value.empty()) Value = Join(FOldValue.Lines(), LineBreak);
  FOldValue.Clear();
}

void TProjectParameterCollection::Describe(TClassBuilder<TProjectParameterCollection>& self) {
  self.StoredAs(u"projectparametercollection");
}

void TProjectParameterCollection::Add(StringView name, StringView value, StringView outVariableName) {
  IProjectParameter& parameter = *Items.emplace_back(New<TProjectParameter>());
  parameter.Name = name;
  parameter.Value = value;
  parameter.OutVariableName = outVariableName;
}

// Only the first "=" splits a line. "A=1", "x", "B=2=3" give A the two lines "1" and "x", and B
// the value "2=3". A line without "=" ahead of the first parameter is dropped.
void TProjectParameterCollection::AddLines(const TStringList& lines) {
  for (const String& line : lines) {
    if (const size_t split = line.find(u'='); split != String::npos) {
      Add(line.substr(0, split), line.substr(split + 1));
    } else if (!Items.empty()) {
      Items.back()->Value += LineBreak + line;
    }
  }
}

TStringList TProjectParameterCollection::ToLines() const {
  TStringList lines;
  for (const Ref<IProjectParameter>& parameter : Items) lines.Add(parameter->Name + u"=" + parameter->Value);
  return lines;
}

void TProjectParameterCollection::GetChildren(const TSerializeChildProc& visit) {
  for (const Ref<IProjectParameter>& parameter : Items) visit(*parameter);
}

void TProjectParameterCollection::AddChildObject(const Ref<ISerializable>& child) {
  // A child of another class is ignored.
  if (Ref<IProjectParameter> parameter = child.As<IProjectParameter>()) Items.push_back(std::move(parameter));
}

}  // namespace Norvik::Core
