/*
 * Loads and saves an options object by walking the property table of its class, with the values
 * held as text in the store. `LoadOptions` decodes what it finds, fills gaps from `TIfMissing` or
 * a new object, and lets the class finish in `CompleteLoading`; `SaveOptions` encodes the same
 * rows, sorted by the `TSaveOrder` if there is one. Rows with a pass phrase use the process-wide
 * algorithm, which must therefore be the same on loading as on saving.
 */
#include "Core/Options/OptionsObject.h"

#include "Core/Classes/PropertyText.h"
#include "Core/Utils/ValidationErrors.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using Crypto::DefaultCryptoAlgorithm;
using Crypto::TCryptoUtils;

constexpr char16_t ListDelimiter = u'\t';

StringView KeyOf(const TPropertyInfo& row) {
  const auto* key = row.Attachments.Find<TOptionKey>();
  return key ? key->Name : row.Name;
}

// Decides for both loading and saving, so a row that is not stored is also not reset by a load.
bool IsInFile(TPersistent& object, const TPropertyInfo& row) {
  return row.IsWritable && row.Type.Kind != TTypeKind::Object && (!row.StoredIf || row.StoredIf(object));
}

String Encode(const TPropertyInfo& row, const Variant& value) {
  switch (row.Type.Kind) {
    case TTypeKind::Boolean: return value.AsBoolean() ? u"1" : u"0";
    // Stored by number, so inserting a name in the middle of an enumeration changes what existing
    // files mean.
    case TTypeKind::Enumeration: return IntToStr(value.AsInteger());
    case TTypeKind::Strings: return TStringList::FromText(value.AsString()).GetDelimitedText(ListDelimiter);
    default:
      const String text = ValueToString(row.Type, value);
      return row.PassPhrase ? TCryptoUtils::EncryptString(DefaultCryptoAlgorithm(), text, *row.PassPhrase) : text;
  }
}

/// Leaves out the names that the type no longer has.
int64_t DecodeSet(const TEnumInfo& type, StringView text) {
  uint64_t members = 0;
  for (const String& name : SplitAt(ReplaceAll(ReplaceAll(text, u"[", {}), u"]", {}), u',')) {
    // One bit per ordinal: `[vsLocal,vsProject]` has the ordinals 0 and 2 and gives 1 + 4 = 5.
    if (const std::optional<int> ordinal = type.Find(Trim(name))) members |= uint64_t{1} << *ordinal;
  }
  return static_cast<int64_t>(members);
}

/// Raises when the text is no value of the row.
Variant Decode(const TPropertyInfo& row, const String& text) {
  switch (row.Type.Kind) {
    case TTypeKind::Boolean: {
      if (const std::optional<bool> value = OptionBoolean(text)) return *value;
      throw EConvertError(u"\"" + text + u"\" is not a Boolean");
    }
    // The index check is there to raise: with three names, 3 is refused and the default applies.
    case TTypeKind::Enumeration: CheckedIndex(StrToInt(text), row.Type.Enum->Names().size()); return StrToInt(text);
    case TTypeKind::Integer:
    case TTypeKind::Int64: return StrToInt64(text);
    case TTypeKind::Float: return StrToFloat(text);
    case TTypeKind::Set: return DecodeSet(*row.Type.Enum, text);
    case TTypeKind::Strings: {
      TStringList lines;
      lines.SetDelimitedText(text, ListDelimiter);
      return lines.GetText();
    }
    default:
      return row.PassPhrase ? TCryptoUtils::DecryptString(DefaultCryptoAlgorithm(), text, *row.PassPhrase) : text;
  }
}

// False tells `LoadOptions` to apply the default. The field may have been written by then, as with
// 4294967296 for an `int32_t`, which cannot read back equal; the default overwrites it.
bool TryLoad(TPersistent& object, const TPropertyInfo& row, const ICZOptionsReader& reader) {
  if (!reader.ValueExists(KeyOf(row))) return false;
  try {
    const Variant value = Decode(row, reader.ReadString(KeyOf(row)));
    row.SetValue(object, value);
    // A number that its field cannot hold is as unreadable as a word.
    return row.Type.Kind != TTypeKind::Integer || row.GetValue(object).AsInt64() == value.AsInt64();
  } catch (const Exception&) {
    return false;  // an unreadable value counts as a missing one
  }
}

