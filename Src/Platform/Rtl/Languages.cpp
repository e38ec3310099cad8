/*
 * Builds, on first use, a list of languages from the locales that ICU offers, with one entry for
 * each Windows locale id, and looks ids up in it. The list is then shared and does not change.
 */
#include "Platform/Rtl/Languages.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <map>

namespace Norvik {
namespace {

String DisplayName(const char* locale) {
  UChar name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getDisplayName(locale, "en", name, ULOC_FULLNAME_CAPACITY, &status);
  // Without a display name, the locale's own identifier stands in.
  return U_SUCCESS(status) ? String(reinterpret_cast<const char16_t*>(name), length) : FromUtf8(locale);
}

/// Several locales share the id of their language ("ar_TD" has that of "ar"): the one that the id stands for names it.
std::vector<TLanguage> ReadLanguages() {
  std::map<int, const char*> localeOf;
  for (int32_t index = 0; index < uloc_countAvailable(); ++index) {
    const char* locale = uloc_getAvailable(index);
    const int id = static_cast<int>(uloc_getLCID(locale));
    // ICU gives 0 for a locale that has no Windows id.
    if (id == 0) continue;
    char canonical[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(static_cast<uint32_t>(id), canonical, ULOC_FULLNAME_CAPACITY, &status);
    // The first locale seen holds the id provisionally; the one that ICU maps the id back to
    // replaces it, whatever the order.
    if (!localeOf.contains(id) || (U_SUCCESS(status) && std::string_view(canonical) == locale)) localeOf[id] = locale;
  }
  std::vector<TLanguage> languages;
  for (const auto& [id, locale] : localeOf) languages.push_back({id, DisplayName(locale)});
  // Being stable, the sort leaves equal names in the ascending id order of the map.
  std::ranges::stable_sort(
      languages, [](const TLanguage& left, const TLanguage& right) { return CompareText(left.Name, right.Name) < 0; });
  return languages;
}

}  // namespace

// Initialization runs once even if threads race, and pointers from `FindLanguage` stay valid as
// long as this list.
const std::vector<TLanguage>& SystemLanguages() {
  static const std::vector<TLanguage> languages = ReadLanguages();
  return languages;
}

const TLanguage* FindLanguage(int localeId) {
  const std::vector<TLanguage>& languages = SystemLanguages();
  const auto found = std::ranges::find(languages, localeId, &TLanguage::LocaleId);
  return found == languages.end() ? nullptr : &*found;
}

}  // namespace Norvik
