#pragma once

#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

/// An action that puts something of a typed text, or of a file's, into a variable.
class TTextSourceAction : public TCZAction {
  CZ_CLASS(TTextSourceAction, TCZAction)
 public:
  TTextSourceAction() { ExpandActionLogTitle = false; }

  String FileName;
  bool UseFile{false};
  String SourceText;
  bool ExpandVars{true};
  String OutVariable;

 protected:
  bool Validate(ICZActionValidationError& error) override {
    const bool hasInput = !UseFile || Require(error, FileName, u"FileName", u"Input file not specified");
    return Require(error, OutVariable, u"Variable", u"Output variable not specified") && hasInput;
  }
};

inline void TTextSourceAction::Describe(TClassBuilder<TTextSourceAction>& self) {
  using T = TTextSourceAction;
  self.Redeclare(u"ExpandActionLogTitle").NoDefault();
  self.Property(u"FileName", &T::FileName);
  self.Property(u"UseFile", &T::UseFile).Caption(u"Use Input File");
  self.Property(u"SourceText", &T::SourceText).Caption(u"Source Text");
  self.Property(u"ExpandVars", &T::ExpandVars).Caption(u"Expand Variables");
  self.Property(u"OutVariable", &T::OutVariable).NamesVariable().Caption(u"Variable");
}

}  // namespace Norvik::FilePackage
