#pragma once

#include "Core/Application.h"

namespace Norvik::Console {

/// What the command line asks for.
struct TArguments {
  String Project;
  std::vector<String> Targets;
  /// "NAME=VALUE", not yet checked.
  std::vector<String> Variables;
  Core::TProjectLogMode LogMode{Core::TProjectLogMode::Load};
  String ExportFile;
  Core::TExportFormat ExportFormat{Core::TExportFormat::efText};
  String ContextFile;
  String TriggersFile;
  std::optional<int> TimeoutMinutes;
  bool Quiet{false};
  bool Help{false};
  bool Version{false};
};

/// Raises `EStepFailure` for a mistake, unless the help or the version is asked for.
TArguments ParseArguments(std::span<const String> words);

String HelpText();

}  // namespace Norvik::Console
