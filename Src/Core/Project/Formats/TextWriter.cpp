#include <algorithm>

#include "Core/Project/Formats/StoredValues.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/Formats/TextSyntax.h"
#include "Core/Serialization/ObjectStateScope.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

constexpr size_t IndentStep = 2;

/// A script block has no escapes, so it cannot hold what would end it.
bool FitsScriptBlock(StringView script) {
  return script.find(u'\0') == StringView::npos && !ContainsText(script, u"endscript");
}

bool CanStandBare(StringView escaped) {
  return std::ranges::none_of(escaped, EndsWord) && GetKeyword(escaped) == TDSLTokenKind::tkText;
}

class TDSLWriter {
 public:
  explicit TDSLWriter(Crypto::TCryptoAlgorithm algorithm) : FAlgorithm(algorithm) {}

  String Write(ISerializable& root) && {
    WriteObject(root, 0);
    FText.resize(FText.size() - LineBreak.size());
    return std::move(FText);
  }

 private:
  void WriteObject(ISerializable& object, int depth) {
    const TObjectStateScope writing(object, TObjectState::osWriting);
    const String typeName = TSerializationRegistry::GetSerializeName(object);
    if (typeName.empty()) throw Exception(u"No serializationType for " + object.ClassName());

    const size_t indent = depth * IndentStep;
    try {
      CheckObjectDepth(depth + 1);
      WriteLine(indent, typeName);
      WriteLine(indent, u"begin");
      ForEachStoredValue(object, FAlgorithm,
                         [&](const TStoredValue& value) { WriteValue(indent + IndentStep, value); });
      object.GetChildren([&](ISerializable& child) { WriteObject(child, depth + 1); });
      WriteLine(indent, u"end");
    } catch (const std::exception& error) {
      throw Exception(typeName + u": " + ExceptionMessage(error));
    }
  }

  void WriteValue(size_t indent, const TStoredValue& value) {
    if (value.Text.empty()) return;
    if (value.Kind == TStoredValue::TKind::Script && FitsScriptBlock(value.Text)) return WriteScript(indent, value);

    const size_t lineStart = FText.size();
    FText.append(indent, u' ').append(value.Name).append(u" = ");
    const String escaped = EscapeString(value.Text);
    if (CanStandBare(escaped)) return WriteLine(0, escaped);

    const size_t column = FText.size() - lineStart;
    ForEachTextLine(escaped, [&](StringView line, bool isLast) {
      FText.append(u"\"").append(line).append(isLast ? u"\"" : u"\" +").append(LineBreak);
      if (!isLast) FText.append(column, u' ');
    });
  }

  void WriteScript(size_t indent, const TStoredValue& script) {
    WriteLine(indent, script.Name + u" >");
    WriteLine(indent, u"beginscript");
    ForEachTextLine(TrimmedView(script.Text), [&](StringView line, bool) { WriteLine(indent + IndentStep, line); });
    WriteLine(indent, u"endscript");
  }

  void WriteLine(size_t indent, StringView line) { FText.append(indent, u' ').append(line).append(LineBreak); }

  Crypto::TCryptoAlgorithm FAlgorithm;
  String FText;
};

}  // namespace

String WriteTextProject(ICZProject& project) { return TDSLWriter(project.GetCryptoAlgorithm()).Write(project); }

}  // namespace Norvik::Core
