#pragma once

#include <mutex>

#include "Core/Project/PersistedValues.h"
#include "Core/Project/SideFile.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Rtl/DateTime.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

class TVariableNamespace;

/// What the information file says about the project and its last build.
struct TProjectProperties {
  String Author;
  String Notes;
  TDateTime LastBuildStart;
  /// How long it took, as a time of day.
  TDateTime LastBuildRun;
  /// Whether it succeeded.
  bool LastBuildState{false};
};

/// Whether a project without an information file takes over the side files of older versions.
enum class TOlderSideFiles { Ignore, Upgrade };

/// The ".czpInf" file: what outlives a build without belonging in the project's own file. Any thread may use it.
/// The names of persisted values and variables must be XML names, or saving fails.
class TCZProjectInfo {
 public:
  explicit TCZProjectInfo(StringView projectFileName = {});

  void SetProjectFilename(StringView projectFileName);
  String GetProjectInfoFilename() const;
  /// Changed since it was loaded or saved.
  bool GetModified() const { return Read(FModified); }
  /// The file's values are merged into those in memory. One that does not parse raises, and changes nothing.
  void Load(TOlderSideFiles olderFiles);
  void Save();

  TStringList GetWatchesList() const { return Read(FWatches); }
  void SetWatchesList(const TStringList& watches) { Change(FWatches, watches); }
  TStringList GetCollapsedNodeStates() const { return Read(FCollapsedNodes); }
  void SetCollapsedNodeStates(const TStringList& nodes) { Change(FCollapsedNodes, nodes); }
  TProjectProperties GetProjectProperties() const { return Read(FProperties); }
  void ApplyProjectProperties(const TProjectProperties& properties) { Change(FProperties, properties); }

  // A value that is not there reads as empty text.

  void ActionPersistValue(StringView actionID, StringView name, StringView value);
  String ActionRetrieveValue(StringView actionID, StringView name) const;
  void ActionClearPersistValues(StringView actionID);

  void PropertySetPersistValue(StringView setName, StringView name, StringView value);
  String PropertySetRetrieveValue(StringView setName, StringView name) const;
  void PropertySetClearValues(StringView setName);
  bool PropertySetSectionExists(StringView setName) const;
  TStringList PropertySetGetNames(StringView setName) const;

  /// As the file holds it, so a password is enciphered.
  std::optional<String> FindPersistentVariableValue(StringView name) const;
  void SetPersistentVariableValue(StringView name, StringView value);
  void ClearPersistentVariables();
  /// Gives the project's persistent variables in `variables` their stored values.
  void LoadPersistentVariables(Crypto::TCryptoAlgorithm algorithm, TVariableNamespace& variables) const;
  /// Both store the values of the persistent variables, in memory. The first forgets all others.
  void SavePersistentVariables(Crypto::TCryptoAlgorithm algorithm, TVariableNamespace& variables);
  void UpdatePersistentVariables(Crypto::TCryptoAlgorithm algorithm, TVariableNamespace& variables);

 private:
  template <class Value>
  Value Read(const Value& field) const {
    const std::lock_guard lock(FLock);
    return field;
  }
  template <class Value>
  void Change(Value& field, const Value& value) {
    const auto lock = LockForChange();
    field = value;
  }
  [[nodiscard]] std::unique_lock<std::mutex> LockForChange();

  // The caller of these holds the lock.
  void ReadFrom(const Xml::TNode& root);
  void ReadVariables(const Xml::TNode& parent);
  void ReadProperties(const Xml::TNode& parent);
  void WriteTo(const Xml::TNode& root) const;
  void UpgradeVariablesFile(StringView path);
  void UpgradeValuesFile(StringView path);

  mutable std::mutex FLock;
  TSideFile FFile;
  bool FModified{false};
  TStringList FWatches;
  TStringList FCollapsedNodes;
  TPersistedValues FActionPersist{u"action", u"id"};
  TPersistedValues FPropertySets{u"propertyset", u"name"};
  TSortedTextMap<String> FPersistentVariables;
  TProjectProperties FProperties;
};

}  // namespace Norvik::Core
