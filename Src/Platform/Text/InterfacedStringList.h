#pragma once

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik {

/// A shared list of lines, each of which may keep an object alive. Searching and sorting ignore case, and an index
/// that is not found is -1. A bad index raises `EListError`, except in `Delete`.
class TInterfacedStringList : public TWeakReferencedObject {
 public:
  int GetCount() const { return FLines.Count(); }
  const String& GetString(int index) const { return FLines[index]; }
  void SetString(int index, StringView text) { FLines.Put(index, text); }
  Ref<IInterface> GetObject(int index) const;
  void SetObject(int index, Ref<IInterface> object);
  String GetText() const { return FLines.GetText(); }
  void SetText(StringView text);
  /// `Sort` does not keep the list sorted, so adding never refuses a line.
  TStringList::TDuplicates GetDuplicates() const { return FLines.Duplicates; }
  void SetDuplicates(TStringList::TDuplicates value) { FLines.Duplicates = value; }

  int Add(StringView text) { return AddObject(text, nullptr); }
  int AddObject(StringView text, Ref<IInterface> object);
  void Insert(int index, StringView text) { InsertObject(index, text, nullptr); }
  void InsertObject(int index, StringView text, Ref<IInterface> object);
  void Delete(int index);
  void Remove(const IInterface* object) { Delete(IndexOfObject(object)); }
  void Clear() { SetText({}); }

  void Exchange(int first, int second);
  void Move(int from, int to);
  void Sort();

  int IndexOf(StringView text) const { return FLines.IndexOf(text); }
  int IndexOfName(StringView name) const { return FLines.IndexOfName(name); }
  int IndexOfObject(const IInterface* object) const;

  struct TPlace {
    bool Found;
    int Index;
  };
  /// Where a line is, or belongs, in a list that is in order.
  TPlace Find(StringView text) const;

 private:
  TStringList FLines;
  std::vector<Ref<IInterface>> FObjects;  // one for each line
};

using IInterfacedStringList = TInterfacedStringList;

}  // namespace Norvik
