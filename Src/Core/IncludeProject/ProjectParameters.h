#pragma once

// What Include Project hands to the project that it runs.

#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

class TProjectParameter final : public TSerializableObject {
  CZ_CLASS(TProjectParameter, TSerializableObject)
 public:
  /// A parameter of the target that runs, or else a variable of its project.
  String Name;
  String Value;
  /// Unless empty, the caller's variable that receives the final value.
  String OutVariableName;

  void Loaded() override;

 private:
  /// The value as older files hold it.
  TStringList FOldValue;
};
using IProjectParameter = TProjectParameter;

class TProjectParameterCollection final : public TSerializableObject {
  CZ_CLASS(TProjectParameterCollection, TSerializableObject)
 public:
  std::vector<Ref<IProjectParameter>> Items;

  void Add(StringView name, StringView value, StringView outVariableName = {});
  /// Appends "name=value" lines. A line without "=" continues the value before it.
  void AddLines(const TStringList& lines);
  TStringList ToLines() const;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;
};
using IProjectParameterCollection = TProjectParameterCollection;

}  // namespace Norvik::Core
