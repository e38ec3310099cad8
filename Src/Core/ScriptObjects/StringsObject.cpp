#include "Core/ScriptObjects/StringsObject.h"

#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::Core {
namespace {

using TList = TStrings_Wrapper;

/// A list that lives in another object, which is watched.
class TMemberStrings final : public TStrings_Wrapper {
 public:
  using TLocate = std::function<TStringList&(TPersistent& owner)>;

  TMemberStrings(TPersistent& owner, TLocate locate) : FLocate(std::move(locate)) {
    CreateWrapper(owner, TOwnership::Borrowed);
  }

  TPinnedStrings Pin() override {
    const Ref<TPersistent> owner = Instance();
    return {owner, FLocate(*owner)};
  }

 private:
  TLocate FLocate;
};

/// A list that its object only computes. Each call works on a fresh copy, and a change goes back through the setter.
class TComputedStrings final : public TStrings_Wrapper {
 public:
  TComputedStrings(TPersistent& owner, const TPropertyInfo& property) : FProperty(property) {
    CreateWrapper(owner, TOwnership::Borrowed);
  }

  TPinnedStrings Pin() override {
    FRead = FProperty.GetValue(*Instance()).AsString();
    FCopy.SetText(FRead);
    return {Ref(this), FCopy};
  }

 private:
  THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) override {
    return Stored(TStrings_Wrapper::InvokeMethodOrGet(id, arguments, result));
  }

  THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) override {
    return Stored(TStrings_Wrapper::InvokePropertyPut(id, value, indexes));
  }

  THResult Stored(THResult outcome) {
    if (const String text = FCopy.GetText(); outcome == S_OK && text != FRead) FProperty.SetValue(*Instance(), text);
    return outcome;
  }

  const TPropertyInfo& FProperty;
  String FRead;
  TStringList FCopy;
};

/// Makes a row's function out of one that works on the list itself.
template <class Function, class... Parameters>
auto OnList(Function function, THandlerParameters<Parameters...>) {
  return [function](TList& wrapper, Parameters... arguments) {
    return std::invoke(function, wrapper.Pin().Lines, arguments...);
  };
}

template <class Function>
auto OnList(Function function) {
  return OnList(function, typename THandlerSignature<Function>::TList());
}

String GetText(const TStringList& list) {
  String text;
  for (const String& line : list) text.append(line).append(list.ScriptSyntax.LineBreak);
  return text;
}

void SetText(TStringList& list, StringView text) {
  const StringView lineBreak = list.ScriptSyntax.LineBreak;
  if (lineBreak == LineBreak) return list.SetText(text);
  list.Clear();
  while (!text.empty()) {
    const size_t end = lineBreak.empty() ? text.size() : std::min(text.find(lineBreak), text.size());
    list.Add(text.substr(0, end));
    text.remove_prefix(std::min(end + lineBreak.size(), text.size()));
  }
}

String GetDelimitedText(const TStringList& list) {
  return list.GetDelimitedText(list.ScriptSyntax.Delimiter, list.ScriptSyntax.QuoteChar);
}

void SetDelimitedText(TStringList& list, StringView text) {
  list.SetDelimitedText(text, list.ScriptSyntax.Delimiter, list.ScriptSyntax.QuoteChar);
}

/// An empty value removes the pair, as it does when the pair is found by its name.
void SetValueFromIndex(TStringList& list, int index, StringView value) {
  if (value.empty()) return list.Delete(index);
  list.Put(index, list.NameAt(index) + list.NameValueSeparator + value);
}

void Add(TStringList& list, StringView line) { list.Add(line); }

void IgnoreName(TStringList& /*list*/, int /*index*/, StringView /*name*/) {}

/// A property that is a plain member of the list; `place` gives it.
template <class Place>
void AddSetting(TClassBuilder<TList>& self, StringView name, Place place) {
  self.Property(
      name, [place](TList& wrapper) { return place(wrapper.Pin().Lines); },
      [place](TList& wrapper, const auto& value) { place(wrapper.Pin().Lines) = value; });
}

}  // namespace

void ScriptClasses::TStrings::Describe(TClassBuilder<TStrings>& self) {
  self.Row(ScriptConstructor(
      u"Create", []() -> Ref<TStrings> { throw EInvalidOperation(u"TStrings is abstract; create a TStringList"); }));
}

void ScriptClasses::TStringList::Describe(TClassBuilder<TStringList>& self) {
  self.Row(ScriptConstructor(u"Create", [] { return New<TStringList>(); }));
}

