#pragma once

// How the text of a plain scalar is typed. The parser reads by these rules and the writer quotes by them.

#include "Libraries/Yaml/Value.h"

namespace Norvik::Yaml {

TYAMLValueType YAMLScalarType(StringView text);
TYAMLValueType JSONScalarType(StringView text);

/// 16, 8 or 2 for a text that starts "0x", "0o" or "0b" and goes on; otherwise 10.
int NumberBase(StringView text);
/// ".inf", "-.inf", ".nan" and their other spellings.
std::optional<double> SpecialFloat(StringView text);
/// The digits of a number whose whole part is grouped by "_"; any other text as it is.
String WithoutDigitSeparators(String text);
/// Whether a text is refused as a plain string for starting with "@" or being mostly symbols.
bool HasInvalidCharacters(StringView text);

/// The text of an integer or float value as the writers and a merge give it.
String NumberText(const TYAMLValue& value);
String FloatText(double value);

}  // namespace Norvik::Yaml
