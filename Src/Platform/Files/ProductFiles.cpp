#include "Platform/Files/ProductFiles.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"

namespace Norvik::Os {

String GetProductUserFolder() { return CombinePath(TPathUtils::GetUserAppDataFolder(), u"Corzelle8/"); }

String GetProductMachineFolder() { return TPathUtils::GetCommonAppDataFolder() + u"Norvik/Corzelle8/"; }

String GetProductIniFileName() { return GetProductMachineFolder() + u"Corzelle8.ini"; }

String GetProductUserIniFileName() { return GetProductUserFolder() + u"Corzelle8.ini"; }

String GetCZUserVariablesIniFileName() { return GetProductUserFolder() + u"CZUserVariables.ini"; }

String GetUserPersistentVarFile() { return GetProductUserFolder() + u"CZPersistentVars.xml"; }

bool IsCorzelleINIWritable() {
  static const bool isWritable = IsWritable(GetProductIniFileName());
  return isWritable;
}

String GetDefaultProjectDir() {
  String folder;
  try {
    folder = TPathUtils::GetMyDocumentsFolder() + u"Corzelle Projects/";
  } catch (const Exception&) {
    folder = TPathUtils::GetAppPath() + u"Projects/";  // a user without a home folder
  }
  return TryForceDirectories(folder) ? folder : u"";
}

}  // namespace Norvik::Os
