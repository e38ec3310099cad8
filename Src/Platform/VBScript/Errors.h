#pragma once

#include "Platform/Automation/Dispatch.h"

namespace Norvik::VBScript {

/// The error numbers that the interpreter raises itself. Those from 1000 on are found while compiling.
enum class TError : int32_t {
  InvalidCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  ArrayIsFixed = 10,
  DivisionByZero = 11,
  TypeMismatch = 13,
  OutOfStringSpace = 14,
  OutOfStackSpace = 28,
  FileNotFound = 53,
  ObjectNotSet = 91,
  InvalidUseOfNull = 94,
  ObjectRequired = 424,
  CannotCreateObject = 429,
  NameNotFound = 432,
  UnknownMember = 438,
  UnsupportedLocale = 447,
  ArgumentNotOptional = 449,
  WrongArguments = 450,
  NotACollection = 451,
  UnsupportedType = 458,
  InvalidPicture = 481,
  UndefinedVariable = 500,
  IllegalAssignment = 501,
  UnqualifiedReference = 505,
  UndefinedClass = 506,
  RegExpSyntax = 5017,

  NestedTooDeeply = 1001,
  Syntax = 1002,
  ExpectedOpening = 1005,
  ExpectedClosing = 1006,
  ExpectedBracket = 1007,
  ExpectedIdentifier = 1010,
  ExpectedEquals = 1011,
  ExpectedIf = 1012,
  ExpectedTo = 1013,
  ExpectedEnd = 1014,
  ExpectedFunction = 1015,
  ExpectedSub = 1016,
  ExpectedThen = 1017,
  ExpectedWend = 1018,
  ExpectedLoop = 1019,
  ExpectedNext = 1020,
  ExpectedCase = 1021,
  ExpectedSelect = 1022,
  ExpectedExpression = 1023,
  ExpectedStatement = 1024,
  ExpectedEndOfStatement = 1025,
  ExpectedInteger = 1026,
  ExpectedWith = 1029,
  InvalidNumber = 1031,
  InvalidCharacter = 1032,
  UnterminatedString = 1033,
  InvalidMe = 1037,
  InvalidExit = 1039,
  NameRedefined = 1041,
  ParenthesesInSubCall = 1044,
  ExpectedLiteral = 1045,
  ExpectedIn = 1046,
  ExpectedClass = 1047,
  MustBeInClass = 1048,
  ExpectedAccessor = 1049,
  ExpectedProperty = 1050,
  SecondDefault = 1052,
  LifetimeArguments = 1053,
  AccessorWithoutArgument = 1054,
  DefaultMustBePublic = 1057,
  DefaultMustBeGet = 1058,
};

inline constexpr StringView RuntimeErrorSource = u"VBScript runtime error";

/// "Unknown runtime error" for a number that the language does not define.
StringView ErrorText(int32_t number);

/// What the `Err` object holds.
struct TErrorInfo {
  int32_t Number{0};
  String Source;
  String Description;
  String HelpFile;
  int32_t HelpContext{0};
};

/// An error that `On Error Resume Next` can catch.
class EVBScriptError : public Exception {
 public:
  explicit EVBScriptError(TErrorInfo info) : Exception(info.Description), Info(std::move(info)) {}
  /// The message may say more than `Err.Description`, such as the name that failed.
  EVBScriptError(TErrorInfo info, StringView message) : Exception(message), Info(std::move(info)) {}

  TErrorInfo Info;
  /// From 1; 0 until the failing statement has put its own in.
  int Line{0};
  int Column{0};
};

/// The language's own number for a result code such as &h8007000E (7, "Out of memory"); any other is kept.
int32_t LanguageErrorNumber(int32_t number);

/// `subject` is the name that the message quotes, if any.
[[noreturn]] void Raise(TError error, StringView subject = {});
[[noreturn]] void RaiseCompileError(TError error, int line, int column);
/// The error for a failed call of a member of the host.
EVBScriptError ResultError(THResult result, StringView member);
/// The exception that is being handled, as a script sees it. One that scripts must not see is raised again.
EVBScriptError CurrentError();

}  // namespace Norvik::VBScript
