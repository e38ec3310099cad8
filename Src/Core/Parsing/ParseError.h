#pragma once

#include "Core/Parsing/TextPosition.h"

namespace Norvik::Core {

template <class TErrorType>
struct TParseError {
  /// The whole message, with its snippet.
  String Description;
  TTextPositionRange Range;
  TErrorType Type;
};

/// "[...before‸after...]": some 50 characters of `text` around two neighbouring tokens, which are views into it, with a
/// caret between them. A token that does not exist is empty.
String ErrorSnippet(StringView text, StringView previousToken, StringView currentToken);

/// The form that the errors of every parser have.
String ParseErrorDescription(StringView message, StringView snippet);

}  // namespace Norvik::Core
