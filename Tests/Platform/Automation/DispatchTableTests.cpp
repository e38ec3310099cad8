/*
 * Checks how a script object built from a table of members answers calls by name, by number and
 * with bad arguments. TBasket supplies the table: `DescribeMembers` registers the fixed rows,
 * while integer names such as "1" are resolved at run time to items of its list. Each test makes
 * its own basket, so no change to a list carries over. The expected results depend on the two
 * starting items and on the order of the rows.
 */
#include "Platform/Automation/DispatchTable.h"
#include "Platform/Rtl/Convert.h"
#include "Support/Dispatch.h"

namespace Norvik {
namespace {

using namespace Testing;

class TStranger final : public TWeakReferencedObject {};

class TBasket final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TBasket)
 public:
  String Name;
  TStringList Items{u"apple", u"pear"};

 private:
  // Takes any integer text without a range check, so "-800" and "2147483647" pass here and are
  // turned away only by the caller.
  std::optional<int> FindRunTimeMember(StringView name) override { return TryStrToInt(name); }
  THResult GetRunTimeMember(int index, Variant& result) override {
    result = Items[index];
    return S_OK;
  }
};

void TBasket::DescribeMembers(TDispatchBuilder<TBasket>& self) {
  // `at` throws for a column past the end, which reaches the caller as DISP_E_EXCEPTION; the case
  // `{0, 99}` relies on it.
  const auto getCell = [](TBasket& basket, int row, int column) { return basket.Items[row].at(column); };
  const auto setCell = [](TBasket& basket, int row, int column, char16_t letter) {
    basket.Items.Put(row, String(basket.Items[row]).replace(column, 1, 1, letter));
  };
  // Rows are numbered from here in the order of registration: Count 200, Cell 201, Add 202. Name,
  // as the default, has DISPID_VALUE and uses up no number.
  self.NextID = 200;
  self.Property(u"Name", &TBasket::Name, &TBasket::Name).Default();
  self.Property(u"Count", [](TBasket& basket) { return basket.Items.Count(); });
  self.IndexedProperty(u"Cell", getCell, setCell);
  self.Method(u"Add", [](TBasket& basket, StringView item, std::optional<int> position) {
    // A missing position becomes the current count, so the item is appended.
    basket.Items.Insert(position.value_or(basket.Items.Count()), item);
  });
  self.Method(u"Merge", [](TBasket& basket, TBasket& other) { basket.Items.AddStrings(other.Items); });
  self.Method(u"Owner", [](TBasket&) { return Ref<TBasket>(); });
  self.Method(u"Double", [](TBasket&, int& number, String& text) { number *= 2, text += text; });
  self.Method(u"Boom", [](TBasket&) { throw EListError(u"boom"); });
  self.Method(u"Refuse", [](TBasket&) { throw EDispatchError(E_INVALIDARG); });
}

TEST(DispatchTable, CallsRowsWithArgumentsInSourceOrder) {
  const auto basket = New<TBasket>();
  EXPECT_EQ(basket->Call(u"add", {u"fig"}), Variant::Null());
  basket->Call(u"ADD", {12, u"0"});
  // The value comes first and the indices last. After the insert at 0, row 2 is "pear", and a new
  // column 1 makes it "piar".
  basket->Put(u"Cell", u"i", {2, 1});
  basket->Put(u"Name", 5);

  EXPECT_EQ(basket->Items.GetCommaText(), u"12,apple,piar,fig");
  EXPECT_EQ(basket->Call(u"Cell", {1, 3}), Variant(u"l"));
  EXPECT_EQ(basket->Call(u"3"), Variant(u"fig"));
  EXPECT_EQ(basket->Call(u"Owner"), Variant::Null());
  // Reading the object itself as a number goes through its default member, Name, which was set to
  // 5.
  EXPECT_EQ(Variant(basket).AsInteger(), 5);
}

