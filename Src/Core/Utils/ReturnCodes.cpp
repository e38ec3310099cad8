/*
 * Maps each return code to a fixed upper-case word through one switch, without state or
 * allocation. The views point at string literals, so they stay valid for as long as the program
 * runs.
 */
#include "Core/Utils/ReturnCodes.h"

namespace Norvik::Core {

StringView ReturnCodeToText(TReturnCode code) {
  using enum TReturnCode;
  // There is no default branch, so a compiler that checks enum switches can warn when a new code
  // has no text.
  switch (code) {
    case Ok: return u"OK";
    case RunFailed: return u"RUNFAILED";
    case InvalidArgs: return u"INVALIDARGS";
    case FileNotFound: return u"FILENOTFOUND";
    case ExpectedLogFile: return u"EXPECTEDLOGFILE";
    case LogFileProblem: return u"LOGFILEPROBLEM";
    case InvalidProject: return u"INVALIDPROJECT";
    case ProjThreadException: return u"PROJTHREADEXCEPTION";
    case RunAborted: return u"RUNABORTED";
    case ProjectLoadError: return u"PROJECTLOADERROR";
    case InitError: return u"INITERROR";
    case ValidationError: return u"VALIDATIONERROR";
    case PackageError: return u"PACKAGEERROR";
    case RequiredPackageNotLoaded: return u"REQUIREDPACKAGENOTLOADED";
    case ErrorSettingVariable: return u"ERRORSETTINGVARIABLE";
    case UnhandledException: return u"UNHANDLEDEXCEPTION";
    case ParamFileMissing: return u"PARAMFILEMISSING";
    case ParamFileError: return u"PARAMFILEERROR";
    case ProjectInfoReadOnly: return u"PROJECTINFOREADONLY";
    case EmptyMainActionList: return u"EMPTYMAINACTIONLIST";
    case NoMsXml: return u"NOMSXML";
    case Terminated: return u"TERMINATED";
  }
  // Reached only by a number cast to the enum that no enumerator has, such as 18.
  return u"Unknown Error Code";
}

}  // namespace Norvik::Core
