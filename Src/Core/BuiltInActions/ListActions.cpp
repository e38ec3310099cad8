// The actions that define a stack or queue, and that work on one.

#include "Core/Actions/ActionContext.h"
#include "Core/BuiltInActions/ListBaseAction.h"
#include "Core/BuiltInActions/Registration.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

// These conditions decide only whether the action fails; the answer is saved to the variable
// beforehand in either case.
CZ_ENUM(TListEmptyFailCondition, lfFailIfEmpty, lfFailIfNotEmpty, lfDontFail);
CZ_ENUM(TListContainsFailCondition, lcFailIfContains, lcFailIfNotContains, lcDontFail);

namespace {

// Defines the list object held by the base class and empties it. Whether it is a stack or a queue
// is kept in the list, not here, so the two flags are views of one value.
class TCZListDefineAction final : public TDefineObjectAction {
  CZ_CLASS(TCZListDefineAction, TDefineObjectAction)
 public:
  TCZListDefineAction() : TDefineObjectAction(Kind) {}

  String GetFormattedDescription() const override {
    // Until there is a list its type is unknown, and `IsQueue` would answer false, so the
    // inherited text is used instead of naming a stack.
    if (!GetObject()) return Inherited::GetFormattedDescription();
    return (IsQueue() ? u"Define queue [" : u"Define stack [") + GetObjectName() + u"]";
  }

 protected:
  bool Define() override {
    // Running the action again starts from an empty list, without the items left by an earlier
    // run.
    GetList()->ClearList();
    SendMessage(GetListTypeText(GetList()) + u" [" + GetObjectName() + u"] defined");
    return true;
  }

 private:
  static constexpr TKind Kind{ListCategory, u"List name is blank", u"List object is nil - have you set the list name?",
                              u"List names cannot contain spaces."};

  Ref<ICZList> GetList() const { return GetObject().As<ICZList>(); }
  void SetList(Ref<ICZList> list) { SetObject(std::move(list)); }
  // False without a list as well, which makes `IsStack` true in that case.
  bool IsQueue() const { return GetObject() && GetList()->GetListType() == TCZListType::ltQueue; }
  // Does nothing without a list, so the list has to be set before its type.
  void SetIsQueue(bool isQueue) {
    if (GetObject()) GetList()->SetListType(isQueue ? TCZListType::ltQueue : TCZListType::ltStack);
  }
  bool IsStack() const { return !IsQueue(); }
  // Each flag sets the opposite of the other: false here makes the list a queue.
  void SetIsStack(bool isStack) { SetIsQueue(!isStack); }
};

void TCZListDefineAction::Describe(TClassBuilder<TCZListDefineAction>& self) {
  using T = TCZListDefineAction;
  self.StoredAs(u"action.stack-queue.define")
      .Action({.Name = u"Stack/Queue define", .HelpTopic = 7000, .QuickHelp = ListQuickHelp});
  self.Property(u"ListName", &T::GetObjectName, &T::SetObjectName);
  self.Property(u"ListObject", &T::GetList, &T::SetList);
  // Neither flag is stored by the action, since the list holds its own type.
  self.Property(u"IsStack", &T::IsStack, &T::SetIsStack).NotStored().LandsInChild();
  self.Property(u"IsQueue", &T::IsQueue, &T::SetIsQueue).NotStored().LandsInChild();
}

class TCZListLogItemsAction final : public TListBaseAction {
  CZ_CLASS(TCZListLogItemsAction, TListBaseAction)
 protected:
  StringView GetActionVerb() const override { return u"Log items on"; }
  String GetFailureHeading() const override { return GetListTypeText() + u" operation failed"; }
  // Reads the items without taking them off, and sends them as a single message with one item to a
  // line.
  bool DoListOperation(ICZList& list) override {
    SendMessage(Join(list.GetListItems().Lines(), LineBreak));
    return true;
  }
};

void TCZListLogItemsAction::Describe(TClassBuilder<TCZListLogItemsAction>& self) {
  self.StoredAs(u"action.stack-queue.logitems").Action({.Name = u"Stack/Queue Log Items", .HelpTopic = 7090});
}

class TCZListPushAction final : public TListBaseAction {
  CZ_CLASS(TCZListPushAction, TListBaseAction)
 public:
  String Item;
  // On by default here, whereas the pop, peek and insert actions leave text unexpanded unless told
  // otherwise.
  bool ExpandVars{true};
  bool AddMultipleItems{false};

