// The type library of a project that names a RIDL file.

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

namespace Norvik::DelphiPackage {

bool TDelphiCompilerAction::DoTypeLibGen(const String& folder, const String& settings) {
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
  const String library = Os::ChangeFileExt(RIDLOutputSameFolder ? ridl : Os::ExtractFileName(ridl), u".tlb");
  String params = Trim(GenTLBOptions).empty() ? String(u"-P") : Trim(GenTLBOptions);
  params += u" -T" + DoubleQuoteString(library, TQuoteWhen::OnlyIfSpace);
  if (Platform == TPlatform::Win64) params += u" -E64";
  params += u" -D\"" + folder + u"\" " + DoubleQuoteString(ridl, TQuoteWhen::OnlyIfSpace);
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
