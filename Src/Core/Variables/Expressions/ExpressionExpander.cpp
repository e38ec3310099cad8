#include "Core/Variables/Expressions/ExpressionExpander.h"

#include "Core/Variables/AntiRecursion.h"
#include "Core/Variables/Expressions/ExpressionEngine.h"
#include "Core/Variables/Expressions/ExpressionLexer.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/WrittenPath.h"

namespace Norvik::Core {
namespace {

/// Where a plain reference ends: an optional "!", a name of one run of text, and the closing character. Nothing when
/// what begins at `from` is anything else.
struct TPlainReference {
  StringView Name;
  bool Expand{true};
  /// Behind the closing character.
  size_t End{0};
};

std::optional<TPlainReference> PlainReferenceAt(StringView text, size_t from, char16_t closing) {
  TPlainReference reference;
  if (from < text.size() && text[from] == u'!') {
    reference.Expand = false;
    ++from;
  }
  if (from >= text.size() || TokenKindOf(text[from]) != TExpressionTokenKind::tkText) return std::nullopt;
  size_t end = from + 1;
  while (end < text.size() && ContinuesText(text[end])) ++end;
  if (end >= text.size() || text[end] != closing) return std::nullopt;
  reference.Name = text.substr(from, end - from);
  reference.End = end + 1;
  return reference;
}

/// Whether a variable's value may hold a reference, for which it is then read again. A long one, such as a value that
/// a loop grows at each turn, is searched many characters at a time.
bool ValueMayHoldReferences(StringView value) {
  if (value.size() < 64) return MayHoldReferences(value);
  return FindCharacter(value, u'%') != StringView::npos || FindCharacter(value, u'$') != StringView::npos;
}

/// The capture that waits for this thread's next expansion.
thread_local Os::TTrace* WaitingCapture = nullptr;

void CollectVariables(const TExpressionNode& node, std::vector<Ref<IVariable>>& variables) {
  if (node.Variable) variables.push_back(node.Variable);
  for (const TExpressionNode& child : node.ChildNodes) CollectVariables(child, variables);
}

}  // namespace

TTraceCapture::TTraceCapture(Os::TTrace& trace) : FOuter(std::exchange(WaitingCapture, &trace)) {}

TTraceCapture::~TTraceCapture() { WaitingCapture = FOuter; }

Os::TTrace* TTraceCapture::Take(const TExpansionSettings& settings) {
  return settings.Trace ? settings.Trace : std::exchange(WaitingCapture, nullptr);
}

Os::TTrace* TTraceCapture::Peek(const TExpansionSettings& settings) {
  return settings.Trace ? settings.Trace : WaitingCapture;
}

String EscapeReferences(StringView text) {
  if (!MayHoldReferences(text)) return String(text);
  return ReplaceAll(ReplaceAll(text, u"%", u"%%"), u"$(", u"$$(");
}

String TExpansion::Take(TExpandErrors errors) && {
  if (!Succeeded() && errors == TExpandErrors::Raise) throw EInvalidExpressionException(Error);
  return std::move(Text);
}

TExpansion TExpressionExpander::TryExpand(IExpressionProject* project, IVariableNameSpace* variables, StringView text,
                                          const TExpansionSettings& settings) {
  if (variables) {
    if (std::optional<TExpansion> plain = TryExpandPlainly(*variables, text, settings)) return std::move(*plain);
  }
  return TryExpandFully(project, variables, text, settings);
}

/// It follows the grammar where the parser would build only references to variables and escapes, and a variable's
/// reading where the engine would take the text as it is; everywhere else it gives up.
std::optional<TExpansion> TExpressionExpander::TryExpandPlainly(IVariableNameSpace& variables, StringView text,
                                                                const TExpansionSettings& settings) {
  // Every way out gives `result`, so that it is made where the caller wants it.
  std::optional<TExpansion> result;
  // A guard that is passed on may already be deep, or hold a variable that would be read again.
  const TExpressionOptions& options = settings.Options;
  if (settings.UseDefaults || settings.Guard || options.IgnoreDollarExpressions || options.IgnorePercentExpressions) {
    return result;
  }
  const auto at = [&](size_t index) { return index < text.size() ? text[index] : u'\0'; };
  const auto next = [&](size_t from) { return FindReferenceStart(text, from, TCharacterZero::EndsText); };

  String& expanded = result.emplace(TExpansion{.IsPlain = true}).Text;
  // The values hold no references, so each keeps the record that it was stored with.
  Os::TTrace* const trace = TTraceCapture::Peek(settings);
  std::vector<Os::TTracedSpan> spans;
  expanded.reserve(text.size() + 32);
  // Each adds what the escape or the reference at `i` gives, and answers where it ends.
  const auto escape = [&](size_t i, char16_t c) {
    const StringView escaped = c == u'%' ? u"%" : u"$(";
    expanded += escaped;
    return std::optional(i + escaped.size() + 1);
  };
  const auto reference = [&](size_t i, char16_t c) -> std::optional<size_t> {
    const bool isPercent = c == u'%';
    const std::optional<TPlainReference> found =
        PlainReferenceAt(text, i + (isPercent ? 1 : 2), isPercent ? u'%' : u')');
    const Ref<IVariable> variable = found ? variables.ResolveVariable(found->Name) : nullptr;
    const size_t start = expanded.size();
    Os::TTrace value;
    if (!variable || !variable->AppendPlainText(expanded, trace ? &value : nullptr)) return std::nullopt;
    if (found->Expand && ValueMayHoldReferences(StringView(expanded).substr(start))) return std::nullopt;
    if (trace)
      spans.push_back({start, expanded.size() - start, String(text.substr(i, found->End - i)), std::move(value)});
    return found->End;
  };

  size_t copied = 0;
  for (size_t i = next(0); i < text.size(); i = next(i)) {
    const char16_t c = text[i];
    const char16_t after = at(i + 1);
    if (c == u'$' && after != u'(' && !(after == u'$' && at(i + 2) == u'(')) {
      i += after == u'$' && at(i + 2) != u'$' ? 2 : 1;  // plain text, and what follows it is read on its own
      continue;
    }
    expanded += text.substr(copied, i - copied);
    // The parser would end the text at a character 0.
    const std::optional<size_t> end = c == u'\0' ? std::nullopt : after == c ? escape(i, c) : reference(i, c);
    if (!end) {
      result.reset();
      return result;
    }
    // Counted as the engine counts it: each value once where it is read and once where it is put into the text.
    if (2 * expanded.size() > TVariableAntiRecursion::MaxTextBuilt) {
      result = TExpressionEngine::BuiltTooMuch(text);
      return result;
    }
    i = copied = *end;
  }
  expanded += text.substr(copied);
  if (trace) {
    TTraceCapture::Take(settings);
    *trace = spans.empty() ? Os::TTrace{}
                           : Os::TTrace{std::make_shared<const Os::TTextRecord>(String(text), std::move(spans)), 0};
  }
  return result;
}

TExpansion TExpressionExpander::TryExpandFully(IExpressionProject* project, IVariableNameSpace* variables,
                                               StringView text, const TExpansionSettings& settings) {
  Assert(variables || (settings.UseDefaults && text.empty()), u"Need a variable namespace");
  if (!MayHoldReferences(text)) {
    if (Os::TTrace* const trace = TTraceCapture::Take(settings)) *trace = {};
    return {.Text = String(text), .IsPlain = true};
  }

  TVariableAntiRecursion ownGuard;
  TExpansionSettings own = settings;
  own.Trace = TTraceCapture::Take(settings);
  return TExpressionEngine(project, *variables, settings.Guard ? *settings.Guard : ownGuard, own).TryExpand(text);
}

String TExpressionExpander::ExpandExpression(IExpressionProject* project, IVariableNameSpace* variables,
                                             StringView text, TExpandErrors errors, IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.Guard = guard}).Take(errors);
}

