/*
 * Collects the problems found in actions, one record for each action, stamped with the action list
 * named last. A record enters the list directly through `AddActionValidationError`, or starts as a
 * `Draft` that `Keep` adds once it proves needed. `FSpare` lets both ways reuse a discarded
 * record, but only when its reference count shows that nobody else holds it.
 */
#include "Core/Utils/ValidationErrors.h"

#include <algorithm>

#include "Core/IoC/IoC.h"

namespace Norvik::Core {

void TCZActionValidationError::AddError(StringView propertyName, StringView message, StringView optionsName) {
  // Both lists grow together, so an index means the same problem in each, even when `optionsName`
  // is empty.
  FErrors.Add(propertyName + u"=" + message);
  FErrorOptions.Add(optionsName);
}

// Empties the two lists only; the action's ids, description and image index stay until the record
// is added to a list again.
void TCZActionValidationError::Clear() {
  FErrors.Clear();
  FErrorOptions.Clear();
}

void TCZActionValidateErrorList::SetActionList(StringView id, StringView name) {
  FActionListID = id;
  FActionListName = name;
}

Ref<ICZActionValidationError> TCZActionValidateErrorList::AddActionValidationError(StringView actionID,
                                                                                   StringView description,
                                                                                   int imageIndex) {
  // Taking the spare out of its field leaves this local as the one share the list holds, so a
  // count of 1 means the record is free.
  Ref<ICZActionValidationError> error = std::exchange(FSpare, nullptr);
  if (error && error->GetRefCount() == 1) {
    error->Clear();
  } else {
    error = New<TCZActionValidationError>();
  }
  error->ActionID = actionID;
  error->ActionDesc = description;
  error->ActionListID = FActionListID;
  error->ActionListName = FActionListName;
  error->ImageIndex = imageIndex;
  return FErrors.emplace_back(error);
}

Ref<ICZActionValidationError> TCZActionValidateErrorList::Draft() {
  if (FSpare && FSpare->GetRefCount() == 1) {
    FSpare->Clear();
  } else {
    FSpare = New<TCZActionValidationError>();
  }
  return FSpare;
}

void TCZActionValidateErrorList::Keep(const Ref<ICZActionValidationError>& draft, StringView actionID,
                                      StringView description, int imageIndex) {
  // The record now belongs to the list, so the next `Draft` must not find it as the spare.
  if (FSpare == draft) FSpare = nullptr;
  draft->ActionID = actionID;
  draft->ActionDesc = description;
  draft->ActionListID = FActionListID;
  draft->ActionListName = FActionListName;
  draft->ImageIndex = imageIndex;
  FErrors.push_back(draft);
}

void TCZActionValidateErrorList::Remove(const ICZActionValidationError* error) {
  const auto found = std::ranges::find(FErrors, error, &Ref<ICZActionValidationError>::Get);
  if (found == FErrors.end()) return;
  // Taken before the erase, which invalidates `found` and could otherwise drop the last share of
  // the record. Its problems are cleared only on reuse, so a caller still holding it can read
  // them.
  FSpare = *found;
  std::erase_if(FErrors, [&](const auto& held) { return held.Get() == error; });
}

Ref<ICZActionValidationError> TCZActionValidateErrorList::GetValidationErrors(int index) const {
  return index >= 0 && index < GetErrorCount() ? FErrors[index] : nullptr;
}

void RegisterValidationErrorListTypes() {
  TCoreIoCRegister::RegisterType<ICZActionValidateErrorList>(TLifetime::PerResolve);
}

}  // namespace Norvik::Core
