/*
 * Loops over the files whose change started the build and writes the details of one file per pass
 * into the variables that the user has named. BeforeFirstIteration sets the number of passes from
 * the list, and GetCurrentValue then fetches the entry of the current pass. The values are marked
 * as coming from outside.
 */
#include "Core/Actions/BaseIterator.h"
#include "Core/FlowControlActions/Registration.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

/// One pass for each file whose change started the build. The loop variable takes the file's name.
class TTrigerFilesIteratorAction final : public TCZBaseIterator {
  CZ_CLASS(TTrigerFilesIteratorAction, TCZBaseIterator)
 public:
  String VersionVariable;
  String UserNameVariable;
  String CommentVariable;
  String ActionVariable;

 protected:
  bool BeforeFirstIteration() override {
    SetIterationCount(TriggerFiles()->GetCount());
    SendMessage(IntToStr(GetIterationCount()) + u" items in Trigger Files");
    return true;
  }

  /// The list is a file that the CI server writes.
  TValueOrigin ValueOrigin() const override { return TValueOrigin::Outside; }

  Variant GetCurrentValue() override {
    try {
      // Passes count from 1 and the list from 0, so pass 3 reads item 2.
      const Ref<ICZTriggerFileInfo> file = TriggerFiles()->GetItem(GetCurrentIteration() - 1);
      // The number of passes was fixed before the first one, so a list that has changed since may
      // have no entry here.
      Assert(file, u"The list of trigger files has changed");
      SetVariableToText(CZVariable, file->FileName);
      SetVariableToText(VersionVariable, file->Version);
      SetVariableToText(UserNameVariable, file->UserName);
      SetVariableToText(CommentVariable, file->Comment);
      SetVariableToText(ActionVariable, file->Action);
      return file->FileName;
    } catch (const Exception& error) {
      throw EIteratorException(u"Error Setting Variable: " + error.Message());
    }
  }
};

void TTrigerFilesIteratorAction::Describe(TClassBuilder<TTrigerFilesIteratorAction>& self) {
  using T = TTrigerFilesIteratorAction;
  self.StoredAs(u"action.czserver.triggerfiles.iterate").Action({.Name = u"Trigger Files Iterator", .HelpTopic = 0});
  self.Property(u"FileNameVariable", &T::CZVariable).NamesVariable();
  CZ_PROPERTY(self, VersionVariable).NamesVariable();
  CZ_PROPERTY(self, UserNameVariable).NamesVariable();
  CZ_PROPERTY(self, CommentVariable).NamesVariable();
  CZ_PROPERTY(self, ActionVariable).NamesVariable();
  // FileNameVariable above already stores the same field, so the inherited property is neither
  // saved nor shown a second time.
  self.Redeclare(u"CZVariable").NotStored();
  self.Hidden({u"CZVariable"});
}

}  // namespace

const TClassInfo& TriggerFilesIteratorAction() { return TTrigerFilesIteratorAction::Class(); }

}  // namespace Norvik::Core
