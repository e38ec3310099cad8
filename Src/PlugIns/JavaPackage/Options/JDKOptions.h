#pragma once

// The machine's JDKs and where Ant lives: the two options objects of the Java package.

#include "Core/Options/OptionsService.h"

namespace Norvik::JavaPackage {

using namespace Core;

/// One JDK that the compiler action may compile with: its home folder, extra class path entries (";" between them) and
/// the name of the compiler adapter that compiles with it.
class TJDKInfo final : public TPersistent {
  CZ_CLASS(TJDKInfo, TPersistent)
 public:
  TJDKInfo() = default;
  TJDKInfo(StringView name, StringView home, StringView classPath, StringView compilerType, bool isDefault)
      : Name(name), JDKDir(home), ClassPath(classPath), IsDefault(isDefault), CompilerType(compilerType) {}
  /// A copy, for a page to edit.
  static Ref<TJDKInfo> CopyOf(const TJDKInfo& other) {
    return New<TJDKInfo>(other.Name, other.JDKDir, other.ClassPath, other.CompilerType, other.IsDefault);
  }

  String Name;
  String JDKDir;
  String ClassPath;
  bool IsDefault{false};
  String CompilerType;
};
using IJDKInfo = TJDKInfo;

/// The JDK definitions in their order; one of them is the default. A look-up that finds nothing gives null.
class TCZJDKOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZJDKOptions, TCZOptionsObject)
 public:
  int getJDKCount() const { return static_cast<int>(FJDKs.size()); }
  Ref<IJDKInfo> getJDKInfo(int index) const;
  /// With case.
  Ref<IJDKInfo> getJDKInfoByName(StringView name) const;
  /// The first that is marked; when none is, the first, which is then marked.
  Ref<IJDKInfo> getDefaultJDK() const;
  void setDefaultJDK(const Ref<IJDKInfo>& jdk);
  /// Appends the names in order.
  void GetJDKList(TStringList& names) const;

  void Clear();
  void AddJDK(Ref<IJDKInfo> jdk);
  void RemoveJDK(const IJDKInfo& jdk);

  /// The JDK for scripts; Empty outside the list.
  Variant GetJDKVar(int index) const;

  void LoadOptions(ICZOptionsReader& reader) override;
  void SaveOptions(ICZOptionsWriter& writer) override;
  bool IsModified() const override { return FListModified || TCZOptionsObject::IsModified(); }

 private:
  /// Of the default JDK, which it marks as `getDefaultJDK` does; -1 for an empty list.
  int DefaultIndex() const;

  std::vector<Ref<IJDKInfo>> FJDKs;
  bool FListModified{false};
};
using ICZJDKOptions = TCZJDKOptions;

/// The program that runs Ant.
class TCZAntOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZAntOptions, TCZOptionsObject)
 public:
  String AntLocation;
};
using ICZAntOptions = TCZAntOptions;

inline Ref<ICZJDKOptions> JDKOptions() { return GetOptions<TCZJDKOptions>(); }
inline Ref<ICZAntOptions> AntOptions() { return GetOptions<TCZAntOptions>(); }

/// The JDK of that name in the options; null without one, or without the options.
inline Ref<IJDKInfo> FindJDK(StringView name) {
  const Ref<ICZJDKOptions> options = JDKOptions();
  return options ? options->getJDKInfoByName(name) : nullptr;
}

}  // namespace Norvik::JavaPackage
