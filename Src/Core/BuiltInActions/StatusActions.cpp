// The actions that tell the host how the build is doing. A host need not listen.

#include "Core/Actions/Action.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/Scripting/ScriptFunctions.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

class TCZSetEstimatedProgressTotalAction final : public TCZAction {
  CZ_CLASS(TCZSetEstimatedProgressTotalAction, TCZAction)
 public:
  String EstimatedProgressTotal{u"100"};

  String GetFormattedDescription() const override { return GetActionName() + u" to " + EstimatedProgressTotal; }

 protected:
  bool Execute() override;
};

void TCZSetEstimatedProgressTotalAction::Describe(TClassBuilder<TCZSetEstimatedProgressTotalAction>& self) {
  self.StoredAs(u"action.setprogress")
      .Action({.Name = u"Set Estimated Progress Total (Deprecated)",
               .HelpTopic = 6920,
               .QuickHelp = u"Plugins\\SetEstimatedProgressTotal.html"});
  CZ_PROPERTY(self, EstimatedProgressTotal);
}

bool TCZSetEstimatedProgressTotalAction::Execute() {
  const std::optional<String> text = TryExpandExpression(u"Estimated Progress Total", EstimatedProgressTotal);
  if (!text) return false;
  const std::optional<int> total = TryStrToInt(*text);
  if (!total) return Fail(u"Unable to convert new progress to integer: " + *text);
  if (*total <= 0) return Fail(u"The new progress total must be greater than zero");
  if (const auto tellHost = SetEstimatedProgressTotalMethod.Get()) {
    tellHost(*total);
    SendMessage(u"Set estimated progress total to " + IntToStr(*total));
  }
  return true;
}

class TCZSetBuildStatusMessage final : public TCZAction {
  CZ_CLASS(TCZSetBuildStatusMessage, TCZAction)
 public:
  String StatusMessage;
  bool SetBold{false};
  bool IsBold{false};
  bool SetColour{false};
  int32_t TheColour{0};

  String GetFormattedDescription() const override { return GetActionName() + u" to \"" + StatusMessage + u"\""; }

 protected:
  bool Execute() override;
};

void TCZSetBuildStatusMessage::Describe(TClassBuilder<TCZSetBuildStatusMessage>& self) {
  self.StoredAs(u"action.setstatus")
      .Action({.Name = u"Set Build Status Message",
               .HelpTopic = 6910,
               .QuickHelp = u"Plugins\\SetBuildStatusMessage.html"});
  CZ_PROPERTIES(self, StatusMessage, SetBold, IsBold, SetColour);
  CZ_PROPERTY(self, TheColour).TypeName(u"TColor");
}

bool TCZSetBuildStatusMessage::Execute() {
  const std::optional<String> text = TryExpandExpression(u"Status Message", StatusMessage, TIfBlank::Allow);
  if (!text) return false;
  if (const auto tellHost = SetBuildStatusMethodEx.Get()) {
    tellHost(MaskSecrets(*text), SetColour, TheColour, SetBold, IsBold);
    SendMessage(u"Set status message to " + *text);
  }
  SendMetricString(u"Build_Info", u"Build_Status", *text, TMetricKind::Singleton);
  return true;
}

}  // namespace

const TClassInfo& SetEstimatedProgressTotalAction() { return TCZSetEstimatedProgressTotalAction::Class(); }
const TClassInfo& SetBuildStatusMessageAction() { return TCZSetBuildStatusMessage::Class(); }

}  // namespace Norvik::Core
