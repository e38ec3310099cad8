// The type library of a project that names a RIDL file.

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

namespace Norvik::DelphiPackage {

bool TDelphiCompilerAction::DoTypeLibGen(const Os::THandedFolder& folder, const String& settings) {
  if (!Os::FileExists(settings)) return true;
  String ridl;
  const std::unique_ptr<TCZCodeGearSettingsLoader> locator = CreateRIDLLocator(DelphiVersion);
  if (!Attempt(*this, u"Error loading RIDL filename from settings file : " + settings, TDetail::NextLine, [&] {
        ridl = Trim(locator->GetRIDLFileName(settings).value_or(String()));
        return true;
      }))
    return false;
  if (ridl.empty()) return true;
  const String folderVariable = CompilerVersionToVariablePrefix(DelphiVersion) + u"DIR";
  const String generator =
      IsDefinedEmpty(folderVariable) ? String() : Trim(ExpandExpression(u"%" + folderVariable + u"%\\bin\\gentlb.exe"));
  if (generator.empty()) SendMessage(u"Error detecting path to typlib generator gentlb.exe", Error);
  // The project's own file names the RIDL file, and so where the library lands beside it: as the user's project names
  // it, like every file that the project lists. Otherwise it lands in the working folder, which was judged.
  const String library = Os::ChangeFileExt(RIDLOutputSameFolder ? ridl : Os::ExtractFileName(ridl), u".tlb");
  String params = Trim(GenTLBOptions).empty() ? String(u"-P") : Trim(GenTLBOptions);
  params += u" -T" + DoubleQuoteString(library, TQuoteWhen::OnlyIfSpace);
  if (Platform == TPlatform::Win64) params += u" -E64";
  params += u" -D\"" + folder.Path().Path() + u"\" " + DoubleQuoteString(ridl, TQuoteWhen::OnlyIfSpace);
  const TMessageGroup group(*this, u"Running TypeLib Generator....");
  // A generator that cannot run fails the step, as one that fails does.
  if (!Attempt(*this, u"Error running TypeLib Generator : " + generator, TDetail::NextLine, [&] {
        return RunCompiler(generator, params, folder, true) == 0 || Fail(u"Type Library Generation Failed.");
      }))
    return false;
  SendMessage(u"Type Library Generated OK.", Success);
  return true;
}

}  // namespace Norvik::DelphiPackage
