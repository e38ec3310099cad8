#pragma once

#include "Core/Classes/Persistent.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

/// All but `qtNone` strip enclosing quotes first; the automatic ones quote only a text with a blank.
CZ_ENUM(TQuoted, qtNone, qtSingle, qtDouble, qtAutoSingle, qtAutoDouble);

/// Puts a backslash before each double quote that has none, so that the quote stays text inside a quoted value.
String EscapeQuotes(StringView text);
/// Quotes any text so that a program gets it as exactly one argument.
String QuoteArgument(StringView text);

/// A name, which is written as it is, and a value, which is quoted. Either may be empty.
class TArgument final : public TPersistent {
  CZ_CLASS(TArgument, TPersistent)
 public:
  enum class TKind { Plain, Password };

  explicit TArgument(TKind kind = TKind::Plain) : FKind(kind) {}

  String Name;
  String Value;
  /// What comes between the name and the value, and before the next argument.
  String NameSep{u" "};
  String Sep{u" "};
  TQuoted Quoted{TQuoted::qtAutoDouble};
  /// Quotes the name when there is no value.
  bool QuoteName{false};

  String GetAsString() const { return Render(Name, Value); }
  /// With a password hidden.
  String GetAsLogString() const;

 private:
  String Render(StringView name, StringView value) const;

  const TKind FKind;
};
using IArgument = TArgument;

/// The arguments of one run, for the program and for the log. An argument that is not there gives null or false.
class TCommandLine final : public TPersistent {
  CZ_CLASS(TCommandLine, TPersistent)
 public:
  /// The separators that new arguments get.
  String DefValueSep{u" "};
  String DefArgSep{u" "};

  Ref<IArgument> AddArgument(StringView name, StringView value, TQuoted quoted);
  Ref<IArgument> AddPasswordArgument(StringView name, StringView value, TQuoted quoted);
  /// A file or folder that the program writes, replaces or removes: only a path that the guard judged, so that one
  /// that a user's reference leads to the system never reaches a program (Core/Actions/Destination.h).
  Ref<IArgument> AddOutputArgument(StringView name, const Os::TGuardedPath& path, TQuoted quoted) {
    return AddArgument(name, path.Path(), quoted);
  }
  /// An anchor that is known by name comes from `GetArgumentByName`.
  Ref<IArgument> AddArgumentBefore(const IArgument* anchor, StringView name, StringView value, TQuoted quoted);
  Ref<IArgument> AddArgumentAfter(const IArgument* anchor, StringView name, StringView value, TQuoted quoted);
  bool InsertArgumentBefore(Ref<IArgument> argument, const IArgument* anchor) { return Insert(argument, anchor, 0); }
  bool InsertArgumentAfter(Ref<IArgument> argument, const IArgument* anchor) { return Insert(argument, anchor, 1); }
  void RemoveArgument(const Ref<IArgument>& argument);
  void RemoveArgumentByName(StringView name) { RemoveArgument(GetArgumentByName(name)); }
  void Clear() { FArguments.clear(); }

  int GetCount() const { return static_cast<int>(FArguments.size()); }
  Ref<IArgument> GetArgument(int index) const;
  /// Case counts.
  Ref<IArgument> GetArgumentByName(StringView name) const;

  String GetAsString() const { return Render(&TArgument::GetAsString); }
  String GetAsLogString() const { return Render(&TArgument::GetAsLogString); }

 private:
  Ref<IArgument> NewArgument(StringView name, StringView value, TQuoted quoted, TArgument::TKind kind = {}) const;
  bool Insert(const Ref<IArgument>& argument, const IArgument* anchor, int offset);
  String Render(String (TArgument::*render)() const) const;

  std::vector<Ref<IArgument>> FArguments;
};
using ICommandLineBuilder = TCommandLine;

void InitCmdLineScriptProcs();

}  // namespace Norvik::Core
