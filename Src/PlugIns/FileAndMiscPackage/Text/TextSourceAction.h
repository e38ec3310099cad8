/*
 * Holds the settings shared by actions that take typed text or a file's text and store a result in
 * a variable, and checks that the needed ones are filled in.
 */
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
    // The file name matters only when a file is the source. The output variable is required first
    // in the next expression, so it is checked even if the file name is missing.
    const bool hasInput = !UseFile || Require(error, FileName, u"FileName", u"Input file not specified");
    return Require(error, OutVariable, u"Variable", u"Output variable not specified") && hasInput;
  }
};

// Defined in a header, so it must stay inline to be included in several places.
inline void TTextSourceAction::Describe(TClassBuilder<TTextSourceAction>& self) {
  self.Redeclare(u"ExpandActionLogTitle").NoDefault();
  CZ_PROPERTY(self, FileName);
  CZ_PROPERTY(self, UseFile).Caption(u"Use Input File");
  CZ_PROPERTY(self, SourceText).Caption(u"Source Text");
  CZ_PROPERTY(self, ExpandVars).Caption(u"Expand Variables");
  CZ_PROPERTY(self, OutVariable).NamesVariable().Caption(u"Variable");
}

}  // namespace Norvik::FilePackage
