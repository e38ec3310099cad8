/*
 * Builds a project's objects from outline text in two passes. The reader's constructor first
 * splits the text into lines of words with their indents; `Read` then walks those lines once, by
 * recursion. All the recursive calls share one index to the next line, so a line that is read
 * takes its deeper lines with it. The first word of a line picks a variable, target, parameter or
 * dependency, and any other word is looked up in the serialization registry, so the log action
 * must be registered before the reading starts.
 */
#include "Support/Outline.h"

#include "Core/Actions/ActionScript.h"
#include "Core/Classes/PropertyText.h"
#include "Core/FlowControlActions/RunTargetAction.h"
#include "Core/Init.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using TWords = std::span<const String>;

class TTestLogAction final : public TCZAction {
  CZ_CLASS(TTestLogAction, TCZAction)
 public:
  String Text;
  TStatusTag Tag{Information};

 protected:
  bool Execute() override {
    // The text is expanded when the action runs, not when the outline is read, so it shows the
    // values that variables have by then.
    SendMessage(ExpandExpression(Text), Tag);
    return true;
  }
};

void TTestLogAction::Describe(TClassBuilder<TTestLogAction>& self) {
  self.StoredAs(u"log").Action({.Name = u"Log"});
  CZ_PROPERTIES(self, Text, Tag);
}

