#include "Core/Actions/Destination.h"
#include "Core/BuiltInActions/ProjectApplication.h"
#include "Core/BuiltInActions/Registration.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Project/ProjectInfo.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

/// Saves the project that the build began with, also from inside an included one.
class TCZSaveProjectAction final : public TCZAction {
  CZ_CLASS(TCZSaveProjectAction, TCZAction)
 public:
  bool SaveAs{false};
  String TargetPath;

  bool CanRunUnderAsync() const override { return false; }
  String GetFormattedDescription() const override {
    return SaveAs ? u"Save copy of project as " + TargetPath : GetActionName();
  }

 protected:
  bool Execute() override;
};

void TCZSaveProjectAction::Describe(TClassBuilder<TCZSaveProjectAction>& self) {
  self.StoredAs(u"action.saveproject")
      .Action({.Name = u"Save Corzelle Project", .HelpTopic = 5200, .QuickHelp = u"SaveProject.html"});
  CZ_PROPERTIES(self, SaveAs);
  CZ_PROPERTY(self, TargetPath).Writes();
}

bool TCZSaveProjectAction::Execute() {
  const Ref<ICZProject> project = ProjectApplicationOf(*this)->GetTopProject();
  // The project's own file is saved where it lies; another is a destination that the user names.
  const std::optional<Os::TGuardedPath> fileName =
      SaveAs ? TryExpandDestination(*this, u"Project Save Path", TargetPath, Os::TGuardedOperation::Write)
             : Os::TGuardedPath::Own(Os::ProjectOwnFile(project->GetFileName(), {}));
  if (!fileName) return false;
  const String extension = Os::ExtractFileExt(*fileName);
  if (SaveAs && extension != u".czp8" && extension != u".czz8") {
    return Fail(u"Error : The project file extension must be either .czp8 or .czz8");
  }

  const String failure = u"An error occured saving the project file to " + fileName->Path();
  try {
    TProjectWriterFactory::CreateWriter(*fileName)->WriteToFile(*project, *fileName);
    if (!SaveAs) project->ProjectInfo().Save();
  } catch (const Exception& error) {
    return Fail({failure + u":", error.Message()});
  }
  SendMessage(u"Saved project file to " + fileName->Path(), Success);
  return true;
}

}  // namespace

const TClassInfo& SaveProjectAction() { return TCZSaveProjectAction::Class(); }

}  // namespace Norvik::Core
