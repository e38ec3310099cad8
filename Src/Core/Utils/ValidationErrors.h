#pragma once

// What checking the actions before a run finds. For one thread at a time.

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

/// The problems of one action.
class TCZActionValidationError : public TWeakReferencedObject {
 public:
  String ActionID;
  String ActionDesc;
  String ActionListID;
  String ActionListName;
  int ImageIndex{-1};

  /// `optionsName` names the options object in which the user can put the problem right, if there is one.
  void AddError(StringView propertyName, StringView message, StringView optionsName = {});
  /// A "property=message" line for each problem.
  const TStringList& GetErrors() const { return FErrors; }
  const String& GetErrorOption(int index) const { return FErrorOptions[index]; }
  void Clear();

 private:
  TStringList FErrors;
  TStringList FErrorOptions;
};
using ICZActionValidationError = TCZActionValidationError;

/// A record for each action that has problems.
class TCZActionValidateErrorList : public TWeakReferencedObject {
 public:
  /// Names the target that the following records belong to.
  void SetActionList(StringView id, StringView name);
  Ref<ICZActionValidationError> AddActionValidationError(StringView actionID, StringView description, int imageIndex);
  void Remove(const ICZActionValidationError* error);
  /// An empty record that is not in the list yet. Most actions are valid and their record is never kept, so the next
  /// draft reuses it once nobody holds it.
  Ref<ICZActionValidationError> Draft();
  /// Adds a record of `Draft` to the list, as `AddActionValidationError` would have made it.
  void Keep(const Ref<ICZActionValidationError>& draft, StringView actionID, StringView description, int imageIndex);
  void Clear() { FErrors.clear(); }

  int GetErrorCount() const { return static_cast<int>(FErrors.size()); }
  /// Null for an index outside the list.
  Ref<ICZActionValidationError> GetValidationErrors(int index) const;
  auto begin() const { return FErrors.begin(); }
  auto end() const { return FErrors.end(); }

 private:
  std::vector<Ref<ICZActionValidationError>> FErrors;
  /// The record removed last or drafted last and not kept, which the next one reuses unless somebody still holds it.
  Ref<ICZActionValidationError> FSpare;
  String FActionListID;
  String FActionListName;
};
using ICZActionValidateErrorList = TCZActionValidateErrorList;

/// Lets the container make a new list for each resolve.
void RegisterValidationErrorListTypes();

}  // namespace Norvik::Core
