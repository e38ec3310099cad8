/*
 * Collects what an action class's table states. Property texts become rows as soon as they are
 * stated, while the name, help and events gather in one record that starts as a copy of the base
 * class's. The destructor attaches that record to the class, where `ActionInfoOf` looks it up, so
 * the facts can be read only after the builder is gone.
 */
#include "Core/Actions/ActionBuilder.h"

namespace Norvik::Core {

const TActionClassInfo& ActionInfoOf(const TClassInfo& actionClass) {
  const auto* info = actionClass.Head().Attachments.Find<TActionClassInfo>();
  if (!info) throw EArgumentException(actionClass.ClassName() + u" is not an action class");
  return *info;
}

TActionRowBuilder& TActionRowBuilder::State(TPropertyText::TKind kind, StringView text) {
  FTable.Row(TPropertyText{kind, FName, text});
  return *this;
}

TActionBuilder::TActionBuilder(const TClassInfo::TDraft& draft) : TClassBuilderBase(draft) {
  if (const auto* inherited = draft.Class.Base()->Head().Attachments.Find<TActionClassInfo>()) FInfo = *inherited;
}

TActionBuilder::~TActionBuilder() { With(std::move(FInfo)); }

TActionBuilder& TActionBuilder::StoredAs(StringView typeName) {
  TClassBuilderBase::StoredAs(typeName);
  return *this;
}

TActionBuilder& TActionBuilder::Action(const TActionInfo& info) {
  // An absent field keeps the inherited value, whereas one that is present but empty replaces it.
  FInfo.Name = info.Name.value_or(FInfo.Name);
  FInfo.HelpTopic = info.HelpTopic.value_or(FInfo.HelpTopic);
  FInfo.QuickHelp = info.QuickHelp.value_or(FInfo.QuickHelp);
  FInfo.Keywords = info.Keywords.value_or(FInfo.Keywords);
  FInfo.DefaultProperty = info.DefaultProperty.value_or(FInfo.DefaultProperty);
  return *this;
}

void TActionBuilder::Section(StringView title) { Row(TPropertyText{TPropertyText::TKind::Section, {}, title}); }

void TActionBuilder::Hidden(std::initializer_list<StringView> names) {
  for (const StringView name : names) About(name).Hidden();
}

void TActionBuilder::Event(StringView name, std::initializer_list<TScriptParamInfo> params) {
  // An inherited event of the same name is overwritten in place, parameters included, and keeps
  // its position; a new one goes last.
  const auto inherited = std::ranges::find(FInfo.Events, name, &TScriptEventInfo::Name);
  (inherited == FInfo.Events.end() ? FInfo.Events.emplace_back() : *inherited) = {name, params};
}

void TActionBuilder::KeepEvents(std::initializer_list<StringView> names) {
  // The rank is the position in `names`: with events A, B, C, keeping {C, A} leaves C, then A.
  const auto rank = [&](const TScriptEventInfo& event) { return std::ranges::find(names, event.Name); };
  std::erase_if(FInfo.Events, [&](const TScriptEventInfo& event) { return rank(event) == names.end(); });
  std::ranges::sort(FInfo.Events, {}, rank);
}

}  // namespace Norvik::Core
