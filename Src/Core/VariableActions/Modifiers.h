#pragma once

// What Set Variable can do to a text before it stores it.

#include "Core/Actions/ActionTypes.h"

namespace Norvik::Core {

CZ_ENUM(TCZSetVariableModifier, smNone, smTrim, smTrimLeft, smTrimRight, smIncludeTrailingBackSlash,
        smExcludeTrailingBackSlash, smExtractFileName, smExtractFilePath, smExtractFileDrive, smExtractFileExt,
        smShortFileName, smAddQuotes, smAddDoubleQuotes, smStripQuotes, smIncrement, smDeincrement, smLowerCase,
        smUpperCase, smEncrypt, smDecrypt, smRemoveFileExt);

struct TVariableModifier {
  /// These two are for editors.
  StringView Name;
  StringView Explanation;
  /// Nothing for a text that it does not apply to. Null for `smNone`.
  std::optional<String> (*Apply)(const ICZAction& action, StringView text) = nullptr;
  StringView Message;
  /// The warning when it did not apply.
  StringView Refusal;
};

const TVariableModifier& ModifierOf(TCZSetVariableModifier modifier);

}  // namespace Norvik::Core
