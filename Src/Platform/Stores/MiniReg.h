#pragma once

// The registry through one path: for a value, its key, a backslash and its name. These functions never raise; a failure
// is false or nothing, and so is a value's path without a backslash.

#include "Platform/Stores/Registry.h"

namespace Norvik::Os {

bool RegSetString(TRootKey root, StringView path, StringView text);
bool RegSetExpandString(TRootKey root, StringView path, StringView text);
/// `items` have null characters between them.
bool RegSetMultiString(TRootKey root, StringView path, StringView items);
bool RegSetDWORD(TRootKey root, StringView path, uint32_t number);

/// Each reads only its own type. Nothing is expanded.
std::optional<String> RegGetString(TRootKey root, StringView path);
std::optional<String> RegGetExpandString(TRootKey root, StringView path);
std::optional<String> RegGetMultiString(TRootKey root, StringView path);
std::optional<uint32_t> RegGetDWORD(TRootKey root, StringView path);

bool RegValueExists(TRootKey root, StringView path);
TRegistryType RegGetValueType(TRootKey root, StringView path);
bool RegDelValue(TRootKey root, StringView path);

bool RegKeyExists(TRootKey root, StringView key);
/// The key must have none below it.
bool RegDelKey(TRootKey root, StringView key);
/// The names, with line breaks between them.
std::optional<String> RegEnumValues(TRootKey root, StringView key);
std::optional<String> RegEnumKeys(TRootKey root, StringView key);

/// Where a program has registered itself under "App Paths", or empty.
String GetAppPathForApplication(StringView executable);

}  // namespace Norvik::Os
