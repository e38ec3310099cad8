#pragma once

// The words that an action's table has beyond those of any class:
//
//     void TDeleteFilesAction::Describe(TClassBuilder<TDeleteFilesAction>& self) {
//       self.StoredAs(u"action.file.delete").Action({.Name = u"Delete File(s)", .HelpTopic = 550});
//       self.Section(u"Delete Files");
//       CZ_PROPERTY(self, FileSpec).Writes().Caption(u"File specification").Help(u"The files");
//       CZ_PROPERTY(self, Count).NotStored().Hidden();
//       self.About(u"PauseInterval").Hidden();
//       self.Event(u"OnFileDeleted", {{u"Action"}, {u"FileName"}, {u"Continue", TScriptParamType::ptVar}});
//     }
//
// Sections, captions, help texts, marks and events follow those of the ancestors, in the order in which they are
// stated.

#include "Core/Actions/ScriptParams.h"
#include "Core/Classes/ClassBuilder.h"

namespace Norvik::Core {

/// What a toolbox and the help show of an action class. What a class leaves out, it inherits.
struct TActionInfo {
  // Each has an initialiser, so that a designated initialiser may leave it out without a warning.
  std::optional<StringView> Name{};
  std::optional<int> HelpTopic{};
  std::optional<StringView> QuickHelp{};
  /// Further words, separated by blanks, that a search finds the action by.
  std::optional<StringView> Keywords{};
  /// The property that a designer edits first.
  std::optional<StringView> DefaultProperty{};
};

/// A script event that every action of a class has.
struct TScriptEventInfo {
  StringView Name;
  std::vector<TScriptParamInfo> Params;
};

/// The class-level facts of an action class, with all that it inherits.
struct TActionClassInfo {
  StringView Name;
  int HelpTopic{-1};
  StringView QuickHelp;
  StringView Keywords;
  StringView DefaultProperty;
  std::vector<TScriptEventInfo> Events;
};
const TActionClassInfo& ActionInfoOf(const TClassInfo& actionClass);
/// The rows of an action class that its table or an ancestor's declares `Writes`, in the order of the tables: the
/// properties that name what the action writes, replaces, moves or removes. Read as often as wanted; the answer lives
/// as long as the class.
std::span<const TPropertyInfo* const> WrittenProperties(const TClassInfo& actionClass);

/// One statement about how a property is shown.
struct TPropertyText {
  enum class TKind { Section, Caption, Help, Hidden, ReadOnly, NonSearch, Writes };

  TKind Kind;
  StringView Property;
  StringView Text;
};

/// Attached to a row whose text is a secret, although files hold it as it is.
struct TMaskedInLog {};
/// Attached to a row whose initial value comes from the machine's options, so that it differs between machines.
struct TInitialFromOptions {};

/// Refines a row of an action's table.
class TActionRowBuilder : public TPropertyBuilder {
 public:
  TActionRowBuilder(TClassBuilderBase& table, StringView name, TPropertyBuilder row)
      : TPropertyBuilder(row), FTable(table), FName(name) {}

  /// Lists the property in the current section; without a caption, under its own name.
  TActionRowBuilder& Caption(StringView caption = {}) { return State(TPropertyText::TKind::Caption, caption); }
  TActionRowBuilder& Help(StringView text) { return State(TPropertyText::TKind::Help, text); }
  /// Designers and the property log leave it out.
  TActionRowBuilder& Hidden() { return State(TPropertyText::TKind::Hidden, {}); }
  /// Designers do not let it be edited. Files and scripts can still set it.
  TActionRowBuilder& ShownReadOnly() { return State(TPropertyText::TKind::ReadOnly, {}); }
  TActionRowBuilder& NonSearch() { return State(TPropertyText::TKind::NonSearch, {}); }
  /// The text is the name of a variable.
  TActionRowBuilder& NamesVariable() { return TypeName(u"TVariableName"); }
  /// The text names a file or folder that the action writes, replaces, moves or removes, or that receives files. The
  /// action expands it only as a path for the guard (`TryExpandDestination`, `TryExpandGuardedPath`, `ExpandPath`),
  /// never as plain text: `TCZAction`'s text expanders raise for it (`WrittenProperties`, Action.h).
  TActionRowBuilder& Writes() { return State(TPropertyText::TKind::Writes, {}); }

  // The common words of any row, repeated so that those above can follow them.
  TActionRowBuilder& TypeName(StringView name) { return Chain(TPropertyBuilder::TypeName(name)); }
  TActionRowBuilder& Default(auto value) { return Chain(TPropertyBuilder::Default(value)); }
  TActionRowBuilder& NotStored() { return Chain(TPropertyBuilder::NotStored()); }
  TActionRowBuilder& LandsInChild() { return Chain(TPropertyBuilder::LandsInChild()); }

 private:
  TActionRowBuilder& State(TPropertyText::TKind kind, StringView text);
  TActionRowBuilder& Chain(TPropertyBuilder&) { return *this; }

  TClassBuilderBase& FTable;
  StringView FName;
};

class TActionBuilder : public TClassBuilderBase {
 public:
  explicit TActionBuilder(const TClassInfo::TDraft& draft);
  ~TActionBuilder();

  TActionBuilder& StoredAs(StringView typeName);
  TActionBuilder& Action(const TActionInfo& info);
  /// Opens a section for the captions that follow; without a title, the one named after the action. That is also where
  /// the first captions of a class directly below `TCZAction` go.
  void Section(StringView title = {});
  /// For texts and marks of a property that is inherited, or that is shown at another place than it is declared.
  TActionRowBuilder About(StringView name) { return Refine(name, TPropertyBuilder(nullptr)); }
  void Hidden(std::initializer_list<StringView> names);
  void Event(StringView name, std::initializer_list<TScriptParamInfo> params);
  /// Keeps these events only, in this order.
  void KeepEvents(std::initializer_list<StringView> names);

 protected:
  TActionRowBuilder Refine(StringView name, TPropertyBuilder row) { return {*this, name, row}; }

 private:
  /// Goes into the head of the table when `Describe` is done.
  TActionClassInfo FInfo;
};

}  // namespace Norvik::Core
