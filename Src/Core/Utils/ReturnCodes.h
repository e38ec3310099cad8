#pragma once

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// How a run ended, as a host reports it to its caller.
enum class TReturnCode {
  Ok = 0,
  RunFailed = 1,
  InvalidArgs = 2,
  FileNotFound = 3,
  ExpectedLogFile = 4,
  LogFileProblem = 5,
  InvalidProject = 6,
  ProjThreadException = 7,
  RunAborted = 8,
  ProjectLoadError = 9,
  InitError = 10,
  ValidationError = 11,
  PackageError = 12,
  RequiredPackageNotLoaded = 13,
  ErrorSettingVariable = 14,
  UnhandledException = 15,
  ParamFileMissing = 16,
  ParamFileError = 17,
  ProjectInfoReadOnly = 21,
  EmptyMainActionList = 23,
  NoMsXml = 25,
  Terminated = 9999,
};

StringView ReturnCodeToText(TReturnCode code);

}  // namespace Norvik::Core
