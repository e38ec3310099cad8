#include "Core/Options/ToolLocation.h"

#include <mutex>
#include <set>

#include "Platform/Files/ProductFiles.h"
#include "Platform/Os/Spawn.h"

namespace Norvik::Core {
namespace {

String OptionsFileOf(const ICZOptionsObject& options) {
  return options.GetOptionType() == TCZOptionType::ktUser ? Os::GetProductUserIniFileName()
                                                          : Os::GetProductIniFileName();
}

}  // namespace

String FindToolOnSearchPath(StringView program) {
  return Os::FindProgram(program, Os::TEnvironment::Current()).value_or(String());
}

String ToolTakenFromSearchPathOnce(StringView path, const ICZOptionsObject& options, StringView key) {
  static std::mutex lock;
  static std::set<String> told;
  const std::lock_guard guard(lock);
  if (!told.emplace(path).second) return {};
  return String(path) + u" is taken from the PATH, since " + key + u" in the section [" + options.GetOptionKey() +
         u"] of " + OptionsFileOf(options) + u" is empty";
}

String WhereToNameTool(const ICZOptionsObject& options, StringView key, StringView program) {
  String where =
      u"Set " + String(key) + u" in the section [" + options.GetOptionKey() + u"] of " + OptionsFileOf(options);
  if (!program.empty()) where += u", or install " + program + u" on the PATH";
  return where;
}

}  // namespace Norvik::Core
