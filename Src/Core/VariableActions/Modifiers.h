#pragma once

// What Set Variable can do to a text before it stores it.

#include "Core/Actions/ActionTypes.h"
#include "Platform/Files/TracedText.h"

namespace Norvik::Core {

CZ_ENUM(TCZSetVariableModifier, smNone, smTrim, smTrimLeft, smTrimRight, smIncludeTrailingBackSlash,
        smExcludeTrailingBackSlash, smExtractFileName, smExtractFilePath, smExtractFileDrive, smExtractFileExt,
        smShortFileName, smAddQuotes, smAddDoubleQuotes, smStripQuotes, smIncrement, smDeincrement, smLowerCase,
        smUpperCase, smEncrypt, smDecrypt, smRemoveFileExt);

struct TVariableModifier {
  /// These two are for editors.
  StringView Name;
  StringView Explanation;
  /// Nothing for a text that it does not apply to. Null for `smNone`. The result keeps the record of each piece of
  /// the text that it is made of (Platform/Files/TracedText.h); what the modifier makes anew is data.
  std::optional<Os::TTracedText> (*Apply)(const ICZAction& action, const Os::TTracedText& text) = nullptr;
  StringView Message;
  /// The warning when it did not apply.
  StringView Refusal;
};

const TVariableModifier& ModifierOf(TCZSetVariableModifier modifier);

}  // namespace Norvik::Core