String TExpressionExpander::ExpandExpressionDefault(IExpressionProject* project, IVariableNameSpace* variables,
                                                    StringView text, TExpandErrors errors,
                                                    IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.UseDefaults = true, .Guard = guard}).Take(errors);
}

String TExpressionExpander::SafeExpandExpression(IExpressionProject* project, IVariableNameSpace* variables,
                                                 StringView text, TExpandErrors errors, IVariableAntiRecursion* guard) {
  return TryExpand(project, variables, text, {.MaskPasswords = true, .Guard = guard}).Take(errors);
}

Os::TTracedText TExpressionExpander::ExpandTraced(IExpressionProject* project, IVariableNameSpace* variables,
                                                  StringView text, TExpandErrors errors) {
  Os::TTrace trace;
  String expanded = TryExpand(project, variables, text, {.Trace = &trace}).Take(errors);
  return {std::move(expanded), std::move(trace)};
}

Os::TWrittenPath TExpressionExpander::WrittenPath(StringView written, Os::TTracedText expanded) {
  return {String(written), std::move(expanded)};
}

Os::TWrittenPath TExpressionExpander::AsItStands(StringView path) {
  return {String(path), Os::TTracedText::Data(String(path))};
}

String TExpressionExpander::ExpandExpressionWithOptions(const TExpressionOptions& options, IExpressionProject* project,
                                                        IVariableNameSpace* variables, StringView text,
                                                        TExpandErrors errors) {
  return TryExpand(project, variables, text, {.Options = options}).Take(errors);
}

std::vector<Ref<IVariable>> TExpressionExpander::ReferencedVariables(IExpressionProject* project,
                                                                     IVariableNameSpace& variables, StringView text) {
  std::vector<Ref<IVariable>> referenced;
  if (!MayHoldReferences(text)) return referenced;

  TVariableAntiRecursion guard;
  TExpressionResolver resolver(project, variables, {guard});
  try {
    CollectVariables(TExpressionParser(text, resolver).Parse().AST, referenced);
  } catch (const EInvalidExpressionException&) {
    // Nested too deeply: expanding the text will say so.
  }
  return referenced;
}

std::vector<StringView> TExpressionExpander::SplitOutsideReferences(IExpressionProject* project,
                                                                    IVariableNameSpace& variables, StringView text,
                                                                    StringView separator) {
  // Where the references and escapes stand, as [start, end) of `text`.
  std::vector<std::pair<size_t, size_t>> kept;
  if (MayHoldReferences(text)) {
    TVariableAntiRecursion guard;
    TExpressionResolver resolver(project, variables, {guard});
    try {
      for (const TExpressionNode& node : TExpressionParser(text, resolver).Parse().AST.ChildNodes) {
        kept.emplace_back(node.Range.Start.Offset - 1, node.Range.End.Offset - 1);
      }
    } catch (const EInvalidExpressionException&) {
      kept.clear();  // nested too deeply: expanding the text will say so
    }
  }
  std::vector<StringView> parts;
  size_t start = 0;
  auto next = kept.begin();
  for (size_t at = 0; !separator.empty() && at < text.size();) {
    if (next != kept.end() && at >= next->first) {
      at = std::max(at, next++->second);
    } else if (text.substr(at).starts_with(separator)) {
      parts.push_back(text.substr(start, at - start));
      start = at += separator.size();
    } else {
      ++at;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace Norvik::Core
