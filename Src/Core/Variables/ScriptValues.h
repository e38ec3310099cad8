#pragma once

// A script sees only strings, so a value that it sets has lost the record of what made it
// (Platform/Files/TracedText.h). The record is found again by value: where the text holds the value of a variable in
// scope that has a record, or what one of the script's own expansions gave, that stretch is led by it as if the script
// had written the reference, and the deletion guard judges a path that the value leads accordingly. Every way in which
// a script sets a variable comes through `SetVariableFromScript`, and a custom iterator's value and the folder that a
// package's program starts in through `FindScriptValue`, so that no engine can forget it.

#include <memory>

#include "Core/Variables/VariableNamespace.h"

namespace Norvik::Core {

/// While it lives, the script that runs on this thread has its own sources: what its expansions gave is added to the
/// values of the variables in scope. A script that another one starts has its own.
class TScriptRun final {
 public:
  TScriptRun();
  /// The calls of an action's own code, between its scripts: what the code and the scripts that it runs directly
  /// expand is kept here as well, so that a value that the code answers after its script ended is found by it too.
  enum class TKeeps { WhatRunsInside };
  explicit TScriptRun(TKeeps);
  ~TScriptRun();
  TScriptRun(const TScriptRun&) = delete;
  TScriptRun& operator=(const TScriptRun&) = delete;

 private:
  friend Os::TTracedText FindScriptValue(const TVariableNamespace& variables, String text);
  friend void SetVariableFromScript(TVariableNamespace& variables, StringView name, const Variant& value);
  friend void NoteScriptExpansion(const Os::TTracedText& expanded);

  struct TSources;
  TScriptRun* const FOuter;
  std::unique_ptr<TSources> FSources;
  /// Whether the runs directly inside it note their expansions here as well.
  bool FKeepsInner{false};
};

/// `text`, which a script made, with the record of each value of a variable of `variables`' chain, or of the running
/// script's expansions, that it holds (`Os::FoundByValue`). A variable's value is the one that a reference to it gives:
/// a macro's, a formatted one's and the environment's too. Only values that have a record are looked for, and none
/// that is only separators, blanks, quotes and dots, which a script's own text holds everywhere. Where two could lead
/// a place, the one that leads nowhere takes it, then the longest. A text that holds
/// references keeps what is found in it, and where it is expanded its literal text keeps that. The values are found in
/// one pass over `text` whatever their number, through an index that a thread keeps while the chain has the same
/// variables: a change of a value since costs a look at that variable. A variable that holds plain text is not indexed
/// until it changes, so that a chain of such variables costs one look at each, and nothing is searched while no
/// value holds a record.
Os::TTracedText FindScriptValue(const TVariableNamespace& variables, String text);

/// Sets `name`, in `variables`' chain, to a value that a script gave: a text keeps what `FindScriptValue` finds in it.
/// It does nothing for an unknown variable.
void SetVariableFromScript(TVariableNamespace& variables, StringView name, const Variant& value);

/// Notes what an expansion that the running script asked for gave it, so that a value that it makes of that keeps its
/// record too. Outside a run it does nothing; a run keeps each text once.
void NoteScriptExpansion(const Os::TTracedText& expanded);

}  // namespace Norvik::Core
