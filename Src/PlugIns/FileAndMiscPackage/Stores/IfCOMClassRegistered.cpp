#include "PlugIns/FileAndMiscPackage/Stores/IfCOMClassRegistered.h"

#include "Platform/Automation/ProgIDTable.h"
#include "Platform/Rtl/Guid.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

bool CanCreate(StringView id) {
  try {
    CreateRegisteredObject(id);
    return true;
  } catch (const std::exception&) {
    return false;  // whatever the reason, the class is of no use
  }
}

/// Runs its children when an object of a class can be created. It is no decision that an Else could follow.
class TCZIfCOMClassRegistered final : public TCZAction {
  CZ_CLASS(TCZIfCOMClassRegistered, TCZAction)
 public:
  String CLSID;
  String ProgID;
  bool UseProgID{true};
  bool Invert{false};
  bool FailIfNotRegistered{false};

  TCZActionType GetActionType() const override { return TCZActionType::atIfThenAction; }

 protected:
  bool Execute() override;
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction& next) override {
    if (state == TCZNextActionSourceState::nsBeforeChildren && !Passes()) next = TCZNextAction::naParentNextSibling;
  }

 private:
  String ExpandID();
  bool Passes() const { return FIsRegistered != Invert; }

  bool FIsRegistered{false};
};

void TCZIfCOMClassRegistered::Describe(TClassBuilder<TCZIfCOMClassRegistered>& self) {
  self.StoredAs(u"action.com.ifregistered")
      .Action({.Name = u"If COM Class Registered", .HelpTopic = 5080, .QuickHelp = u"Plugins\\IfCOMReg.html"});
  CZ_PROPERTIES(self, CLSID, ProgID, UseProgID, Invert, FailIfNotRegistered);
}

bool TCZIfCOMClassRegistered::Execute() {
  const String id = ExpandID();
  FIsRegistered = CanCreate(id);
  SendMessage(u"COM Class " + id + (FIsRegistered ? u" is registered." : u" is not registered."));
  if (FailIfNotRegistered) return Passes();
  if (!Passes()) SetActionStatus(bsCompletedSkipped);
  return true;
}

String TCZIfCOMClassRegistered::ExpandID() {
  if (UseProgID) {
    if (const std::optional<String> progID = TryExpandExpression(u"Programmatic ID", ProgID)) return *progID;
    throw EFailAction(u"Programmatic ID is invalid.");
  }
  const std::optional<String> text = TryExpandExpression(u"Class ID (GUID)", CLSID);
  if (!text) throw EFailAction(u"Class ID (GUID) is invalid.");
  String classID = WithBraces(*text);
  if (!IsGUIDString(classID)) throw EFailAction(u"Class ID " + classID + u" is not a valid GUID.");
  return classID;
}

}  // namespace

String WithBraces(StringView classID) {
  return classID.starts_with(u'{') || classID.ends_with(u'}') ? String(classID) : u"{" + classID + u"}";
}

const TClassInfo& IfCOMClassRegistered() { return TCZIfCOMClassRegistered::Class(); }

}  // namespace Norvik::FilePackage
