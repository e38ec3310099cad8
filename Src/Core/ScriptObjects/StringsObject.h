#pragma once

// String lists as scripts see them.

#include "Core/ScriptObjects/DispatchWrapper.h"
#include "Platform/Automation/Handler.h"

namespace Norvik::Core {

/// The two classes that scripts can name.
namespace ScriptClasses {

/// Stands for any string list, and cannot be created by a script.
class TStrings : public TPersistent {
  CZ_CLASS(TStrings, TPersistent)
 public:
  Norvik::TStringList Lines;
};

class TStringList final : public TStrings {
  CZ_CLASS(TStringList, TStrings)
};

}  // namespace ScriptClasses

/// The members of every string list in a script. `Strings` is the default member.
class TStrings_Wrapper : public TBaseWrapper, public IScriptStrings {
  CZ_CLASS(TStrings_Wrapper, TBaseWrapper)
 public:
  /// As the registered wrapper, the list of a `ScriptClasses::TStrings`.
  TPinnedStrings Pin() override;
};

/// A list of its own that scripts and custom actions share with the core; also the items of a custom iterator. It adds
/// the members `Item` and `LoadFromFile`. One thread at a time may use it.
class TStringsObject final : public TStrings_Wrapper {
  CZ_CLASS(TStringsObject, TStrings_Wrapper)
 public:
  TStringList Lines;

  TPinnedStrings Pin() override { return {Ref(this), Lines}; }
  /// Replaces the lines with those of a text file.
  void LoadFromFile(StringView fileName);
};
using IStringsObject = TStringsObject;

/// The script value of a string-list property. Changes reach the object, and calls fail once it is gone.
Variant WrapStringsProperty(TPersistent& object, const TPropertyInfo& property);

/// Lets scripts create a "TStringList". A second call does nothing.
void RegisterWrappers();

}  // namespace Norvik::Core
