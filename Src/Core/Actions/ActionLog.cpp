// What an action reports: messages and their groups, progress and metrics.

#include <cstring>

#include "Core/Actions/Action.h"
#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionRunState.h"
#include "Core/Actions/OutputMonitor.h"
#include "Core/Actions/StatusMessage.h"
#include "Core/Classes/PropertyText.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Core {
namespace {

/// Every message is looked through, and nearly all are one line, or lines that a program's reader joined already as
/// the log keeps them: by CR LF, without a final break. Four characters are tested at a time for one below CR, and only
/// where one is found does it look at each.
bool IsNormal(StringView text) {
  constexpr uint64_t Lanes = 0x0001'0001'0001'0001;
  constexpr uint64_t HighBits = 0x8000'8000'8000'8000;
  for (size_t at = 0; at < text.size();) {
    if (at + 4 <= text.size()) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + at, sizeof word);
      // A lane below 14 borrows into its high bit, which it did not have; no lane borrows while none is below.
      if (((word - 14 * Lanes) & ~word & HighBits) == 0) {
        at += 4;
        continue;
      }
    }
    // An LF that is not a CR's, or a CR without its LF or at the end.
    if (text[at] == u'\n') return false;
    if (text[at] == u'\r' && (at + 2 >= text.size() || text[at + 1] != u'\n')) return false;
    at += text[at] == u'\r' ? 2 : 1;
  }
  return true;
}

/// The lines joined by CR LF, without a final break.
void NormaliseLines(String& text) {
  if (IsNormal(text)) return;
  text = AdjustLineBreaks(text);
  if (text.ends_with(LineBreak)) text.resize(text.size() - LineBreak.size());
}

String ShortenToOneLine(String text) {
  constexpr size_t MaxLength = 50;
  if (text.size() > MaxLength) text.replace(MaxLength, String::npos, u"...");
  std::ranges::replace(text, u'\r', u' ');
  std::ranges::replace(text, u'\n', u' ');
  return text;
}

}  // namespace

void TCZAction::SendMessage(StringView text, TStatusTag tag) { Send(text, tag, TLineBreaks::Any); }

void TCZAction::SendLines(StringView lines, TStatusTag tag) { Send(lines, tag, TLineBreaks::Joined); }

void TCZAction::Send(StringView text, TStatusTag tag, TLineBreaks breaks) {
  Ref<ICZActionContext> context;
  {
    const std::lock_guard guard(FLock);
    if (!FRun || ObjectStates.Contains(TObjectState::osDestroying)) return;
    if (tag == Error) {
      ++FErrorCount;
      FErrors.append(FErrors.empty() ? StringView() : LineBreak).append(text);
    }
    if (SuppressStatusMessages) return;
    // With nothing to pass it through, a message goes straight to the log, and this one look at the action serves.
    if (OutputMonitors.empty() && !FRun->LogBuffer && !HasScriptText(u"OnStatusMessage")) {
      context = FRun->Context;
      std::vector<TStatusTag>& stack = FRun->StatusStack;
      if (!stack.empty()) stack.back() = std::max(stack.back(), tag);
    }
  }
  if (context) {
    if (breaks == TLineBreaks::Joined || IsNormal(text)) {
      context->SendMessage(*this, text, tag);
    } else {
      String shown(text);
      NormaliseLines(shown);
      context->SendMessage(*this, shown, tag);
    }
    return;
  }

  String shown(text);
  if (!OutputMonitors.empty() && !MonitorActionOutput(shown, tag)) return;
  ProcessStatusMessage(std::move(shown), tag);
  CheckStatusStack(tag);
}

/// Whether anything of the message is left to log.
bool TCZAction::MonitorActionOutput(String& text, TStatusTag& tag) {
  TMonitoredMessage message{.Text = std::move(text), .Tag = tag};
  if (const std::lock_guard guard(FLock); !FRun || FRun->MonitoringSuspensions == 0) {
    for (const Ref<TCZActionOutputMonitor>& monitor : OutputMonitors) monitor->MonitorOutput(*this, message);
  }
  message.Terminate(*this);
  text = std::move(message.Text);
  tag = message.Tag;
  return !message.IsSuppressed;
}

void TCZAction::ProcessStatusMessage(String text, TStatusTag tag) {
  NormaliseLines(text);
  // What the script logs itself goes neither through the script nor into the variable.
  const bool hasScript = HasScriptText(u"OnStatusMessage");
  const bool isNested = hasScript && FInStatusMessageScript.exchange(true);
  if (hasScript && !isNested) {
    const Finally leaveScript([&] { FInStatusMessageScript = false; });
    RunStatusMessageScript(text, tag);
  }

  std::unique_lock guard(FLock);
  if (!FRun) return;
  if (FRun->LogBuffer && !isNested && !SuppressStatusMessages) FRun->LogBuffer->append(text).append(LineBreak);
  const Ref<ICZActionContext> context = FRun->Context;
  guard.unlock();
  if (context) context->SendMessage(*this, text, tag);
}

void TCZAction::RunStatusMessageScript(String& text, TStatusTag& tag) {
  const auto message = New<TActionStatusMessageScriptImpl>(text, tag);
  TScriptOutcome outcome{};
  try {
    outcome =
        RunScriptEvent(u"OnStatusMessage", {{u"StatusMessage", CoreScriptingService().GetDispatchWrapper(message)}});
  } catch (const std::exception& error) {
    throw Exception(u"Could not execute OnStatusMessage script : " + ExceptionMessage(error));
  }
  if (outcome == TScriptOutcome::Failed) throw Exception(u"OnStatusMessage script failed to compile.");
  text = message->GetMessageText();
  if (!EnumName(message->StatusTag).empty()) tag = message->StatusTag;
}

