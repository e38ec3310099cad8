#include "Platform/RegEx/Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <array>
#include <map>
#include <mutex>

#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

constexpr size_t MaxCachedPatterns = 256;

constexpr std::pair<RegExOption, uint32_t> OptionFlags[] = {{RegExOption::IgnoreCase, PCRE2_CASELESS},
                                                            {RegExOption::MultiLine, PCRE2_MULTILINE},
                                                            {RegExOption::ExplicitCapture, PCRE2_NO_AUTO_CAPTURE},
                                                            {RegExOption::SingleLine, PCRE2_DOTALL},
                                                            {RegExOption::IgnorePatternSpace, PCRE2_EXTENDED}};

PCRE2_SPTR Units(StringView text) { return reinterpret_cast<PCRE2_SPTR>(text.empty() ? u"" : text.data()); }

String ErrorText(int code) {
  std::array<char16_t, 256> text{};
  pcre2_get_error_message(code, reinterpret_cast<PCRE2_UCHAR*>(text.data()), text.size());
  return text.data();
}

template <class T>
std::unique_ptr<T, void (*)(T*)> Owned(T* object, void (*release)(T*)) {
  if (!object) throw std::bad_alloc();
  return {object, release};
}

}  // namespace

std::shared_ptr<const TPattern> TPattern::Get(StringView pattern, RegExOptions options) {
  using TKey = std::pair<String, uint64_t>;
  static std::mutex cacheLock;
  static std::map<TKey, std::shared_ptr<const TPattern>> cache;

  TKey key(pattern, options.Bits());
  const std::lock_guard lock(cacheLock);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  if (cache.size() == MaxCachedPatterns) cache.clear();
  return cache.emplace(std::move(key), std::make_shared<TPattern>(pattern, options)).first->second;
}

TPattern::TPattern(StringView pattern, RegExOptions options) : FCode(nullptr, pcre2_code_free) {
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;
  for (const auto& [option, flag] : OptionFlags) {
    if (options.Contains(option)) flags |= flag;
  }
  const auto context = Owned(pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);

  int error = 0;
  size_t offset = 0;
  FCode.reset(pcre2_compile(Units(pattern), pattern.size(), flags, &error, &offset, context.get()));
  if (FCode) {
    pcre2_jit_compile(FCode.get(), PCRE2_JIT_COMPLETE);  // where this fails, the interpreter serves
  } else {
    FError = Format(u"Error in regular expression at offset %d: %s", offset, ErrorText(error));
  }
}

void TPattern::RequireValid() const {
  if (!FCode) throw ERegularExpressionError(FError);
}

std::vector<TPattern::TRange> TPattern::Find(StringView subject, size_t from) const {
  RequireValid();
  if (from > subject.size()) return {};
  const auto data = Owned(pcre2_match_data_create_from_pattern(FCode.get(), nullptr), pcre2_match_data_free);
  const auto match = [&](uint32_t flags) {
    return pcre2_match(FCode.get(), Units(subject), subject.size(), from, flags, data.get(), nullptr);
  };
  int result = match(0);
  if (result == PCRE2_ERROR_JIT_STACKLIMIT) result = match(PCRE2_NO_JIT);  // the interpreter backtracks on the heap
  if (result == PCRE2_ERROR_NOMATCH) return {};
  if (result < 0) throw ERegularExpressionError(u"Error in regular expression: " + ErrorText(result));

  std::vector<TRange> groups(pcre2_get_ovector_count(data.get()), {StringView::npos, StringView::npos});
  const size_t* offsets = pcre2_get_ovector_pointer(data.get());
  for (int i = 0; i < result; ++i) groups[i] = {offsets[2 * i], offsets[2 * i + 1]};
  return groups;
}

int TPattern::GroupNumber(StringView name) const {
  RequireValid();
  return pcre2_substring_number_from_name(FCode.get(), Units(String(name)));
}

}  // namespace Norvik
