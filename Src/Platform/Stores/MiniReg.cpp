#include "Platform/Stores/MiniReg.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik::Os {
namespace {

/// The result of `work`, or false or nothing when it raises.
template <class Work>
auto Quietly(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const Exception&) {
    return {};
  }
}

/// Calls `work` quietly with the key and the name that `path` holds.
template <class Work>
auto AtValue(StringView path, Work work) -> decltype(work(path, path)) {
  const size_t separator = path.rfind(u'\\');
  if (separator == StringView::npos) return {};
  return Quietly([&] { return work(path.substr(0, separator), path.substr(separator + 1)); });
}

bool Store(TRootKey root, StringView path, const TRegistryValue& value) {
  return AtValue(path, [&](StringView key, StringView name) {
    TRegistry(root).Write(key, name, value);
    return true;
  });
}

std::optional<TRegistryValue> Fetch(TRootKey root, StringView path) {
  return AtValue(path, [&](StringView key, StringView name) { return TRegistry(root).Find(key, name); });
}

std::optional<String> FetchText(TRootKey root, StringView path, TRegistryType type) {
  const std::optional<TRegistryValue> value = Fetch(root, path);
  if (!value || value->Type != type) return std::nullopt;
  return type == TRegistryType::MultiString ? value->Text : value->Text.substr(0, value->Text.find(u'\0'));
}

std::optional<String> AsLines(const std::optional<std::vector<String>>& names) {
  return names ? std::optional(Join(*names, LineBreak)) : std::nullopt;
}

}  // namespace

bool RegSetString(TRootKey root, StringView path, StringView text) { return Store(root, path, TRegistryValue(text)); }

bool RegSetExpandString(TRootKey root, StringView path, StringView text) {
  return Store(root, path, TRegistryValue(text, TRegistryType::ExpandString));
}

bool RegSetMultiString(TRootKey root, StringView path, StringView items) {
  return Store(root, path, TRegistryValue(items, TRegistryType::MultiString));
}

bool RegSetDWORD(TRootKey root, StringView path, uint32_t number) { return Store(root, path, TRegistryValue(number)); }

std::optional<String> RegGetString(TRootKey root, StringView path) {
  return FetchText(root, path, TRegistryType::PlainString);
}

std::optional<String> RegGetExpandString(TRootKey root, StringView path) {
  return FetchText(root, path, TRegistryType::ExpandString);
}

std::optional<String> RegGetMultiString(TRootKey root, StringView path) {
  return FetchText(root, path, TRegistryType::MultiString);
}

std::optional<uint32_t> RegGetDWORD(TRootKey root, StringView path) {
  const std::optional<TRegistryValue> value = Fetch(root, path);
  return value && value->Type == TRegistryType::DWord ? std::optional(value->Number) : std::nullopt;
}

bool RegValueExists(TRootKey root, StringView path) { return Fetch(root, path).has_value(); }

TRegistryType RegGetValueType(TRootKey root, StringView path) {
  const std::optional<TRegistryValue> value = Fetch(root, path);
  return value ? value->Type : TRegistryType::None;
}

bool RegDelValue(TRootKey root, StringView path) {
  return AtValue(path, [&](StringView key, StringView name) { return TRegistry(root).DeleteValue(key, name); });
}

bool RegKeyExists(TRootKey root, StringView key) {
  return Quietly([&] { return TRegistry(root).KeyExists(key); });
}

bool RegDelKey(TRootKey root, StringView key) {
  // Without a last name, the path would name the key above the one that was meant.
  return AtValue(key, [&](StringView, StringView name) {
    return !name.empty() && TRegistry(root).DeleteKey(key, TRegistry::TSubKeys::Refuse);
  });
}

std::optional<String> RegEnumValues(TRootKey root, StringView key) {
  return AsLines(Quietly([&] { return TRegistry(root).GetValueNames(key); }));
}

std::optional<String> RegEnumKeys(TRootKey root, StringView key) {
  return AsLines(Quietly([&] { return TRegistry(root).GetKeyNames(key); }));
}

String GetAppPathForApplication(StringView executable) {
  const String path = uR"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\)" + executable + u"\\";
  const std::optional<TRegistryValue> value = Fetch(TRootKey::LocalMachine, path);
  return value ? value->Text : u"";
}

}  // namespace Norvik::Os