/// Logs an error where nobody is left to catch a failure of the "OnStatusMessage" script.
void TCZAction::ReportError(StringView text) {
  try {
    SendMessage(text, Error);
  } catch (const std::exception&) {
    if (const auto context = GetActionContext()) context->SendMessage(*this, text, Error);
  }
}

bool TCZAction::Fail(std::initializer_list<StringView> texts) {
  for (const StringView text : texts) SendMessage(text, Error);
  return false;
}

bool TCZAction::Fail(StringView text) {
  SendMessage(text, Error);
  return false;
}

void TCZAction::SendMessageFromScript(std::span<const Variant> arguments) {
  if (arguments.empty() || arguments.size() > 2) return;
  const int tag = arguments.size() == 2 ? arguments[1].AsInteger() : 0;
  if (EnumInfo<TStatusTag>().NameOf(tag).empty()) throw EArgumentException(u"Invalid status tag : " + IntToStr(tag));
  SendMessage(arguments[0].AsString(), static_cast<TStatusTag>(tag));
}

String TCZAction::MaskSecrets(StringView text) {
  const Ref<ICZActionContext> context = GetActionContext();
  return context ? context->MaskSecrets(*this, text) : String(text);
}

String TCZAction::GetErrors() const {
  const std::lock_guard guard(FLock);
  return FErrors;
}

void TCZAction::SetErrors(StringView errors) {
  const std::lock_guard guard(FLock);
  FErrors = errors;
}

void TCZAction::StartMessageGroup(StringView name, TMessageGroupType type, TStatusTag tag) {
  const Ref<ICZActionContext> context = GetActionContext();
  if (!context || SuppressStatusMessages) return;
  context->SendStartMessageGroup(*this, name, type, tag);
  const std::lock_guard guard(FLock);
  if (FRun) FRun->StatusStack.push_back(tag);
}

void TCZAction::EndMessageGroup(std::optional<TStatusTag> tag) {
  std::unique_lock guard(FLock);
  if (!FRun || FRun->StatusStack.empty()) return;
  const Ref<ICZActionContext> context = FRun->Context;
  std::vector<TStatusTag>& stack = FRun->StatusStack;
  const TStatusTag endTag = tag.value_or(stack.back());
  stack.pop_back();
  CheckStatusStack(endTag);
  guard.unlock();
  context->SendEndMessageGroup(*this, endTag);
}

bool TCZAction::IsInMessageGroup() const {
  const std::lock_guard guard(FLock);
  return FRun && !FRun->StatusStack.empty();
}

void TCZAction::CheckStatusStack(TStatusTag tag) {
  const std::lock_guard guard(FLock);
  if (FRun && !FRun->StatusStack.empty()) FRun->StatusStack.back() = std::max(FRun->StatusStack.back(), tag);
}

void TCZAction::SuspendMonitoring() {
  const std::lock_guard guard(FLock);
  if (FRun) ++FRun->MonitoringSuspensions;
}

void TCZAction::ResumeMonitoring() {
  const std::lock_guard guard(FLock);
  if (FRun && FRun->MonitoringSuspensions > 0) --FRun->MonitoringSuspensions;
}

void TCZAction::DoLogActionProperties() {
  StartMessageGroup(u"Action Properties", TMessageGroupType::gtActionProperties);
  try {
    TStringList hidden;
    GetHiddenProperties(hidden);
    for (const TPropertyInfo* property : GetPropertyList(*this, TPropertyOrder::ByName)) {
      if (hidden.Contains(property->Name) || !property->IsStored(*this)) continue;
      const bool isSecret = property->PassPhrase || property->Attachments.Find<TMaskedInLog>();
      const String value = isSecret ? String(PasswordMask) : MaskSecrets(GetPropAsString(*this, *property));
      SendMessage(property->Name + u" = " + ShortenToOneLine(value));
    }
  } catch (const std::exception& error) {
    ReportError(u"Error logging action properties: " + ExceptionMessage(error));
  }
  EndMessageGroup(Information);
}

void TCZAction::SendProgress(StringView statusText, int percent) {
  if (!Os::IsIDE() || (percent == FLastProgress && statusText.empty())) return;
  FLastProgress = std::clamp(percent, 0, 100);
  if (const auto context = GetActionContext()) context->SendProgress(*this, statusText, percent);
}

void TCZAction::SendMetricInt(StringView category, StringView name, int value, TMetricKind kind) {
  if (const auto context = GetActionContext()) context->SendMetricInt(*this, category, name, value, kind);
}

void TCZAction::SendMetricString(StringView category, StringView name, StringView value, TMetricKind kind) {
  if (const auto context = GetActionContext()) context->SendMetricString(*this, category, name, value, kind);
}

void TCZAction::SetLogTitle(StringView title) {
  if (const auto context = GetActionContext()) context->SendSetLogTitleMessage(title);
}

void TCZAction::Synchronize(const std::function<void()>& method) {
  if (const auto context = GetActionContext()) Os::IsIDE() ? context->Synchronize(method) : method();
}

}  // namespace Norvik::Core
