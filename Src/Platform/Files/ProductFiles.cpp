#include "Platform/Files/ProductFiles.h"

#include <fcntl.h>

#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Os {
namespace {

constexpr size_t MaxOldReportLength = 0x80000;

/// The temporary folder is shared, so a link that somebody has put in the file's place is not followed.
String OldBugReports(StringView path) {
  THandle handle(open(ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!handle) return {};
  String text =
      AdjustLineBreaks(TFileReader::Decode(TFile(std::move(handle), path).ReadToEnd(ReadBounds::TextFile)).Text);
  const bool isTooLong = text.size() > MaxOldReportLength;
  if (isTooLong) text.resize(MaxOldReportLength);
  if (!text.empty() && !text.ends_with(LineBreak)) text += text.ends_with(u'\r') ? u"\n" : LineBreak;
  return isTooLong ? text + u"(Excess information trimmed.)" + LineBreak : text;
}

}  // namespace

String GetProductUserFolder() { return CombinePath(TPathUtils::GetUserAppDataFolder(), u"Corzelle8/"); }

String GetProductMachineFolder() { return TPathUtils::GetCommonAppDataFolder() + u"Norvik/Corzelle8/"; }

String GetProductSessionFolder() {
  const String runtime = FromNativePath(ToUtf8(TEnvironment::Inherited().Find(u"XDG_RUNTIME_DIR").value_or(u"")));
  return runtime.starts_with(u'/') ? CombinePath(runtime, u"Corzelle8/Session/") : String();
}

String GetProductIniFileName() { return GetProductMachineFolder() + u"Corzelle8.ini"; }

String GetProductUserIniFileName() { return GetProductUserFolder() + u"Corzelle8.ini"; }

String GetCZUserVariablesIniFileName() { return GetProductUserFolder() + u"CZUserVariables.ini"; }

String GetUserPersistentVarFile() { return GetProductUserFolder() + u"CZPersistentVars.xml"; }

bool IsCorzelleINIWritable() {
  // Asked again each time, since the folder may be made or given to us meanwhile.
  String nearest = GetProductIniFileName();
  while (!nearest.empty() && !PathExists(nearest)) nearest = ExtractFileDir(nearest);
  return IsWritable(nearest);
}

String GetDefaultProjectDir() {
  String folder;
  try {
    folder = TPathUtils::GetMyDocumentsFolder() + u"Corzelle Projects/";
  } catch (const Exception&) {
    folder = TPathUtils::GetAppPath() + u"Projects/";  // a user without a home folder
  }
  return TryForceDirectories(GuardDestination(TWrittenPath::AsNamed(folder), TGuardedOperation::Write)) ? folder : u"";
}

void WriteBugReportFile(StringView text) noexcept {
  try {
    const String path = CombinePath(TPathUtils::GetTemporaryPath(), u"corzelle BugReport.txt");
    const String reports = text + LineBreak + OldBugReports(path);
    ReplaceFile(TGuardedPath::Own(ProductFile(path)),
                EncodeText(reports, {TEncoding::Unicode, TByteOrderMark::Present}), TFileAccess::Private);
  } catch (const std::exception&) {
    // The caller is already dealing with a failure, and there is nobody left to tell.
  }
}

}  // namespace Norvik::Os