 protected:
  StringView GetActionVerb() const override { return u"Push items on"; }
  String GetFailureHeading() const override { return u"Push operation failed"; }
  bool DoListOperation(ICZList& list) override;
};

void TCZListPushAction::Describe(TClassBuilder<TCZListPushAction>& self) {
  self.StoredAs(u"action.stack-queue.push").Action({.Name = u"Stack/Queue Push Item", .HelpTopic = 7010});
  CZ_PROPERTIES(self, Item, ExpandVars, AddMultipleItems);
}

// Makes one short line for the log; the pushed item is not affected. The cut comes first, so line
// breaks count towards the 20 characters, and with the dots the result has at most 23.
// "abc\r\ndef" becomes "abc def".
String Abbreviate(String text) {
  constexpr size_t MaxLength = 20;
  if (text.size() > MaxLength) text.replace(MaxLength, String::npos, u"...");
  std::ranges::replace(text, u'\r', u' ');
  std::erase(text, u'\n');
  return text;
}

bool TCZListPushAction::DoListOperation(ICZList& list) {
  const std::optional<Os::TTracedText> item = ExpandIf(ExpandVars, u"Item to push", Os::TTracedText::Data(Item));
  if (!item) return false;
  // Nothing to push is a success, not a failure: an expression that expands to empty text leaves
  // the list as it was.
  if (item->empty()) return true;
  // The split follows the expansion, so a variable that holds three lines gives three items.
  if (AddMultipleItems) {
    // Each line keeps the record of where it stands in the text.
    const std::vector<Os::TTracedText> lines = item->Lines();
    // All lines go to the list in one call, rather than one push for each.
    list.Push(lines);
    SendMessage(u"Pushed: " + IntToStr(static_cast<int>(lines.size())) + u" items");
  } else {
    list.Push(*item);
    // Secrets are masked before the text is cut. The other way round, the cut could leave a piece
    // of a secret that is no longer recognized.
    SendMessage(u"Pushed: " + Abbreviate(MaskSecrets(item->Text())));
  }
  return true;
}

/// Finds something out about a list, and gives it to a variable if there is one.
class TListQueryAction : public TListBaseAction {
  CZ_CLASS(TListQueryAction, TListBaseAction)
 public:
  // When empty, the result is only logged.
  String SaveToVariable;

 protected:
  void Save(const Variant& value) {
    if (!SaveToVariable.empty()) SetVariable(SaveToVariable, value);
  }
  /// An item keeps its record in the variable.
  void Save(const Os::TTracedText& item) {
    if (!SaveToVariable.empty()) SetTracedVariable(SaveToVariable, item);
  }
};

void TListQueryAction::Describe(TClassBuilder<TListQueryAction>& self) {
  CZ_PROPERTY(self, SaveToVariable).NamesVariable();
}

/// Reads the item at the front.
class TListItemAction : public TListQueryAction {
  CZ_CLASS(TListItemAction, TListQueryAction)
 public:
  // When off, the item is delivered as it stands in the list, even if it looks like an expression.
  bool ExpandVars{false};

 protected:
  // The common end of pop and peek: expand, log, then save. If the expansion fails, the variable
  // keeps its old value and the action fails.
  bool Deliver(const Os::TTracedText& item, StringView label, StringView logPrefix) {
    const std::optional<Os::TTracedText> text = ExpandIf(ExpandVars, label, item);
    if (!text) return false;
    SendMessage(logPrefix + text->Text());
    Save(*text);
    return true;
  }
};

void TListItemAction::Describe(TClassBuilder<TListItemAction>& self) { CZ_PROPERTY(self, ExpandVars); }

// Takes an item off the list in one of two ways. Normally the base class holds the list and calls
// `DoListOperation`; with a wait time in a parallel branch, `AwaitItem` gets the item instead.
// Both end in `DeliverPopped`.
class TCZListPopAction final : public TListItemAction {
  CZ_CLASS(TCZListPopAction, TListItemAction)
 public:
  /// In seconds. Only a parallel branch waits, since elsewhere nobody could push meanwhile.
  uint32_t WaitTime{0};

