#include "Core/Actions/ActionHost.h"
#include "Core/Actions/Destination.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TCZReplaceDataType, rfVariable, rfFile);

class TCZReplaceVariablesAction final : public TCZAction {
  CZ_CLASS(TCZReplaceVariablesAction, TCZAction)
 public:
  using enum TCZReplaceDataType;

  String SourceFile;
  TCZReplaceDataType SourceType{rfFile};
  String SourceVariable;
  bool WriteBackToSource{true};
  TCZReplaceDataType DestType{rfFile};
  String DestFile;
  String DestVariable;
  bool FailOnVariableErrors{true};
  bool WriteToLog{false};
  bool IgnoreDollarExpressions{false};
  bool IgnorePercentExpressions{false};

  String GetFormattedDescription() const override {
    return Format(u"%s [ %s%s ]", GetActionName(),
                  SourceType == rfFile ? u"Source File: " + SourceFile : u"Source Variable: " + SourceVariable,
                  WriteBackToSource ? String() : u" => " + (DestType == rfFile ? DestFile : DestVariable));
  }

 protected:
  bool Execute() override;

 private:
  TDecodedText Load(StringView path);
  /// The text with its record: that of its references, or for a text that holds none the record that it came with.
  Os::TTracedText Expand(const Os::TTracedText& text) const;
  /// `source` is the judged source file, when it is written back.
  bool Write(const TDecodedText& content, const Os::TTrace& trace, const Os::TGuardedPath* source);
};

void TCZReplaceVariablesAction::Describe(TClassBuilder<TCZReplaceVariablesAction>& self) {
  self.StoredAs(u"action.variables.replace")
      .Action({.Name = u"Replace Variables", .HelpTopic = 7770, .QuickHelp = u"Plugins\\ReplaceVars.html"});
  CZ_PROPERTIES(self, SourceFile, SourceType);
  CZ_PROPERTY(self, SourceVariable).NamesVariable();
  CZ_PROPERTIES(self, WriteBackToSource, DestType);
  CZ_PROPERTY(self, DestFile).Writes();
  CZ_PROPERTY(self, DestVariable).NamesVariable();
  CZ_PROPERTIES(self, FailOnVariableErrors, WriteToLog, IgnoreDollarExpressions, IgnorePercentExpressions);
}

/// With CR LF between the lines, and none after the last.
String AsVariableText(StringView text) { return StrEnsureLastIsnt(AdjustLineBreaks(text), LineBreak); }

void SaveFile(const Os::TGuardedPath& path, const TDecodedText& content) {
  try {
    Os::ReplaceFile(path, EncodeText(content.Text, content.Format));
  } catch (const Exception& error) {
    throw Exception(u"Could not save file: " + error.Message());
  }
}

bool TCZReplaceVariablesAction::Execute() {
  // A source file that is written back is judged as a destination.
  const bool writesSource = SourceType == rfFile && WriteBackToSource;
  const std::optional<Os::TGuardedPath> source =
      writesSource ? TryExpandDestination(*this, u"Source File Path", SourceFile, Os::TGuardedOperation::Write)
                   : std::nullopt;
  const std::optional<String> path = writesSource           ? (source ? std::optional(source->Path()) : std::nullopt)
                                     : SourceType == rfFile ? TryExpandExpression(u"Source File Path", SourceFile)
                                                            : String();
  if (!path) return false;
  try {
    TDecodedText content = Load(*path);
    // A result in a variable goes on with what its source variable's value was made with, or with the record of its
    // own references; a file's text is data.
    const Os::TTrace sourceTrace = SourceType == rfVariable && content.Text == GetTracedVariable(SourceVariable).Text()
                                       ? GetTracedVariable(SourceVariable).Trace()
                                       : Os::TTrace{};
    const Os::TTracedText result = Expand(Os::TTracedText(content.Text, sourceTrace));
    content.Text = result.Text();
    if (WriteToLog) {
      SendMessage(u"Contents with Replaced Variables:");
      SendMessage(content.Text);
    }
    return Write(content, result.Trace(), source ? &*source : nullptr);
  } catch (const Exception& error) {
    return Fail({u"An error occurred:", error.Message()});
  }
}

TDecodedText TCZReplaceVariablesAction::Load(StringView path) {
  if (SourceType == rfVariable) {
    if (!IsVariableDefined(SourceVariable)) throw Exception(u"Variable not defined: " + SourceVariable);
    SendMessage(u"Loading data from variable " + SourceVariable);
    return {AdjustLineBreaks(GetVariableAsString(SourceVariable)), {}};
  }
  if (!Os::FileExists(path)) throw Exception(u"Source file not found: " + path);
  SendMessage(u"Loading data from file " + path + u"...");
  return DecodeText(Os::ReadFileBytes(path, Os::ReadBounds::TextFile));
}

Os::TTracedText TCZReplaceVariablesAction::Expand(const Os::TTracedText& text) const {
  Os::TTrace own;
  TExpansion expansion =
      TExpressionExpander::TryExpand(GetProject(), GetVariableNameSpace(), text.Text(),
                                     {.Options = {IgnoreDollarExpressions, IgnorePercentExpressions}, .Trace = &own});
  // A failed evaluation leaves no text, so it cannot be ignored.
  if (expansion.Status == TExpansion::TStatus::EvaluationFailed || (FailOnVariableErrors && !expansion.Succeeded()))
    throw Exception(u"Could not expand variables: " + expansion.Error);
  if (!own && expansion.Text == text.Text()) return text;
  return {std::move(expansion.Text), std::move(own)};
}

bool TCZReplaceVariablesAction::Write(const TDecodedText& content, const Os::TTrace& trace,
                                      const Os::TGuardedPath* source) {
  if (WriteBackToSource && SourceType == rfVariable) {
    SendMessage(u"Writing result to source variable.");
    SetTracedVariable(SourceVariable, AsVariableText(content.Text), trace);
  } else if (WriteBackToSource) {
    SendMessage(u"Writing result back to source file.");
    SaveFile(*source, content);
  } else if (DestType == rfVariable) {
    if (!IsVariableDefined(DestVariable)) throw Exception(u"Destination variable not defined: " + DestVariable);
    SendMessage(u"Writing result to variable " + DestVariable);
    SetTracedVariable(DestVariable, AsVariableText(content.Text), trace);
  } else {
    const std::optional<Os::TGuardedPath> path =
        TryExpandDestination(*this, u"Destination File Path", DestFile, Os::TGuardedOperation::Write);
    if (!path) return false;
    SendMessage(u"Writing result to file " + path->Path());
    SaveFile(*path, content);
  }
  return true;
}

}  // namespace

const TClassInfo& ReplaceVariablesAction() { return TCZReplaceVariablesAction::Class(); }

}  // namespace Norvik::FilePackage
