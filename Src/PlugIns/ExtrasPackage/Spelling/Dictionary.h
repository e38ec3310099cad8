#pragma once

// A main dictionary of libhunspell: an ".aff" file of rules with a ".dic" file of words. libhunspell is loaded when the
// first dictionary is opened.

#include <memory>

#include "Platform/Rtl/Exception.h"

namespace Norvik::ExtrasPackage {

CZ_EXCEPTION(EDictionaryError, Exception);

class TDictionary {
 public:
  /// Raises when libhunspell cannot be loaded or the files cannot be read.
  TDictionary(StringView affixFile, StringView wordFile);
  TDictionary(TDictionary&&) noexcept;
  ~TDictionary();

  /// Whether the dictionary knows the word. One that its encoding cannot hold is unknown.
  bool Accepts(StringView word) const;
  /// Knows the word from now on, with the forms that its capitals allow.
  void Add(StringView word);

 private:
  struct THandle;
  std::unique_ptr<THandle> FHandle;
};

}  // namespace Norvik::ExtrasPackage
