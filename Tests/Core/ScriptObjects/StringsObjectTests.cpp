/*
 * Drives string lists as a script would, through IDispatch: lists a script creates, lists that
 * belong to a C++ object, and a TStringsObject used directly. A list read from a property is a
 * live view, so changing it changes the object, and it fails once that object is gone; the list
 * that Copy returns stands on its own.
 */
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Support/Dispatch.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

class TLetter final : public TPersistent {
  CZ_CLASS(TLetter, TPersistent)
 public:
  TStringList Lines;
  String Recipients;
};

void TLetter::Describe(TClassBuilder<TLetter>& self) {
  self.ExposeMethods({.ExposePublic = true});
  CZ_PROPERTY(self, Lines);
  // Computed anew from Recipients on a read. A change a script makes to the list comes back
  // through the setter, so adding ann and bob gives ann;bob.
  self.Property(
      u"To", [](TLetter& letter) { return TStringList(SplitAt(letter.Recipients, u';')); },
      [](TLetter& letter, const TStringList& names) { letter.Recipients = Join(names.Lines(), u";"); });
  self.Row(ScriptMethod(u"Copy", [](TLetter& letter) { return letter.Lines; }));
  self.Row(ScriptMethod(u"AddTo", [](TLetter& letter, TStringList& list) { list.AddStrings(letter.Lines); }));
}

Ref<IDispatch> CreateInScript(StringView className) {
  RegisterWrappers();
  return AsDispatch(AsDispatch(CoreScriptingService().GetClassDispatchWrapper()->Call(className))->Call(u"Create"));
}

TEST(ScriptStrings, AScriptMakesUsesAndFreesAList) {
  Ref<IDispatch> list = CreateInScript(u"tstringlist");
  list->Call(u"Add", {u"a=1"});
  list->Call(u"Add", {u"b=2"});
  EXPECT_EQ(list->Call(u"", {1}), Variant(u"b=2"));
  EXPECT_EQ(list->Call(u"VALUES", {u"a"}), Variant(u"1"));

  // The write to Names is accepted but changes nothing, as CommaText still shows a=1.
  // ValueFromIndex turns b=2 into b=3, and c d is quoted for its space.
  list->Put(u"Names", u"z", {0});
  list->Put(u"ValueFromIndex", 3, {1});
  list->Call(u"Insert", {0, u"c d"});
  EXPECT_EQ(list->Call(u"CommaText"), Variant(u"\"c d\",a=1,b=3"));

  TExcepInfo exception;
  EXPECT_EQ(ResultOf(*list, u"Delete", {5}, DISPATCH_METHOD, &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.Code, 9999);
  EXPECT_EQ(ResultOf(*list, u"Strings"), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ResultOf(*list, u"Strings", {u"x"}, DISPATCH_PROPERTYPUT), E_FAIL);

  // The script's reference is the only strong one left, so dropping it must free the list.
  const TWeakReference<IInterface> object = StringsFromVar(list).Owner;
  list = nullptr;
  EXPECT_FALSE(object.IsAlive());
  EXPECT_THROW(CreateInScript(u"TStrings"), EDispatchError);
}

TEST(ScriptStrings, SeparatorsStayWithTheList) {
  const auto letter = New<TLetter>();
  // Fetches the list afresh for each call, so the settings must outlast any one wrapper.
  const auto lines = [&] {
    return AsDispatch(AsDispatch(CoreScriptingService().GetDispatchWrapper(letter))->Call(u"Lines"));
  };
  lines()->Put(u"LineBreak", u";");
  lines()->Put(u"NameValueSeparator", u":");
  lines()->Put(u"Delimiter", 124);
  lines()->Put(u"QuoteChar", u"'");
  // With ; as the break this is three lines, the second blank. Reading Text adds a final ; and the
  // delimiter 124 is |, hence two bars around the blank line. The C++ list itself keeps CRLF.
  lines()->Put(u"Text", u"a:1;;b c:2");

  EXPECT_EQ(lines()->Call(u"Values", {u"b c"}), Variant(u"2"));
  EXPECT_EQ(lines()->Call(u"Text"), Variant(u"a:1;;b c:2;"));
  EXPECT_EQ(lines()->Call(u"DelimitedText"), Variant(u"a:1||'b c:2'"));
  EXPECT_EQ(letter->Lines.GetText(), u"a:1\r\n\r\nb c:2\r\n");
}

TEST(ScriptStrings, ChangesReachTheObjectWhileItLives) {
  auto letter = New<TLetter>();
  const Ref<IDispatch> wrapper = AsDispatch(CoreScriptingService().GetDispatchWrapper(letter));
  const Ref<IDispatch> lines = AsDispatch(wrapper->Call(u"Lines"));
  const Ref<IDispatch> to = AsDispatch(wrapper->Call(u"To"));
  to->Call(u"Add", {u"ann"});
  to->Call(u"Add", {u"bob"});
  EXPECT_EQ(letter->Recipients, u"ann;bob");

  // Copies ann and bob into letter's list, which lines still refers to. Deleting index 0 leaves
  // bob there, and AddTo appends it to the separate copy.
  wrapper->Put(u"Lines", to);
  const Ref<IDispatch> copy = AsDispatch(wrapper->Call(u"Copy"));
  lines->Call(u"Delete", {0});
  wrapper->Call(u"AddTo", {copy});

  letter = nullptr;
  EXPECT_EQ(copy->Call(u"CommaText"), Variant(u"ann,bob,bob"));
  EXPECT_EQ(ResultOf(*lines, u"Count"), DISP_E_EXCEPTION);
  EXPECT_EQ(ResultOf(*to, u"Count"), DISP_E_EXCEPTION);
}

TEST(ScriptStrings, AStringsObjectAlsoLoadsFiles) {
  const auto strings = New<TStringsObject>();
  strings->Call(u"LoadFromFile", {WriteTestFile(u"list.txt", "\xEF\xBB\xBFone\ntw\xC3\xB6\n")});
  // A failed load leaves the earlier content, so Count stays 2.
  EXPECT_EQ(ResultOf(*strings, u"LoadFromFile", {TestPath(u"missing")}), DISP_E_EXCEPTION);
  EXPECT_EQ(strings->Call(u"Count"), Variant(2));
  EXPECT_EQ(strings->Call(u"Item", {1}), Variant(u"twö"));
  EXPECT_EQ(strings->Call(u"", {0}), Variant(u"one"));
}

}  // namespace
}  // namespace Norvik::Core
