#pragma once

// How scripts, custom actions and pages reach a project's file sets.

#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Core/ProjectObjects/ObjectService.h"

namespace Norvik::Core {

using ICZFileSetList = std::vector<Ref<ICZFileSet>>;

/// Finds the project's own file sets and then its root's. Indexes count file sets only, and what is not there gives
/// null or -1. Scripts get each set in a wrapper with fewer members than the set's own table has.
class TCZFileSetServiceImpl final : public TInterfacedDispatchWrapper, public IFileSetService {
  CZ_SCRIPT_OBJECT(TCZFileSetServiceImpl)
 public:
  explicit TCZFileSetServiceImpl(Ref<TCZProjectObjectServiceImpl> objects) : FObjects(std::move(objects)) {}

  /// Only the project's own.
  ICZFileSetList GetFileSetList() const;
  Ref<ICZFileSet> GetFileSetByName(StringView name) const;
  int GetFileSetIndex(StringView name) override { return FObjects->GetSearchIndex(name, FileSetCategory); }
  Ref<IProjectObject> GetFileSetByIndex(int index) override { return FObjects->GetSearchItem(index, FileSetCategory); }

  /// These wait until the calling thread holds the set, which it must release.
  Ref<ICZFileSet> AquireFileSetByName(StringView name);
  Ref<ICZFileSet> AquireFileSetByIndex(int index);
  void ReleaseFileSet(ICZFileSet& fileSet) { FObjects->ReleaseObject(fileSet); }

 private:
  const Ref<TCZProjectObjectServiceImpl> FObjects;
};

/// A singleton of the container.
class TCZFileSetDesignServices : public TWeakReferencedObject {
 public:
  /// The file sets of the project that is being edited.
  ICZFileSetList GetFileSetList() const;
};
using ICZFileSetDesignServices = TCZFileSetDesignServices;

struct TCoreFileSets {
  static Ref<ICZFileSetDesignServices> DesignService();
  static Ref<ICZFileSetFilterRegistry> FilterRegistry();
};

/// For a script editor's completion list.
struct TFileSetCodeCompletion {
  static bool IsFileSetClass(const TClassInfo& type) { return &type == &TCZFileSetObject::Class(); }
  static bool ShowInCodeCompletion(StringView propertyName);
};

/// Registers the stored classes, the services, the kinds of filter, and the methods and constants for scripts.
void RegisterFileSetTypes();

}  // namespace Norvik::Core
