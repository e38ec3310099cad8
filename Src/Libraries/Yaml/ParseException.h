#pragma once

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Yaml {

/// A syntax error. Lines and columns count from 1.
class EYAMLParseException : public Exception {
 public:
  EYAMLParseException(StringView message, int line, int column)
      : Exception(Format(u"%s at line %d, column %d", message, line, column)), Line(line), Column(column) {}

  int Line;
  int Column;
};

}  // namespace Norvik::Yaml