// Splits at blanks outside quotes. Quotes may open inside a word and are dropped: `raise Text="a
// b"` gives `raise` and `Text=a b`. The list starts with one empty word, so the first word can be
// read even for an empty line.
std::vector<String> SplitWords(StringView line) {
  std::vector<String> words(1);
  bool isQuoted = false;
  for (size_t at = 0; at < line.size(); ++at) {
    const StringView rest = line.substr(at);
    // Escapes count only within quotes, where `"a""b"` gives a"b. Outside them a backslash and an
    // n stay as they are. The `++at` steps over the second character of the pair.
    if (isQuoted && (rest.starts_with(u"\"\"") || rest.starts_with(u"\\n"))) {
      words.back() += line[++at] == u'n' ? LineBreak : u"\"";
    } else if (line[at] == u'"') {
      isQuoted = !isQuoted;
    } else if (line[at] != u' ' || isQuoted) {
      words.back() += line[at];
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  return words;
}

/// A word that names no property goes to `values`, if there are any.
void SetProperties(ISerializable& object, TWords words, ITargetParamValueList* values = nullptr) {
  auto* const action = dynamic_cast<ICZAction*>(&object);
  String language = u"JavaScript";
  for (const String& word : words) {
    // The first of the two signs splits the word, and later ones belong to the text: `Condition=1
    // == 1` gives the name `Condition` and the text `1 == 1`.
    const size_t split = word.find_first_of(u"=>");
    if (split == String::npos) throw Exception(u"Not NAME=VALUE: " + word);
    const String name = word.substr(0, split), text = word.substr(split + 1);
    // The order decides between equal names: an event's script comes first, then a property, a
    // custom property, the script language, and last a parameter value. Only a parameter value
    // tells `>` from `=`.
    if (const Ref<TBuildScript> script = action ? action->GetScriptByName(name) : nullptr) {
      script->SetScript(text);
      script->ScriptLanguage = language;
    } else if (const TPropertyInfo* property = object.ClassType().FindProperty(name)) {
      SetPropAsString(object, *property, text);
    } else if (auto* custom = dynamic_cast<Core::ICustomPropertyObject*>(&object);
               custom && custom->HasProperty(name)) {
      custom->UpdateProperty(name, text);
    } else if (action && name == u"Language") {
      language = text;
    } else if (values) {
      // An entry that exists is reused, so `N=41 N>Result` fills the value and the out variable of
      // one parameter.
      const int index = values->IndexOfName(name);
      ITargetParamValue& value = index < 0 ? values->AddParamValue(name, {}) : *values->GetParameterValueItem(index);
      (word[split] == u'>' ? value.OutVariableName : value.Value) = text;
    } else {
      throw Exception(object.ClassName() + u" has no property " + name);
    }
  }
}

class TOutlineReader {
 public:
  TOutlineReader(ICZProject& project, StringView outline) : FProject(&project) {
    for (const String& line : SplitLines(outline)) {
      // Blank lines are dropped. The indent counts spaces alone and is only compared, so a child
      // may be indented by any number of spaces more than its parent.
      if (!TrimmedView(line).empty()) FLines.push_back({line.find_first_not_of(u' '), SplitWords(TrimmedView(line))});
    }
  }

  void Read() {
    const Ref<ITarget> start = FProject->GetActionLists()->GetStartActionList();
    start->TargetID = DefaultTargetName;
    while (FNext < FLines.size()) ReadLine(*start, *start->GetRootAction());
  }

 private:
  struct TLine {
    size_t Indent;
    std::vector<String> Words;
  };

  // Reads each direct child; deeper lines are taken by the child's own call. With indents 0, 2, 4,
  // 2, the loop for the first line runs twice.
  void ReadChildren(const TLine& line, ITarget& target, ISerializable& parent) {
    while (FNext < FLines.size() && FLines[FNext].Indent > line.Indent) ReadLine(target, parent);
  }

  void ReadLine(ITarget& target, ISerializable& parent) {
    // The index moves on before the line is handled, because `ReadChildren` looks at the line
    // after it.
    const TLine& line = FLines[FNext++];
    const TWords words = line.Words;
    const String& kind = words[0];
    if (kind == u"var" || kind == u"password") {
      const TVariableType type = kind == u"var" ? TVariableType::btVariant : TVariableType::btPassword;
      // The third word is skipped unchecked, and the rest is joined with single blanks: `var Out =
      // a b` gives `a b`, and `var Out` an empty value.
      const String value = words.size() > 3 ? Join(words.subspan(3), u" ") : String();
      FProject->GetVariables()->AddVariable({.Name = line.Words.at(1), .Type = type, .DefaultValue = value});
    } else if (kind == u"target") {
      const Ref<ITarget> added = FProject->GetActionLists()->AddNewActionList(line.Words.at(1));
      added->TargetID = added->Name;
      ReadChildren(line, *added, *added->GetRootAction());
    } else if (kind == u"param") {
      // The parameter goes to the enclosing target, even where its line stands below an action.
      SetProperties(*target.GetParameters()->AddNewParameter(line.Words.at(1)), words.subspan(2));
    } else if (kind == u"depends") {
      const Ref<ITargetDependency> dependency = target.GetDependencies()->Add(line.Words.at(1));
      SetProperties(*dependency, words.subspan(2), dependency->GetParams());
    } else {
      const Ref<ISerializable> object = NewObject(line.Words, parent);
      ReadChildren(line, target, *object);
      // By now the object has its properties and children. `Loaded` comes last, when it has been
      // added to its parent as well.
      parent.AddChildObject(object);
      object->Loaded();
    }
  }

  Ref<ISerializable> NewObject(const std::vector<String>& words, ISerializable& parent) const {
    const String name = words[0] == u"call" ? u"target.execute" : words[0];
    // The prefixed name is tried first, so an action wins over another class stored under the same
    // bare name. A name written with its prefix is found by the second lookup.
    const TClassInfo* type = TSerializationRegistry::FindClass(u"action." + name).ClassType;
    if (!type) type = TSerializationRegistry::FindClass(name).ClassType;
    if (!type) throw Exception(u"No class is stored as " + name);
    const Ref<ISerializable> object = TSerializationRegistry::CreateObject(*type, &parent, name);
    object->SetRootObject(FProject);

    if (words[0] == u"call") {
      const auto call = object.As<TRunActionListAction>();
      // Nothing here looks the target up, so a call may stand above the target it names.
      call->ActionListID = words.at(1);
      SetProperties(*call, TWords(words).subspan(2), call->GetTargetParamValueList());
    } else if (const auto log = object.As<TTestLogAction>()) {
      log->Text = words.at(1);
      SetProperties(*log, TWords(words).subspan(2));
    } else {
      SetProperties(*object, TWords(words).subspan(1));
    }
    return object;
  }

  const Ref<ICZProject> FProject;
  std::vector<TLine> FLines;
  size_t FNext = 0;
};

}  // namespace

Ref<ICZProject> ProjectFromOutline(StringView outline) {
  InitCore();
  const Ref<ICZProject> project = New<TCZProject>();
  ReadOutline(*project, outline);
  return project;
}

void ReadOutline(ICZProject& project, StringView outline) {
  // Done here rather than in `ProjectFromOutline`, so that `log` lines also work for a caller who
  // brings a project.
  TSerializationRegistry::RegisterClass<TTestLogAction>();
  TOutlineReader(project, outline).Read();
}

}  // namespace Norvik::Testing
