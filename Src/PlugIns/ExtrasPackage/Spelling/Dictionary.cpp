/*
 * Wraps a libhunspell speller, turning words into the encoding of its dictionary before they are
 * looked up or added. The constructor opens the pair of files, creates the speller and then asks
 * it for that encoding, on which Accepts and Add both depend. The functions of the library are
 * reached through one shared table.
 */
#include "PlugIns/ExtrasPackage/Spelling/Dictionary.h"

#include <hunspell.h>

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Encoding.h"

namespace Norvik::ExtrasPackage {
namespace {

struct TLibHunspell {
  Os::TSharedLibrary Library{u"libhunspell-1.7.so.0"};
  CZ_IMPORTED(Hunspell_, create);
  CZ_IMPORTED(Hunspell_, destroy);
  CZ_IMPORTED(Hunspell_, spell);
  CZ_IMPORTED(Hunspell_, add);
  CZ_IMPORTED(Hunspell_, get_dic_encoding);
};

// The table is made at the first call and shared from then on. If loading raises, the next call
// tries again.
const TLibHunspell& LibHunspell() {
  static const TLibHunspell library;
  return library;
}

/// The code page of an encoding that an affix file names, as in "SET ISO8859-1".
TEncoding EncodingNamed(StringView name) {
  // Reads the number after a prefix, whatever the case of the prefix; a rest that is no number
  // gives nothing, and the next form is tried.
  const auto number = [&](StringView prefix) -> std::optional<int> {
    if (!StartsWithText(name, prefix)) return std::nullopt;
    return TryStrToInt(name.substr(prefix.size()));
  };
  if (SameText(name, u"UTF-8")) return TEncoding::Utf8;
  // "ISO8859-1" gives 28591 and "ISO8859-15" gives 28605.
  if (const auto part = number(u"ISO8859-")) return TEncoding(28590 + *part);
  // Here the number is the code page itself: "microsoft-cp1251" gives 1251.
  if (const auto page = number(u"microsoft-cp")) return TEncoding(*page);
  if (SameText(name, u"KOI8-R")) return TEncoding(20866);
  if (SameText(name, u"KOI8-U")) return TEncoding(21866);
  if (SameText(name, u"TIS620-2533")) return TEncoding(874);
  throw EDictionaryError(u"Unknown encoding of a dictionary: " + name);
}

}  // namespace

struct TDictionary::THandle {
  // Owned by the handle, which destroys it.
  Hunhandle* Speller;
  TEncoding Encoding;

  ~THandle() { LibHunspell().destroy(Speller); }

  /// Nothing when the encoding cannot hold the word.
  std::optional<TBytes> Encode(StringView word) const {
    if (Encoding == TEncoding::Utf8) return ToValidUtf8(word);
    return Encoding.TryGetBytes(word);
  }
};

TDictionary::TDictionary(StringView affixFile, StringView wordFile) {
  for (const StringView file : {affixFile, wordFile}) {
    if (!Os::FileExists(file)) throw EDictionaryError(u"Unable to find Dictionary file: " + file);
  }
  // libhunspell opens the files itself, and would wait for ever on a FIFO: it is given files that are open already,
  // and so known to be regular.
  const auto open = [&](StringView file) {
    try {
      return Os::TFile(file, Os::TOpenMode::Read);
    } catch (const Os::EOSError& error) {
      throw EDictionaryError(u"Unable to open the dictionary " + wordFile + u": " + error.Message());
    }
  };
  // Both files have to stay open until create returns, since the names passed to it come from
  // these objects.
  const Os::TFile affix = open(affixFile);
  const Os::TFile words = open(wordFile);
  Hunhandle* speller = LibHunspell().create(Os::ToNativePath(affix.NameForLibraries()).c_str(),
                                            Os::ToNativePath(words.NameForLibraries()).c_str());
  if (!speller) throw EDictionaryError(u"Unable to open the dictionary " + wordFile);
  // The handle takes the speller before its encoding is known, so that an unknown encoding, which
  // raises below, still frees it. UTF-8 only fills the field until then.
  FHandle.reset(new THandle{speller, TEncoding::Utf8});
  const char* encoding = LibHunspell().get_dic_encoding(speller);
  // A dictionary that names no encoding is read as ISO8859-1.
  FHandle->Encoding = EncodingNamed(FromUtf8(encoding ? encoding : "ISO8859-1"));
}

// Defaulted here, where THandle is complete, as its deletion needs. An object that was moved from
// has no handle and must not be asked for words.
TDictionary::TDictionary(TDictionary&&) noexcept = default;
TDictionary::~TDictionary() = default;

bool TDictionary::Accepts(StringView word) const {
  const std::optional<TBytes> bytes = FHandle->Encode(word);
  return bytes && LibHunspell().spell(FHandle->Speller, bytes->c_str()) != 0;
}

void TDictionary::Add(StringView word) {
  // A word that the encoding cannot hold is left out without an error, and Accepts goes on
  // refusing it.
  if (const std::optional<TBytes> bytes = FHandle->Encode(word)) LibHunspell().add(FHandle->Speller, bytes->c_str());
}

}  // namespace Norvik::ExtrasPackage