void TStrings_Wrapper::Describe(TClassBuilder<TStrings_Wrapper>& self) {
  self.ExposeMethods({.IncludeInherited = false, .ExposePublic = true});
  self.ExposeProperties({.IncludeInherited = false, .ExposePublic = true});

  self.Row(ScriptMethod(u"Add", OnList(&Add), u"value"));
  self.Row(ScriptMethod(u"IndexOf", OnList(&TStringList::IndexOf), u"S"));
  self.Row(ScriptMethod(u"IndexOfName", OnList(&TStringList::IndexOfName), u"Name"));
  self.Row(ScriptMethod(u"Clear", OnList(&TStringList::Clear)));
  self.Row(ScriptMethod(u"Delete", OnList(&TStringList::Delete), u"index"));
  self.Row(ScriptMethod(u"Insert", OnList(&TStringList::Insert), u"Index, S"));

  self.Property(u"Text", OnList(&GetText), OnList(&SetText));
  self.Property(u"Count", OnList(&TStringList::Count));
  self.Property(u"DelimitedText", OnList(&GetDelimitedText), OnList(&SetDelimitedText));
  self.Property(u"CommaText", OnList(&TStringList::GetCommaText), OnList(&TStringList::SetCommaText));
  // clang-format off
  AddSetting(self, u"Delimiter", [](TStringList& list) -> auto& { return list.ScriptSyntax.Delimiter; });
  AddSetting(self, u"LineBreak", [](TStringList& list) -> auto& { return list.ScriptSyntax.LineBreak; });
  AddSetting(self, u"QuoteChar", [](TStringList& list) -> auto& { return list.ScriptSyntax.QuoteChar; });
  AddSetting(self, u"NameValueSeparator", [](TStringList& list) -> auto& { return list.NameValueSeparator; });
  // clang-format on

  self.Row(ScriptIndexedProperty(u"Strings", OnList(&TStringList::operator[]), OnList(&TStringList::Put)).Default());
  self.Row(ScriptIndexedProperty(u"Values", OnList(&TStringList::GetValue), OnList(&TStringList::SetValue)));
  self.Row(ScriptIndexedProperty(u"Names", OnList(&TStringList::NameAt), OnList(&IgnoreName)));
  self.Row(ScriptIndexedProperty(u"ValueFromIndex", OnList(&TStringList::ValueAt), OnList(&SetValueFromIndex)));
}

TPinnedStrings TStrings_Wrapper::Pin() {
  const Ref<TPersistent> instance = Instance();
  return {instance, dynamic_cast<ScriptClasses::TStrings&>(*instance).Lines};
}

void TStringsObject::Describe(TClassBuilder<TStringsObject>& self) {
  self.ExposeMethods({.ExposePublic = true});
  self.Row(ScriptMethod(u"LoadFromFile", &TStringsObject::LoadFromFile, u"FileName"));
  self.Row(ScriptIndexedProperty(u"Item", OnList(&TStringList::operator[]), OnList(&TStringList::Put)));
}

void TStringsObject::LoadFromFile(StringView fileName) {
  Lines.SetText(Os::TFileReader::LoadFromFile(fileName, Os::ReadBounds::TextFile));
}

Variant NewScriptStrings(TStringList lines) {
  const auto list = New<ScriptClasses::TStringList>();
  list->Lines = std::move(lines);
  const auto wrapper = New<TStrings_Wrapper>();
  wrapper->CreateWrapper(*list, TOwnership::Owned);
  return wrapper;
}

Variant WrapMemberStrings(TPersistent& owner, TStringList& lines) {
  return New<TMemberStrings>(owner, [&lines](TPersistent&) -> TStringList& { return lines; });
}

Variant WrapStringsProperty(TPersistent& object, const TPropertyInfo& property) {
  if (!property.GetStrings(object)) return New<TComputedStrings>(object, property);
  // Found anew for each call, since the list may live in a part of the object that can be replaced.
  const auto locate = [&property](TPersistent& owner) -> TStringList& { return *property.GetStrings(owner); };
  return New<TMemberStrings>(object, locate);
}

void RegisterWrappers() {
  ICoreScriptingService& service = CoreScriptingService();
  service.RegisterWrapper(ScriptClasses::TStrings::Class(), TStrings_Wrapper::Class());
  service.RegisterClass(ScriptClasses::TStringList::Class());
  service.RegisterClass(ScriptClasses::TStrings::Class());
}

}  // namespace Norvik::Core