TEST(DispatchTable, NumbersItsMembersAndTellsTheirKinds) {
  const auto basket = New<TBasket>();
  // An item's number is 1000 plus its index, so "1" gives 1001. Unchecked, "-800" would land on
  // 200, the number of Count, and "2147483647" would overflow.
  const std::tuple<StringView, TDispID, std::optional<TMemberKind>> cases[] = {
      {u"Name", DISPID_VALUE, TMemberKind::Property},
      {u"count", 200, TMemberKind::Property},
      {u"Cell", 201, TMemberKind::IndexedProperty},
      {u"Add", 202, TMemberKind::Method},
      {u"1", 1001, TMemberKind::Property},
      {u"Nothing", DISPID_UNKNOWN, std::nullopt},
      {u"-800", DISPID_UNKNOWN, std::nullopt},
      {u"2147483647", DISPID_UNKNOWN, std::nullopt},
  };
  for (const auto& [name, id, kind] : cases) {
    EXPECT_EQ(basket->GetIDOfName(name), id) << ToUtf8(name);
    EXPECT_EQ(basket->GetMemberKind(id), kind) << ToUtf8(name);
  }
}

TEST(DispatchTable, AnswersEveryBadCallWithAResult) {
  const auto basket = New<TBasket>();
  // Putting a Cell needs two indices and a value, so two arguments are too few. 2^32 does not fit
  // the `int` position; cut to 32 bits it would be 0 and insert at the front. Refuse passes on the
  // code that it threw.
  const struct {
    StringView Name;
    TDispatchFlags Flags;
    std::vector<Variant> Arguments;
    THResult Expected;
  } cases[] = {
      {u"Nothing", DISPATCH_METHOD, {}, DISP_E_UNKNOWNNAME},
      {u"Count", 0, {}, DISP_E_MEMBERNOTFOUND},
      {u"Name", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, {1}, DISP_E_MEMBERNOTFOUND},
      {u"Name", DISPATCH_METHOD | DISPATCH_PROPERTYPUTREF, {1}, S_OK},
      {u"Name", DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
      {u"Count", DISPATCH_PROPERTYPUT, {1}, E_FAIL},
      {u"0", DISPATCH_PROPERTYPUT, {1}, E_FAIL},
      {u"Cell", DISPATCH_PROPERTYPUT, {0, u"x"}, DISP_E_BADPARAMCOUNT},
      {u"Cell", DISPATCH_PROPERTYGET, {0, 99}, DISP_E_EXCEPTION},
      {u"Add", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
      {u"Add", DISPATCH_METHOD, {1, 1, 1}, DISP_E_BADPARAMCOUNT},
      {u"Add", DISPATCH_METHOD, {u"x", int64_t{1} << 32}, DISP_E_EXCEPTION},
      {u"Merge", DISPATCH_METHOD, {New<TStranger>()}, DISP_E_EXCEPTION},
      {u"Merge", DISPATCH_METHOD, {Variant::Null()}, DISP_E_EXCEPTION},
      {u"Merge", DISPATCH_METHOD, {New<TBasket>()}, S_OK},
      {u"Refuse", DISPATCH_METHOD, {}, E_INVALIDARG},
  };
  for (const auto& [name, flags, arguments, expected] : cases) {
    EXPECT_EQ(ResultOf(*basket, name, arguments, flags), expected) << ToUtf8(name) << " with flags " << flags;
  }
}

TEST(DispatchTable, ReportsAnExceptionInTheRecord) {
  TExcepInfo exception;
  EXPECT_EQ(ResultOf(*New<TBasket>(), u"Boom", {}, DISPATCH_METHOD, &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.Code, 9999);
  EXPECT_EQ(exception.Description, u"boom");
  EXPECT_EQ(exception.Source, u"EListError");
}

TEST(DispatchTable, WritesThroughReferences) {
  Variant number = 21;
  Variant text = u"ab";
  New<TBasket>()->Call(u"Double", {Variant::ReferenceTo(number), Variant::ReferenceTo(text)});
  EXPECT_EQ(number, Variant(42));
  EXPECT_EQ(text, Variant(u"abab"));
}

}  // namespace
}  // namespace Norvik
