#include "Core/Variables/Expressions/ExpressionEngine.h"

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Variable.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TExpressionASTNodeType;
using enum TVariableType;

/// The variable's type, or for a variant that of what it holds. A variant that holds no plain value has none.
std::optional<TVariableType> KindOf(const TVariableReading& reading) {
  if (reading.Type != btVariant) return reading.Type;
  if (reading.Value.IsInteger()) return btInteger;
  if (reading.Value.IsFloat()) return btDouble;
  switch (reading.Value.Type()) {
    case TVarType::Text: return btString;
    case TVarType::Date: return btDateTime;
    case TVarType::Boolean: return btBoolean;
    default: return std::nullopt;
  }
}

bool IsText(TVariableType type) { return type == btString || type == btPassword; }

String NonTextValue(const TVariableReading& reading, TVariableType kind) {
  if (kind == btBoolean) return BoolToStr(reading.Value.AsBoolean());
  if (!reading.FormatString.empty()) return reading.Text();
  if (kind == btInteger) return IntToStr(reading.Value.AsInt64());
  if (kind == btDouble) return FloatToStr(reading.Value.AsDouble());
  return DateTimeToStr(reading.Value.AsDateTime());
}

/// The record of an expanded text, or none when it held no reference.
Os::TTrace RecordOf(StringView written, std::vector<Os::TTracedSpan> spans) {
  if (spans.empty()) return {};
  return {std::make_shared<const Os::TTextRecord>(String(written), std::move(spans)), 0};
}

}  // namespace

TExpansion TExpressionEngine::TryExpand(StringView text) {
  try {
    TExpansion result = Expand(text, FSettings.Options, TSecrecy::Plain, FTrace);
    result.IsPlain = result.Succeeded() && FNotPlain == 0;
    return result;
  } catch (const std::exception& error) {
    // Whichever value it was, the user wrote this text.
    if (FGuard.HasBuiltTooMuch()) return BuiltTooMuch(text);
    return {.Status = TExpansion::TStatus::EvaluationFailed, .Error = ExceptionMessage(error)};
  }
}

TExpansion TExpressionEngine::BuiltTooMuch(StringView text) {
  constexpr size_t shown = 100;
  const String expression = text.size() > shown ? String(text.substr(0, shown)) + u"..." : String(text);
  return {.Status = TExpansion::TStatus::EvaluationFailed,
          .Error = Format(u"The expression \"%s\" builds a text of more than %d characters", expression,
                          TVariableAntiRecursion::MaxTextBuilt)};
}

TExpansion TExpressionEngine::Expand(StringView text, TExpressionOptions options, TSecrecy secrecy, Os::TTrace* trace,
                                     const Os::TTrace& own) {
  const TVariableAntiRecursion::TNesting nesting(FGuard);
  FGuard.CountWork(text.size());
  const TExpressionParser::TResult parsed = TExpressionParser(text, FResolver, options, secrecy).Parse();

  TExpansion result;
  // A value is mostly longer than its reference: room for a little more spares growing the text once or twice.
  result.Text.reserve(text.size() + 32);
  std::vector<Os::TTracedSpan> spans;
  // A literal stretch of a text that has a record of its own is a piece of it.
  const auto literal = [&](size_t from, StringView value) {
    if (trace && own && !value.empty()) spans.push_back({result.Text.size(), value.size(), {}, own.Moved(from)});
    result.Text += value;
  };
  size_t copied = 0;
  for (const TExpressionNode& node : parsed.AST.ChildNodes) {
    const size_t nodeStart = node.Range.Start.Offset - 1;
    literal(copied, text.substr(copied, nodeStart - copied));
    copied = node.Range.End.Offset - 1;
    if (!trace || node.IsType(Literal) || node.IsType(Escaped)) {
      literal(nodeStart, ValueOf(node));
      continue;
    }
    const size_t start = result.Text.size();
    Os::TTrace value;
    result.Text += ValueOf(node, &value);
    spans.push_back(
        {start, result.Text.size() - start, String(text.substr(nodeStart, copied - nodeStart)), std::move(value)});
  }
  literal(copied, text.substr(copied));
  if (trace) *trace = RecordOf(text, std::move(spans));

  for (const auto& error : parsed.Errors) {
    if (!result.Succeeded()) result.Error += u'|';
    result.Error += error.Description;
    result.Status = TExpansion::TStatus::ParseError;
  }
  return result;
}

String TExpressionEngine::ExpandValue(StringView text, TSecrecy secrecy, Os::TTrace* trace, const Os::TTrace& own) {
  return MayHoldReferences(text) ? Expand(text, {}, secrecy, trace, own).Take(TExpandErrors::Raise) : String(text);
}

String TExpressionEngine::ValueOf(const TExpressionNode& node, Os::TTrace* trace) {
  String value = ValueOfNode(node, trace);
  FGuard.CountWork(value.size());
  return value;
}

String TExpressionEngine::ValueOfNode(const TExpressionNode& node, Os::TTrace* trace) {
  if (node.IsType(Literal) || node.IsType(Escaped)) return node.Text;
  if (node.Variable && node.Variable->GetIsPassword()) ++FPasswordsRead;
  if (!node.ChildNodes.empty() || !node.IsType(VariableExpression)) ++FNotPlain;
  if (!node.ChildNodes.empty()) return ValueOfMembers(node, trace);
  return node.IsType(VariableExpression) ? ValueOfVariable(node, trace) : node.Descriptor->ToString();
}

