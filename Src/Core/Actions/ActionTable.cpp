// What every action stores and shows.

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionScript.h"

namespace Norvik::Core {
namespace {

void DescribeEvents(TActionBuilder& self) {
  constexpr auto flag = [](StringView name) { return TScriptParamInfo{name, TScriptParamType::ptVar, u"Boolean"}; };
  self.Event(u"Condition", {});
  self.Event(u"BeforeAction", {{u"Action"}, flag(u"SkipAction")});
  self.Event(u"AfterAction", {{u"Action"}, flag(u"ActionResult"), flag(u"Continue")});
  self.Event(u"OnStatusMessage",
             {{u"Action"}, {.Name = u"StatusMessage", .TypeName = u"TActionStatusMessageScriptImpl"}});
  self.Event(u"OnRetry", {{u"Action"}, {u"CurrentRetry"}, flag(u"AllowRetry")});
}

void DescribeCaptions(TActionBuilder& self) {
  self.Section(u"Behaviour");
  self.About(u"Enabled").Caption();
  self.About(u"IgnoreFailure").Caption(u"Ignore Failure");
  self.About(u"PauseInterval").Caption(u"Pause Interval");
  self.About(u"MaxRetryAttempts").Caption(u"Retry Attempts");
  self.About(u"RetryPauseInterval").Caption(u"Retry Pause Interval");
  self.Section(u"Run As User");
  self.About(u"ImpersonateUser").Caption(u"Enable Run As User");
  self.About(u"ImpersonateUserName").Caption(u"Username");
  self.About(u"ImpersonateUseNetCredOnly").Caption(u"Use Network Credentials Only");
  self.Section(u"Logging");
  self.About(u"ActionLogTitle").Caption(u"Action Log Title");
  self.About(u"ExpandActionLogTitle").Caption(u"Expand Action Log Title");
  self.About(u"LogToVariable").Caption(u"Log To Variable");
  self.About(u"LogActionProperties").Caption(u"Log Action Properties");
  self.About(u"HideActionFromLog").Caption(u"Hide Action From Log");
  self.About(u"SuppressStatusMessages").Caption(u"Suppress Log Messages");
  self.Section(u"Identity");
  self.About(u"ActionName").Caption(u"Action Name");
  self.About(u"ActionPackage").Caption(u"Package");
  self.Section(u"Description");
  self.About(u"Description").Caption();
  self.About(u"ActionComment").Caption(u"Comment");
  self.Section();
}

constexpr std::pair<StringView, StringView> HelpTexts[] = {
    {u"Description",
     u"Describes the purpose of the action.\r\n\r\nClear this property to revert to an automatic description."},
    {u"ActionComment",
     u"Allows you to add documentation to the action instance\r\n\r\n"
     u"This property is visible in the Runtime tab of the action property page."},
    {u"Enabled", u"Enables/Disables the Action"},
    {u"IgnoreFailure",
     u"If set, failure of the action will be ignored (the action will always be treated as if it succeeded.)"},
    {u"PauseInterval", u"Interval (ms) to pause after completing action"},
    {u"MaxRetryAttempts", u"The number of retry attempts to make if the action fails"},
    {u"ActionLogTitle",
     u"Sets a different title for the action for logging purposes. This title is only ever used in the Log.\r\n\r\n"
     u"Clear this property to revert to the Description."},
    {u"ExpandActionLogTitle", u"Expand variables in the Action Log Title"},
    {u"LogToVariable", u"Sets the value of the specified variable to the output of the action"},
    {u"LogActionProperties", u"Records the properties of the action to the log before the action runs"},
    {u"HideActionFromLog", u"Hide the action from the log unless it executes in error"},
    {u"RetryPauseInterval", u"The length of time to wait between retries (in ms)"},
    {u"SuppressStatusMessages", u"Prevents logging of the action messages"},
    {u"ActionPackage", u"The action is loaded from this action package file."},
    {u"ActionName", u"The action name, as shown in the Action Types list."},
};

}  // namespace

void TCZAction::Describe(TClassBuilder<TCZAction>& self) {
  using T = TCZAction;
  self.Action({.Name = u"CorzelleAction", .DefaultProperty = u"Description"});
  self.Property(u"ID", &T::GetObjectID, &T::SetObjectID);
  self.Property(u"ActionTypeID", &T::GetActionTypeID, &T::SetActionTypeID);
  self.Property(u"Description", &T::GetDescription, &T::SetDescription).StoredIf(&T::IsDescriptionStored);
  self.Property(u"IgnoreFailure", &T::GetIgnoreFailure, &T::SetIgnoreFailure).Default(false);
  self.Property(u"Condition", &T::GetCondition);
  CZ_PROPERTY(self, Enabled).Default(true);
  CZ_PROPERTY(self, Locked).Default(false);
  CZ_PROPERTY(self, NodeCollapsed).NotStored();
  self.Property(u"ActionLogTitle", &T::GetActionLogTitle, &T::SetActionLogTitle).StoredIf(&T::IsLogTitleStored);
  self.Property(u"PauseInterval", &T::GetPauseInterval, &T::SetPauseInterval).Default(0);
  self.Property(u"ChildActionCount", &T::GetChildActionCount);
  self.Property(u"HasChildActions", &T::GetHasChildActions);
  self.Property(u"ActionName", &T::InternalGetActionName).NonSearch();
  CZ_PROPERTY(self, ActionComment);
  CZ_PROPERTY(self, SuppressStatusMessages).Default(false);
  CZ_PROPERTY(self, LogToVariable).NamesVariable();
  CZ_PROPERTY(self, MaxRetryAttempts).Default(0);
  CZ_PROPERTY(self, RetryPauseInterval).Default(1000);
  CZ_PROPERTY(self, ExpandActionLogTitle).Default(true);
  CZ_PROPERTY(self, ActionTextColor).Default(0).Forced();
  // Files carry it for those who read them; what they hold is ignored.
  self.Property(u"ActionDescription", &T::GetFormattedDescription, [](T&, StringView) {}).NotStored().Forced();
  self.Property(u"InstanceID", &T::GetInstanceID);
  CZ_PROPERTY(self, LogActionProperties).Default(false);
  CZ_PROPERTY(self, HideActionFromLog).Default(false);
  self.Property(u"ActionPackage", &T::GetActionPackage).ShownReadOnly();
  self.Property(u"ErrorCount", &T::GetErrorCount);
  self.Property(u"Errors", &T::GetErrors);
  self.Property(u"TimedOut", &T::GetTimedOut);
  self.Property(u"RetryCount", &T::GetRetryCount);

  for (const StringView secret : {u"Password", u"EncryptedPassword", u"Cookie"}) self.About(secret).NonSearch();
  for (const auto& [property, text] : HelpTexts) self.About(property).Help(text);
  DescribeCaptions(self);
  DescribeEvents(self);
}

}  // namespace Norvik::Core