  // A waiting pop is blocked inside the list, so a stop has to wake it, or it might go unnoticed
  // until the wait ends. The inherited call comes first, so that what it records is in place when
  // the waiter looks.
  void StopSignalled() override {
    Inherited::StopSignalled();
    WakeUp();
  }
  // Needs the same wake-up, as the waiter ends on a terminate request as well as on a stop signal.
  void TerminateAction() override {
    Inherited::TerminateAction();
    WakeUp();
  }

 protected:
  StringView GetActionVerb() const override { return u"Pop item from"; }
  String GetFailureHeading() const override { return u"Pop operation failed"; }
  bool DoListOperation(ICZList& list) override { return DeliverPopped(list.Pop()); }
  bool Execute() override;

 private:
  bool DeliverPopped(const Os::TTracedText& item) { return Deliver(item, u"Popped value", u"Item popped: "); }
  std::optional<Os::TTracedText> AwaitItem();
  void WakeUp() const {
    // The list may not exist, in which case there is no waiter to wake.
    if (const Ref<ICZList> list = GetList()) list->WakeWaiters();
  }
};

void TCZListPopAction::Describe(TClassBuilder<TCZListPopAction>& self) {
  self.StoredAs(u"action.stack-queue.pop").Action({.Name = u"Stack/Queue Pop", .HelpTopic = 7020});
  CZ_PROPERTY(self, WaitTime);
}

bool TCZListPopAction::Execute() {
  const Ref<ICZActionContext> context = GetActionContext();
  // Without a wait time or outside a parallel branch the ordinary path is taken, which pops at
  // once through `DoListOperation`.
  if (WaitTime == 0 || !context || !context->GetIsAsync()) return Inherited::Execute();
  // This path bypasses the inherited `Execute`, so it has to turn exceptions, the timeout among
  // them, into a failure itself.
  try {
    const std::optional<Os::TTracedText> item = AwaitItem();
    return item ? DeliverPopped(*item) : Fail(GetFailureHeading());
  } catch (const std::exception& error) {
    return Fail({GetFailureHeading(), ExceptionMessage(error)});
  }
}

/// Nothing when there is no list, and empty text after a stop. The list is held to pop, but not to wait.
std::optional<Os::TTracedText> TCZListPopAction::AwaitItem() {
  // Set once, before the loop, so that all rounds share one time limit. With a `WaitTime` of 10, a
  // round that ends after 4 seconds without an item leaves 6 for the next.
  const Os::TDeadline deadline = std::chrono::seconds(WaitTime);
  // Used by the loop and also handed to the wait, so that both end on the same condition.
  const auto isStopped = [this] { return IsStopSignalled() || IsTerminateRequested(); };
  // Kept outside the lambda because the wait needs the list after `WithObject` has returned.
  Ref<ICZList> list;
  std::optional<Os::TTracedText> item;
  const auto tryPop = [&](IProjectObject& object) {
    list = Ref(&dynamic_cast<ICZList&>(object));
    item = list->TryPop();
    // Always true, even if no item was there, so that a false result of `WithObject` means that
    // the list could not be used.
    return true;
  };
  while (!isStopped()) {
    // One return for two outcomes: without a list `item` is still empty, and otherwise it holds
    // what was popped. An empty list gives neither, and goes on to the wait.
    if (!WithObject(tryPop) || item) return item;
    // A wait that returns false has either run out of time or been stopped, and the second test
    // tells them apart. After a true result the loop tries again rather than relying on the item,
    // since another branch may have taken it first.
    if (!list->WaitForItem(deadline, isStopped) && !isStopped()) {
      throw Exception(u"Timeout occured while waiting on the list");
    }
  }
  return Os::TTracedText();
}

// Delivers an item just as pop does, but gets it with `Peek` and has no waiting path of its own.
class TCZListPeekAction final : public TListItemAction {
  CZ_CLASS(TCZListPeekAction, TListItemAction)
 protected:
  StringView GetActionVerb() const override { return u"Peek item from"; }
  String GetFailureHeading() const override { return u"Peek operation failed"; }
  bool DoListOperation(ICZList& list) override { return Deliver(list.Peek(), u"Peeked value", u"Item peeked: "); }
};

void TCZListPeekAction::Describe(TClassBuilder<TCZListPeekAction>& self) {
  self.StoredAs(u"action.stack-queue.peek").Action({.Name = u"Stack/Queue Peek", .HelpTopic = 7030});
}

class TCZListGetCountAction final : public TListQueryAction {
  CZ_CLASS(TCZListGetCountAction, TListQueryAction)
 protected:
  StringView GetActionVerb() const override { return u"Count items on"; }
  String GetFailureHeading() const override { return u"Get count operation failed"; }
  bool DoListOperation(ICZList& list) override {
    // Turned into text once, and that same text is both logged and saved.
    const String count = IntToStr(list.GetCount());
    SendMessage(u"Items in " + GetListTypeText() + u": " + count);
    Save(count);
    return true;
  }
};

void TCZListGetCountAction::Describe(TClassBuilder<TCZListGetCountAction>& self) {
  self.StoredAs(u"action.stack-queue.count").Action({.Name = u"Stack/Queue get Count", .HelpTopic = 7050});
}

// Puts one item at a given position. Unlike the other list actions here, it sets no failure
// heading of its own.
class TCZListInsertAction final : public TListBaseAction {
  CZ_CLASS(TCZListInsertAction, TListBaseAction)
 public:
  String Item;
  // Held as text because it may be an expression; it becomes a number only after expansion.
  String Index;
  bool ExpandVars{false};