/// The last member draws its value through the whole chain, so every function gets its arguments first. A member
/// that cuts or changes the text of a variable gives its piece with the record of the place that it came from, so that
/// "%D.SubString(2, 9)%" is judged by what D was written as there.
String TExpressionEngine::ValueOfMembers(const TExpressionNode& reference, Os::TTrace* trace) {
  for (size_t i = 0; i < reference.ChildNodes.size(); ++i) {
    const TExpressionNode& member = reference.ChildNodes[i];
    const TVariableAntiRecursion::TNesting nesting(FGuard, i + 1);
    if (member.IsType(FunctionExpression)) member.Descriptor->SetParameters(EvaluateParameters(member));
  }
  const TVariableAntiRecursion::TNesting nesting(FGuard, reference.ChildNodes.size());
  IDescriptor& last = *reference.ChildNodes.back().Descriptor;
  if (!trace) return last.ToString();
  Os::TTracedText value = last.ToTraced();
  *trace = value.Trace();
  return value.Text();
}

std::vector<String> TExpressionEngine::EvaluateParameters(const TExpressionNode& function) {
  std::vector<String> arguments;
  for (const TExpressionNode& parameter : function.ChildNodes) {
    if (parameter.ChildNodes.empty()) break;  // an argument that is left out ends the list
    String& argument = arguments.emplace_back();
    for (const TExpressionNode& piece : parameter.ChildNodes) argument += ValueOf(piece);
  }
  return arguments;
}

String TExpressionEngine::ValueOfVariable(const TExpressionNode& reference, Os::TTrace* trace) {
  IVariable& variable = *reference.Variable;
  const TVariableType type = variable.GetVariableType();
  if (type == btPassword || variable.GetIsMacro()) ++FNotPlain;
  if (type == btPassword && FSettings.MaskPasswords) return String(PasswordMask);

  const bool useDefault = reference.UseDefault || FSettings.UseDefaults;
  const int passwordsBefore = FPasswordsRead;
  String text;
  if (!useDefault || !IsText(type)) {
    TVariableReading reading = ReadVariable(variable);
    // A value that an expansion made brings the record that it was made with.
    if (trace) *trace = reading.Trace;
    const std::optional<TVariableType> kind = KindOf(reading);
    if (!kind) return {};
    if (!IsText(*kind)) return NonTextValue(reading, *kind);
    text = reading.Text();
    // A format puts the value's record where the value stands in what it makes.
    if (trace && !reading.FormatString.empty()) *trace = reading.Traced().Trace();
  }
  if (useDefault) {
    ++FNotPlain;
    text = variable.GetDefaultValue();
    if (trace) *trace = {};
  }
  FGuard.CountTextBuilt(text.size());
  // The environment's values come from outside, and like them stay as they are.
  if (!reference.ExpandExpression || variable.GetVariableScope() == TVariableScope::vtEnvironment) return text;
  if (MayHoldReferences(text)) ++FNotPlain;

  const bool isSecret = type == btPassword || FPasswordsRead != passwordsBefore;
  return ExpandAgain(variable, std::move(text), isSecret ? TSecrecy::Secret : TSecrecy::Plain, trace);
}

/// A macro is evaluated here, in the scope of the reference.
TVariableReading TExpressionEngine::ReadVariable(IVariable& variable) {
  // A macro's value brings the record of its text, which the macro's reading hands on (`TTraceCapture`).
  const auto expand = [this](IVariableNameSpace*, StringView text, IVariableAntiRecursion&, TExpandErrors) {
    return ExpandValue(text, TSecrecy::Plain, TTraceCapture::Take({}));
  };
  const bool isTrueValue = !FSettings.MaskPasswords && !FSettings.UseDefaults;
  return variable.Read(expand, FGuard, TExpandErrors::Raise,
                       isTrueValue ? IVariable::TMacroResult::Keep : IVariable::TMacroResult::Discard);
}

String TExpressionEngine::ExpandAgain(IVariable& variable, String text, TSecrecy secrecy, Os::TTrace* trace) {
  if (FGuard.IsEmpty() && !MayHoldReferences(text)) return text;

  // The plain key of a macro guards its evaluation. No full name starts with a character 0.
  String key = AnsiLowerCase(variable.GetFullName());
  if (variable.GetIsMacro()) key.insert(0, 1, u'\0');
  if (!FGuard.TryPushVariable(key)) {
    throw EVariableRecursionException(u"Recursive Variable reference found : " + variable.GetName());
  }
  const Finally pop([&] { FGuard.TryPopVariable(key); });
  if (!trace || !MayHoldReferences(text)) return ExpandValue(text, secrecy);
  // A value that holds references is led by what they give, as it is expanded here, and its literal text by what
  // its own record says of it.
  const Os::TTrace own = std::exchange(*trace, {});
  return ExpandValue(text, secrecy, trace, own);
}

}  // namespace Norvik::Core
