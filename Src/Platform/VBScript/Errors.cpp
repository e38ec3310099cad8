/*
 * Looks up the language's texts for error numbers and builds the errors that scripts see from
 * them. Failures named by number go through MakeError, which pairs the number with its text and,
 * if there is a subject, quotes it in the message. Raise and RaiseCompileError throw the result,
 * while ResultError and CurrentError return it, so that their caller decides what happens next.
 * Both tables are constant and are searched from the top.
 */
#include "Platform/VBScript/Errors.h"

#include "Platform/Automation/ScriptBackEnd.h"

namespace Norvik::VBScript {
namespace {

// The order of the rows carries no meaning, but the first match wins, so a second row with the
// same number would have no effect. Two numbers may share a text, as 7 and 1001 do.
constexpr std::pair<int32_t, StringView> ErrorTexts[] = {
    {5, u"Invalid procedure call or argument"},
    {6, u"Overflow"},
    {7, u"Out of memory"},
    {9, u"Subscript out of range"},
    {10, u"This array is fixed or temporarily locked"},
    {11, u"Division by zero"},
    {13, u"Type mismatch"},
    {14, u"Out of string space"},
    {17, u"Can't perform requested operation"},
    {28, u"Out of stack space"},
    {35, u"Sub or Function not defined"},
    {48, u"Error in loading DLL"},
    {51, u"Internal error"},
    {52, u"Bad file name or number"},
    {53, u"File not found"},
    {54, u"Bad file mode"},
    {55, u"File already open"},
    {57, u"Device I/O error"},
    {58, u"File already exists"},
    {61, u"Disk full"},
    {62, u"Input past end of file"},
    {67, u"Too many files"},
    {68, u"Device unavailable"},
    {70, u"Permission denied"},
    {71, u"Disk not ready"},
    {74, u"Can't rename with different drive"},
    {75, u"Path/File access error"},
    {76, u"Path not found"},
    {91, u"Object variable not set"},
    {92, u"For loop not initialized"},
    {94, u"Invalid use of Null"},
    {322, u"Can't create necessary temporary file"},
    {424, u"Object required"},
    {429, u"ActiveX component can't create object"},
    {430, u"Class doesn't support Automation"},
    {432, u"File name or class name not found during Automation operation"},
    {438, u"Object doesn't support this property or method"},
    {440, u"Automation error"},
    {445, u"Object doesn't support this action"},
    {446, u"Object doesn't support named arguments"},
    {447, u"Object doesn't support current locale setting"},
    {448, u"Named argument not found"},
    {449, u"Argument not optional"},
    {450, u"Wrong number of arguments or invalid property assignment"},
    {451, u"Object not a collection"},
    {458, u"Variable uses an Automation type not supported in VBScript"},
    {462, u"The remote server machine does not exist or is unavailable"},
    {481, u"Invalid picture"},
    {500, u"Variable is undefined"},
    {501, u"Illegal assignment"},
    {505, u"Invalid or unqualified reference"},
    {506, u"Class not defined"},
    {507, u"An exception occurred"},
    {1001, u"Out of memory"},
    {1002, u"Syntax error"},
    {1005, u"Expected '('"},
    {1006, u"Expected ')'"},
    {1007, u"Expected ']'"},
    {1010, u"Expected identifier"},
    {1011, u"Expected '='"},
    {1012, u"Expected 'If'"},
    {1013, u"Expected 'To'"},
    {1014, u"Expected 'End'"},
    {1015, u"Expected 'Function'"},
    {1016, u"Expected 'Sub'"},
    {1017, u"Expected 'Then'"},
    {1018, u"Expected 'Wend'"},
    {1019, u"Expected 'Loop'"},
    {1020, u"Expected 'Next'"},
    {1021, u"Expected 'Case'"},
    {1022, u"Expected 'Select'"},
    {1023, u"Expected expression"},
    {1024, u"Expected statement"},
    {1025, u"Expected end of statement"},
    {1026, u"Expected integer constant"},
    {1029, u"Expected 'With'"},
    {1031, u"Invalid number"},
    {1032, u"Invalid character"},
    {1033, u"Unterminated string constant"},
    {1037, u"Invalid use of 'Me' keyword"},
    {1039, u"Invalid 'exit' statement"},
    {1041, u"Name redefined"},
    {1044, u"Cannot use parentheses when calling a Sub"},
    {1045, u"Expected literal constant"},
    {1046, u"Expected 'In'"},
    {1047, u"Expected 'Class'"},
    {1048, u"Must be defined inside a Class"},
    {1049, u"Expected Let or Set or Get in property declaration"},
    {1050, u"Expected 'Property'"},
    {1052, u"Cannot have multiple default property/method in a Class"},
    {1053, u"Class initialize or terminate do not have arguments"},
    {1054, u"Property set or let must have at least one argument"},
    {1057, u"'Default' specification must also specify 'Public'"},
    {1058, u"'Default' specification can only be on Property Get"},
    {5017, u"Syntax error in regular expression"},
};

/// Result codes that stand for an error of the language.
constexpr std::pair<uint32_t, int32_t> ResultNumbers[] = {
    {0x80004001, 445}, {0x80004002, 430}, {0x80020003, 438}, {0x80020005, 13},  {0x80020006, 438}, {0x80020008, 458},
    {0x8002000A, 6},   {0x8002000B, 9},   {0x8002000E, 450}, {0x8002000F, 449}, {0x80020012, 11},  {0x80070002, 53},
    {0x80070003, 76},  {0x80070005, 70},  {0x8007000E, 7},   {0x80070057, 5}};

// The description keeps the plain text and only the exception's message quotes the subject. Error
// 500 with the subject `x` has the description "Variable is undefined" and the message "Variable
// is undefined: 'x'".
EVBScriptError MakeError(TError error, StringView source, StringView subject = {}) {
  const auto number = static_cast<int32_t>(error);
  const String text(ErrorText(number));
  return EVBScriptError({number, String(source), text}, subject.empty() ? text : text + u": '" + subject + u"'");
}

}  // namespace

// The view refers to a string literal, so it stays valid after the call.
StringView ErrorText(int32_t number) {
  for (const auto& [each, text] : ErrorTexts) {
    if (each == number) return text;
  }
  return u"Unknown runtime error";
}

// A number that is already the language's own passes through unchanged, so converting twice does
// no harm.
int32_t LanguageErrorNumber(int32_t number) {
  const auto code = static_cast<uint32_t>(number);
  // Codes of the form 0x800Axxxx carry the number in their low 16 bits: 0x800A01B6 gives 0x1B6,
  // which is 438.
  if ((code & 0xFFFF0000) == 0x800A0000) return static_cast<int32_t>(code & 0xFFFF);
  // Other codes must match a row exactly: 0x8002000A gives 6, and a code without a row is returned
  // as it came.
  for (const auto& [result, each] : ResultNumbers) {
    if (result == code) return each;
  }
  return number;
}

void Raise(TError error, StringView subject) { throw MakeError(error, RuntimeErrorSource, subject); }

// The position has to be filled in before the throw, because throwing copies the object. Errors
// from Raise leave here with line and column 0.
void RaiseCompileError(TError error, int line, int column) {
  EVBScriptError failure = MakeError(error, u"VBScript compilation error");
  failure.Line = line;
  failure.Column = column;
  throw failure;
}

// Only the results listed here get a number of the language and quote the member. The default
// keeps the raw result as the number, without passing it through LanguageErrorNumber, so
// 0x8007000E stays as it is and does not become 7.
EVBScriptError ResultError(THResult result, StringView member) {
  switch (result) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND: return MakeError(TError::UnknownMember, RuntimeErrorSource, member);
    case DISP_E_TYPEMISMATCH: return MakeError(TError::TypeMismatch, RuntimeErrorSource, member);
    case DISP_E_BADPARAMCOUNT: return MakeError(TError::WrongArguments, RuntimeErrorSource, member);
    case E_INVALIDARG: return MakeError(TError::InvalidCall, RuntimeErrorSource, member);
    default:
      return EVBScriptError({static_cast<int32_t>(result), String(RuntimeErrorSource), String(HResultMessage(result))});
  }
}

// Call this only inside a catch handler: `throw;` with no exception in flight ends the program. An
// exception that matches no handler below leaves this function as an exception too.
EVBScriptError CurrentError() {
  try {
    throw;
  } catch (const EScriptInterrupted&) {
    // An interruption goes on as an exception, so the caller gets no error value that it could
    // store and carry on from.
    throw;
  } catch (const EVBScriptError& error) {
    // The copy keeps the number, the source and any line and column that were already set.
    return error;
  } catch (const EVariantOverflowError&) {
    return MakeError(TError::Overflow, RuntimeErrorSource);
  } catch (const EVariantError&) {
    return MakeError(TError::TypeMismatch, RuntimeErrorSource);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, the base of std::bad_alloc, or
    // the failure would lose its number 7.
    return MakeError(TError::OutOfMemory, RuntimeErrorSource);
  } catch (const std::exception& error) {
    // The class name of the exception serves as the source and its own message as the description.
    return EVBScriptError({TExcepInfo::RaisedByMember, ExceptionClassName(error), ExceptionMessage(error)});
  }
}

}  // namespace Norvik::VBScript