 protected:
  StringView GetActionVerb() const override { return u"Insert item into"; }
  bool DoListOperation(ICZList& list) override;
};

void TCZListInsertAction::Describe(TClassBuilder<TCZListInsertAction>& self) {
  self.StoredAs(u"action.stack-queue.insert").Action({.Name = u"Stack/Queue Insert item", .HelpTopic = 7040});
  CZ_PROPERTIES(self, Item, Index, ExpandVars);
}

bool TCZListInsertAction::DoListOperation(ICZList& list) {
  const std::optional<Os::TTracedText> item = ExpandIf(ExpandVars, u"Item to insert", Os::TTracedText::Data(Item));
  // Expanded only if the item was, so the one test of `index` below covers both failures, and
  // `*item` can be read after it.
  const std::optional<String> index = item ? TryExpandExpression(u"Index to insert", Index) : std::nullopt;
  if (!index) return false;
  try {
    list.Insert(*item, StrToInt(*index));
  } catch (const EConvertError& error) {
    return Fail({u"Invalid index: " + Index, error.Message()});
  }
  // Unlike push, an empty item is still passed to the list; only the log line is left out.
  if (!item->empty()) SendMessage(u"Added (at index " + *index + u"): " + item->Text());
  return true;
}

class TCZListIsEmptyAction final : public TListQueryAction {
  CZ_CLASS(TCZListIsEmptyAction, TListQueryAction)
 public:
  using enum TListEmptyFailCondition;
  TListEmptyFailCondition FailIfCondition{lfFailIfEmpty};

