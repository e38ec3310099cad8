/*
 * Implements the script functions that build, measure, filter, join and split arrays. Filtering
 * and joining read their list through `ListOf`, and the functions that build arrays collect a
 * vector and hand it to `TVarArray`. Scripts reach them through the table at the end.
 */
#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

/// The first argument, which must be an array of one dimension. It is a copy, since its elements may run script code.
Variant ListOf(const TCall& call) {
  if (call[0].IsNull()) Raise(TError::InvalidUseOfNull);
  if (!call[0].IsArray() || call[0].Array().Lengths.size() > 1) Raise(TError::TypeMismatch);
  return call[0];
}

// Dimensions count from 1, `Lengths` from 0. For an array with lengths 3 and 5, dimension 2 gives
// 5, from which `UBound` makes 4.
int32_t LengthOfDimension(const TCall& call) {
  if (!call[0].IsArray()) Raise(TError::TypeMismatch);
  const std::vector<int>& lengths = call[0].Array().Lengths;
  const int32_t dimension = call.Long(1, 1);
  if (dimension < 1 || dimension > std::ssize(lengths)) Raise(TError::SubscriptOutOfRange);
  return lengths[dimension - 1];
}

Variant LowerBound(TCall& call) {
  // Called only for its errors; the lower bound itself is 0 for each dimension.
  LengthOfDimension(call);
  return 0;
}

Variant ArrayOf(TCall& call) {
  std::vector<Variant> items;
  for (size_t i = 0; i < call.Count(); ++i) items.push_back(call[i]);
  return TVarArray(std::move(items));
}

Variant Filter(TCall& call) {
  const Variant list = ListOf(call);
  // Copied, since converting the items below may run script code, which would end the life of a
  // view.
  const String part(call.Text(1));
  const bool includes = !call.Has(2) || ToBoolean(call[2]), ignoresCase = call.IgnoresCase(3);
  std::vector<Variant> kept;
  for (const Variant& item : list.Array().Items) {
    String text = ToText(item);
    if ((FindPart(text, part, 0, ignoresCase) != String::npos) == includes) kept.emplace_back(std::move(text));
  }
  return TVarArray(std::move(kept));
}

Variant JoinItems(TCall& call) {
  const Variant list = ListOf(call);
  const String separator(call.Text(1, u" "));
  String text;
  // `before` starts empty and becomes the separator after the first item, so "a" and "b" join as
  // "a-b".
  for (StringView before; const Variant& item : list.Array().Items) {
    if (item.IsNull()) Raise(TError::TypeMismatch);
    AppendText(text, std::exchange(before, separator));
    AppendText(text, ToWholeText(item));
  }
  return text;
}

Variant Split(TCall& call) {
  StringView rest = call.Text(0);
  const StringView separator = call.Text(1, u" ");
  const int32_t most = call.LongIn(2, -1, INT32_MAX, -1);
  const bool ignoresCase = call.IgnoresCase(3);
  std::vector<Variant> pieces;
  if (rest.empty() || most == 0) return TVarArray(pieces);
  // The `+ 1` reserves a place for the remainder: splitting "a,b,c" with a limit of 2 gives "a"
  // and "b,c". A limit of -1 never matches, and an empty separator leaves the text whole.
  while (!separator.empty() && std::ssize(pieces) + 1 != most) {
    const size_t found = FindPart(rest, separator, 0, ignoresCase);
    if (found == String::npos) break;
    if (pieces.size() + 1 == MaxArraySize) Raise(TError::OutOfMemory);
    pieces.emplace_back(rest.substr(0, found));
    rest.remove_prefix(found + separator.size());
  }
  pieces.emplace_back(rest);
  return TVarArray(std::move(pieces));
}

constexpr TBuiltIn Functions[] = {
    {u"Array", 0, SIZE_MAX, Inspects, ArrayOf},
    {u"Filter", 2, 4, Raises, Filter},
    {u"Join", 1, 2, Raises, JoinItems},
    {u"LBound", 1, 2, Raises, LowerBound},
    {u"UBound", 1, 2, Raises, [](TCall& call) -> Variant { return LengthOfDimension(call) - 1; }},
    {u"Split", 1, 4, Raises, Split},
};

}  // namespace

std::span<const TBuiltIn> ArrayFunctions() { return Functions; }

}  // namespace Norvik::VBScript
