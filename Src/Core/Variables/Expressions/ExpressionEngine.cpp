#include "Core/Variables/Expressions/ExpressionEngine.h"

#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/Expressions/TextLead.h"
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

}  // namespace

TExpansion TExpressionEngine::TryExpand(StringView text) {
  try {
    TExpansion result = Expand(text, FSettings.Options, TSecrecy::Plain, FLeads ? TLeads::Record : TLeads::Skip);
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

TExpansion TExpressionEngine::Expand(StringView text, TExpressionOptions options, TSecrecy secrecy, TLeads leads) {
  const TVariableAntiRecursion::TNesting nesting(FGuard);
  FGuard.CountWork(text.size());
  const TExpressionParser::TResult parsed = TExpressionParser(text, FResolver, options, secrecy).Parse();

  TExpansion result;
  // A value is mostly longer than its reference: room for a little more spares growing the text once or twice.
  result.Text.reserve(text.size() + 32);
  // The leads of the values that this text's lead reaches come after its own.
  const size_t leadAt = FLeads ? FLeads->size() : 0;
  TLeadTracker lead(leads == TLeads::Record);
  size_t copied = 0;
  for (const TExpressionNode& node : parsed.AST.ChildNodes) {
    const StringView between = text.substr(copied, node.Range.Start.Offset - 1 - copied);
    const bool inLead = lead.Before(between, copied == 0, node.IsType(Escaped));
    result.Text += between;
    result.Text += ValueOf(node, inLead ? TLeads::Record : TLeads::Skip);
    copied = node.Range.End.Offset - 1;
    lead.After(copied, result.Text.size());
  }
  result.Text += text.substr(copied);
  lead.Record(text, result.Text, FLeads, leadAt);

  for (const auto& error : parsed.Errors) {
    if (!result.Succeeded()) result.Error += u'|';
    result.Error += error.Description;
    result.Status = TExpansion::TStatus::ParseError;
  }
  return result;
}

String TExpressionEngine::ExpandValue(StringView text, TSecrecy secrecy, TLeads leads) {
  return MayHoldReferences(text) ? Expand(text, {}, secrecy, leads).Take(TExpandErrors::Raise) : String(text);
}

String TExpressionEngine::ValueOf(const TExpressionNode& node, TLeads leads) {
  String value = ValueOfNode(node, leads);
  FGuard.CountWork(value.size());
  return value;
}

String TExpressionEngine::ValueOfNode(const TExpressionNode& node, TLeads leads) {
  if (node.IsType(Literal) || node.IsType(Escaped)) return node.Text;
  if (node.Variable && node.Variable->GetIsPassword()) ++FPasswordsRead;
  if (!node.ChildNodes.empty() || !node.IsType(VariableExpression)) ++FNotPlain;
  if (!node.ChildNodes.empty()) return ValueOfMembers(node, leads);
  return node.IsType(VariableExpression) ? ValueOfVariable(node, leads) : node.Descriptor->ToString();
}

/// The last member draws its value through the whole chain, so every function gets its arguments first. In a lead,
/// the variables that the chain reads bring the leads that their values were made with: what the members make of a
/// value is judged by what the value was written as, too.
String TExpressionEngine::ValueOfMembers(const TExpressionNode& reference, TLeads leads) {
  for (size_t i = 0; i < reference.ChildNodes.size(); ++i) {
    const TExpressionNode& member = reference.ChildNodes[i];
    const TVariableAntiRecursion::TNesting nesting(FGuard, i + 1);
    if (member.IsType(FunctionExpression)) member.Descriptor->SetParameters(EvaluateParameters(member));
  }
  const TVariableAntiRecursion::TNesting nesting(FGuard, reference.ChildNodes.size());
  std::vector<Os::TLead>*& sink = FResolver.Context().Leads;
  const Finally restore([&, outer = sink] { sink = outer; });
  sink = leads == TLeads::Record ? FLeads : nullptr;
  return reference.ChildNodes.back().Descriptor->ToString();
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

String TExpressionEngine::ValueOfVariable(const TExpressionNode& reference, TLeads leads) {
  IVariable& variable = *reference.Variable;
  const TVariableType type = variable.GetVariableType();
  if (type == btPassword || variable.GetIsMacro()) ++FNotPlain;
  if (type == btPassword && FSettings.MaskPasswords) return String(PasswordMask);

  const bool useDefault = reference.UseDefault || FSettings.UseDefaults;
  const int passwordsBefore = FPasswordsRead;
  String text;
  if (!useDefault || !IsText(type)) {
    const TVariableReading reading = ReadVariable(variable);
    // A value that an expansion made brings the leads that it was written with.
    if (leads == TLeads::Record && FLeads) Os::AddLeads(*FLeads, reading.Leads);
    const std::optional<TVariableType> kind = KindOf(reading);
    if (!kind) return {};
    if (!IsText(*kind)) return NonTextValue(reading, *kind);
    text = reading.Text();
  }
  if (useDefault) {
    ++FNotPlain;
    text = variable.GetDefaultValue();
  }
  FGuard.CountTextBuilt(text.size());
  // The environment's values come from outside, and like them stay as they are.
  if (!reference.ExpandExpression || variable.GetVariableScope() == TVariableScope::vtEnvironment) return text;
  if (MayHoldReferences(text)) ++FNotPlain;

  const bool isSecret = type == btPassword || FPasswordsRead != passwordsBefore;
  return ExpandAgain(variable, std::move(text), isSecret ? TSecrecy::Secret : TSecrecy::Plain, leads);
}

/// A macro is evaluated here, in the scope of the reference.
TVariableReading TExpressionEngine::ReadVariable(IVariable& variable) {
  // A macro's value brings the lead of its text, which the macro's reading hands on (`TLeadCapture`).
  const auto expand = [this](IVariableNameSpace*, StringView text, IVariableAntiRecursion&, TExpandErrors) {
    std::vector<Os::TLead>* const capture = TLeadCapture::Take({});
    if (!capture) return ExpandValue(text, TSecrecy::Plain);
    const Finally restore([this, outer = FLeads] { FLeads = outer; });
    FLeads = capture;
    return ExpandValue(text, TSecrecy::Plain, TLeads::Record);
  };
  const bool isTrueValue = !FSettings.MaskPasswords && !FSettings.UseDefaults;
  return variable.Read(expand, FGuard, TExpandErrors::Raise,
                       isTrueValue ? IVariable::TMacroResult::Keep : IVariable::TMacroResult::Discard);
}

String TExpressionEngine::ExpandAgain(IVariable& variable, String text, TSecrecy secrecy, TLeads leads) {
  if (FGuard.IsEmpty() && !MayHoldReferences(text)) return text;

  // The plain key of a macro guards its evaluation. No full name starts with a character 0.
  String key = AnsiLowerCase(variable.GetFullName());
  if (variable.GetIsMacro()) key.insert(0, 1, u'\0');
  if (!FGuard.TryPushVariable(key)) {
    throw EVariableRecursionException(u"Recursive Variable reference found : " + variable.GetName());
  }
  const Finally pop([&] { FGuard.TryPopVariable(key); });
  return ExpandValue(text, secrecy, leads);
}

}  // namespace Norvik::Core