 protected:
  StringView GetActionVerb() const override { return u"Check emptiness of"; }
  String GetFailureHeading() const override { return GetListTypeText() + u" is Empty operation failed"; }
  bool DoListOperation(ICZList& list) override {
    const bool isEmpty = list.IsEmpty();
    SendMessage(GetListTypeText() + (isEmpty ? u" is empty" : u" is not empty"));
    // Saved before the result is decided, so the variable has the answer even when the action
    // fails.
    Save(isEmpty);
    // The condition names the state that fails. An empty list fails only with `lfFailIfEmpty` and
    // a filled one only with `lfFailIfNotEmpty`; `lfDontFail` equals neither, so the action
    // succeeds both ways.
    return FailIfCondition != (isEmpty ? lfFailIfEmpty : lfFailIfNotEmpty);
  }
};

void TCZListIsEmptyAction::Describe(TClassBuilder<TCZListIsEmptyAction>& self) {
  self.StoredAs(u"action.stack-queue.isempty").Action({.Name = u"Stack/Queue is Empty", .HelpTopic = 7060});
  CZ_PROPERTY(self, FailIfCondition);
}

class TCZListClearAction final : public TListBaseAction {
  CZ_CLASS(TCZListClearAction, TListBaseAction)
 protected:
  StringView GetActionVerb() const override { return u"Clear"; }
  String GetFailureHeading() const override { return u"Clear " + GetListTypeText() + u" failed"; }
  bool DoListOperation(ICZList& list) override {
    list.ClearList();
    SendMessage(GetListTypeText() + u" cleared");
    return true;
  }
};

void TCZListClearAction::Describe(TClassBuilder<TCZListClearAction>& self) {
  self.StoredAs(u"action.stack-queue.clear").Action({.Name = u"Stack/Queue Clear", .HelpTopic = 7070});
}

// Looks for a value among the items, saves whether it was found, and fails or not by
// `FailIfCondition`. The list itself is left unchanged.
class TCZListContainsAction final : public TListQueryAction {
  CZ_CLASS(TCZListContainsAction, TListQueryAction)
 public:
  using enum TListContainsFailCondition;
  String ContainsValue;
  TListContainsFailCondition FailIfCondition{lcFailIfContains};

  String GetFormattedDescription() const override {
    // Without a list there is no type to name, so the plain action name is shown.
    return GetList() ? GetListTypeText() + u" " + GetActionVerb() + u" [" + ListName + u"]" : GetActionName();
  }

 protected:
  StringView GetActionVerb() const override { return u"Contains"; }
  String GetFailureHeading() const override {
    // Errors in the expansion are ignored because this text is itself part of a failure report,
    // and a second error would get in the way of the first.
    return GetListTypeText() + u" contains : " + ExpandExpression(ContainsValue, TExpandErrors::Ignore) + u" failed";
  }
  bool DoListOperation(ICZList& list) override {
    const String value = ExpandExpression(ContainsValue);
    const bool isFound = list.GetListItems().Contains(value);
    Save(isFound);
    // Worked out before the message, since it also sets the status of that line. With
    // `lcFailIfNotContains` and a value that is absent, the line is logged as an error and the
    // action fails; `lcDontFail` matches neither case.
    const bool fails = FailIfCondition == (isFound ? lcFailIfContains : lcFailIfNotContains);
    SendMessage(GetListTypeText() + (isFound ? u" contains : " : u" does not contain : ") + value,
                fails ? Error : Information);
    return !fails;
  }
};

void TCZListContainsAction::Describe(TClassBuilder<TCZListContainsAction>& self) {
  self.StoredAs(u"action.stack-queue.contains").Action({.Name = u"Stack/Queue Contains"});
  CZ_PROPERTIES(self, ContainsValue, FailIfCondition);
}

}  // namespace

// The only access from other files to the classes above, which are in an unnamed namespace.
const TClassInfo& ListDefineAction() { return TCZListDefineAction::Class(); }
const TClassInfo& ListLogItemsAction() { return TCZListLogItemsAction::Class(); }
const TClassInfo& ListPushAction() { return TCZListPushAction::Class(); }
const TClassInfo& ListPopAction() { return TCZListPopAction::Class(); }
const TClassInfo& ListPeekAction() { return TCZListPeekAction::Class(); }
const TClassInfo& ListGetCountAction() { return TCZListGetCountAction::Class(); }
const TClassInfo& ListInsertAction() { return TCZListInsertAction::Class(); }
const TClassInfo& ListIsEmptyAction() { return TCZListIsEmptyAction::Class(); }
const TClassInfo& ListClearAction() { return TCZListClearAction::Class(); }
const TClassInfo& ListContainsAction() { return TCZListContainsAction::Class(); }

}  // namespace Norvik::Core
