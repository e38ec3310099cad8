// Custom action packages: the XML of a ".czap" file, and the same bytes as the enciphered ".czapx". Of a package that
// reads, each event's parameters are then declared and found by name, as an action of it does when a project names it
// and as a script does that sets their values.

#include "Core/Actions/ScriptParams.h"
#include "Core/CustomActions/PackageFile.h"
#include "Core/Init.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    Core::TCZUserActionPackageDef package;
    Core::LoadFromBytes(package, Fuzz::BytesOf(data, size), u"");
    for (const Core::TCZUserActionDef& action : package.Actions) {
      for (const Core::TCZUserActionEventDef& event : action.Events) {
        Core::TScriptParams params;
        for (const Core::TScriptParam& parameter : event.Parameters)
          params.AddParam(parameter.Name,
                          parameter.IsVar ? Core::TScriptParamType::ptVar : Core::TScriptParamType::ptConst);
        for (const Core::TScriptParam& parameter : event.Parameters) params.GetParamByName(parameter.Name);
      }
    }
  });
  Fuzz::Parse([&] { Core::DecipherPackage(Fuzz::BytesOf(data, size)); });
  return 0;
}