const TSaveOrder* SaveOrderOf(const TClassInfo& optionsClass) {
  for (const TClassInfo* type = &optionsClass; type; type = type->Base()) {
    if (const auto* order = type->Head().Attachments.Find<TSaveOrder>()) return order;
  }
  return nullptr;
}

}  // namespace

const TOptionsClassInfo& OptionsInfoOf(const TClassInfo& optionsClass) {
  for (const TClassInfo* type = &optionsClass; type; type = type->Base()) {
    if (const auto* info = type->Head().Attachments.Find<TOptionsClassInfo>()) return *info;
  }
  throw EArgumentException(optionsClass.ClassName() + u" is not an options class");
}

// Gives `OptionsInfoOf` an entry to end on, so that it does not raise for a descendant without one
// of its own.
void TCZOptionsObject::Describe(TClassBuilder<TCZOptionsObject>& self) { self.Options({}); }

void TCZOptionsObject::LoadOptions(ICZOptionsReader& reader) {
  // Supplies the initial values. The object's own may be left from an earlier load, and a removed
  // setting would linger.
  const Ref<TPersistent> fresh = ClassType().CreateInstance();
  for (const TPropertyInfo* row : ClassType().Properties()) {
    if (!IsInFile(*this, *row) || TryLoad(*this, *row, reader)) continue;
    const auto* ifMissing = row->Attachments.Find<TIfMissing>();
    row->SetValue(*this, ifMissing ? ifMissing->Value : row->GetValue(*fresh));
  }
  // Comes before `ClearModified`, so that what a class derives here does not count as a
  // modification.
  CompleteLoading(reader);
  ClearModified();
}

void TCZOptionsObject::SaveOptions(ICZOptionsWriter& writer) {
  std::vector<const TPropertyInfo*> rows;
  for (const TPropertyInfo* row : ClassType().Properties()) {
    if (IsInFile(*this, *row)) rows.push_back(row);
  }
  if (const TSaveOrder* order = SaveOrderOf(ClassType())) {
    std::ranges::stable_sort(rows, {}, [&](const TPropertyInfo* row) {
      // A key that is not in the list gets the list's length and so goes last; the stable sort
      // keeps such rows in table order.
      return std::ranges::find(order->Keys, KeyOf(*row)) - order->Keys.begin();
    });
  }
  for (const TPropertyInfo* row : rows) writer.WriteString(KeyOf(*row), Encode(*row, row->GetValue(*this)));
  // Not reached when a write raises, so the object then keeps its modified state.
  ClearModified();
}

TCZOptionsObject::TValues TCZOptionsObject::Values() const {
  TValues values;
  for (const TPropertyInfo* row : ClassType().Properties())
    values[row->Name] = GetPropAsString(const_cast<TCZOptionsObject&>(*this), *row);
  return values;
}

void TCZOptionsObject::SetUnnoticed(StringView property, const Variant& value) {
  const TPropertyInfo& row = ClassType().GetProperty(property);
  row.SetValue(*this, value);
  // Moves the baseline of this property alone, so changes to others still count.
  FUnmodifiedValues[row.Name] = GetPropAsString(*this, row);
}

String TCZOptionsObject::EncryptString(StringView text) {
  return TCryptoUtils::EncryptString(DefaultCryptoAlgorithm(), text);
}

String TCZOptionsObject::DecryptString(StringView text) {
  return TCryptoUtils::DecryptString(DefaultCryptoAlgorithm(), text);
}

void AddOptionsError(TCZActionValidationError& error, StringView propertyName, StringView message,
                     const ICZOptionsObject* options) {
  error.AddError(propertyName, message, options ? options->GetOptionsName() : String());
}

void AddOptionsValidationError(TCZActionValidationError& error, StringView message, const ICZOptionsObject& options) {
  String caption = options.GetOptionsName();
  // `Logging` becomes `Logging Options`, while `Script Options` stays as it is. The caption then
  // serves as the property name of the error.
  if (LowerCase(caption).find(u"options") == String::npos) caption = TrimmedView(caption) + u" Options";
  AddOptionsError(error, caption, message, &options);
}

}  // namespace Norvik::Core
