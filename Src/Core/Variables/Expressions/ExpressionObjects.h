#pragma once

// What variables and expressions see of a project and its objects. The project model implements these.

#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

CZ_ENUM(TFileSetQuoteType, qtDouble, qtSingle, qtNone);
CZ_ENUM(TFileSetSepType, spCRLF, spCR, spLF, spComma, spSpace, spTab, spColon, spSemiColon, spOther, spNone);

/// The quote character as text; empty for `qtNone`.
StringView QuoteText(TFileSetQuoteType quote);
/// Empty for `spOther` and `spNone`.
StringView SeparatorText(TFileSetSepType separator);
/// Each name between quotes, with the separator between two of them.
String JoinFileNames(std::span<const String> names, TFileSetQuoteType quote, StringView separator);

/// `%Name%` and `%Name.Property%`.
class IExpressionPropertySet : public virtual IInterface {
 public:
  virtual String ToString() = 0;
  virtual std::vector<String> GetMemberNames() = 0;
  virtual bool HasProperty(StringView name) = 0;
  /// Empty for a property that the set does not have.
  virtual String GetPropertyText(StringView name) = 0;
  /// The same, with the record that a step set it with.
  virtual Os::TTracedText GetPropertyTraced(StringView name) { return Os::TTracedText::Data(GetPropertyText(name)); }
};

/// `%Name.Count%`, `%Name.File(0)%` and so on: the list as the last evaluation left it.
class IExpressionFileSet : public virtual IInterface {
 public:
  virtual int GetCount() = 0;
  virtual String GetFileName(int index) = 0;
  virtual std::vector<String> GetFileNames() = 0;
  virtual TFileSetQuoteType GetOutputQuoting() = 0;
  virtual TFileSetSepType GetOutputSeparator() = 0;
  /// The base directory as written and as last expanded, with the references that it started with. The names are
  /// handed on only when `Os::GuardSource` lets it through.
  virtual Os::TWrittenPath GetWrittenBaseDirectory() const = 0;
};

/// `%CZ.Name%`, and the way to the project's objects.
class IExpressionProject : public virtual IInterface {
 public:
  virtual String GetName() const = 0;
  /// What enciphers the project's password variables.
  virtual Crypto::TCryptoAlgorithm GetCryptoAlgorithm() const = 0;

  /// Names ignore case. Null when there is none.
  virtual Ref<IExpressionPropertySet> FindPropertySet(StringView name) = 0;
  virtual Ref<IExpressionFileSet> FindFileSet(StringView name) = 0;
  /// The names of all property sets and file sets, for an editor to offer.
  virtual std::vector<String> GetObjectNames() = 0;
};

}  // namespace Norvik::Core
