#pragma once

#include "Core/BuiltInActions/ObjectActions.h"
#include "Core/ProjectObjects/FileSets/FileSet.h"

namespace Norvik::Core {

/// The base of the actions that work on a file set.
class TFileSetBaseAction : public TProjectObjectAction {
  CZ_CLASS(TFileSetBaseAction, TProjectObjectAction)
 public:
  String FileSetName;

  /// Without holding it. Null when there is none.
  Ref<ICZFileSet> GetFileSet() const { return FindObject().As<ICZFileSet>(); }

 protected:
  /// The set is held meanwhile. Any exception is logged, and fails the action.
  virtual bool DoFileSetOperation(ICZFileSet& fileSet) = 0;
  bool Execute() override;

 private:
  TSubject Subject() const final { return {FileSetName, FileSetCategory, u"File set"}; }
};

}  // namespace Norvik::Core
