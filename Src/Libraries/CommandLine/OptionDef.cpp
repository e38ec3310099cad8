/*
 * Reads the words for on and off, and hands an option the value that was given for it.
 */
#include "Libraries/CommandLine/OptionDef.h"

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::CommandLine {

bool StringToBoolean(StringView text) {
  const TStringList yes{u"True", u"T", u"+", u"Yes", u"Y", u"On", u"Enable", u"Enabled", u"1", u"-1", u""};
  const TStringList no{u"False", u"F", u"-", u"No", u"N", u"Off", u"Disable", u"Disabled", u"0"};
  if (yes.Contains(text)) return true;
  if (no.Contains(text)) return false;
  throw Exception(u"Invalid value, not boolean");
}

void TOptionDefinition::Invoke(StringView value) {
  // Called first, so that a value that is refused by an exception does not count as found.
  if (FInvoke) FInvoke(value);
  FWasFound = true;
}

}  // namespace Norvik::CommandLine
