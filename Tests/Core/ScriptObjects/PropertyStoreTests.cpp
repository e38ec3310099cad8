/*
 * Checks a store of typed properties that scripts reach by name or index. Defaults are converted
 * leniently to the type of the property, whereas later writes are strict and raise when the value
 * does not fit.
 */
#include "Core/ScriptObjects/PropertyStore.h"
#include "Support/Dispatch.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using TCode = TPropertyTypeCode;

TEST(PropertyStore, ADefaultTakesThePropertysType) {
  // A default that does not fit becomes the zero value of its type: 1.5 is not cut to 1 for an
  // Integer but gives 0, and perhaps gives False.
  const std::tuple<TCode, Variant, StringView> cases[] = {
      {TCode::Integer, u"", u"0"},        {TCode::Integer, u"1.5", u"0"},
      {TCode::Boolean, u"true", u"True"}, {TCode::Boolean, u"perhaps", u"False"},
      {TCode::Double, u"1.5", u"1.5"},    {TCode::Double, Variant::Null(), u"0"},
      {TCode::String, 12, u"12"},         {TCode::DateTime, u"2024-02-29 13:05", u"2024-02-29 13:05:00"},
  };
  for (const auto& [type, defaultValue, text] : cases) {
    EXPECT_EQ(New<TStoreProperty>(u"P", type, defaultValue)->GetAsString(), text);
  }
}

TEST(PropertyStore, AValueThatDoesNotFitLeavesTheOldOne) {
  const auto store = New<TPropertyStore>();
  IProperty& number = store->AddProperty(u"N", TCode::Integer, u"");
  store->Put(u"Value", u"12", {u"n"});
  // Besides plain text these are the empty text, which as a default would have given 0, a number
  // too large for the type, and an object.
  for (const Variant& bad : {Variant(u"abc"), Variant(u""), Variant(1e20), Variant(store)}) {
    EXPECT_RAISES(EDispatchError, store->Put(u"Value", bad, {u"n"}), u"The property N needs a value of type Integer");
  }
  EXPECT_EQ(number.GetValue(), Variant(12));
}

TEST(PropertyStore, ScriptsReachPropertiesByNameUnlessAFixedNameWins) {
  const auto store = New<TPropertyStore>();
  store->AddProperty(u"Count", TCode::String, u"many");
  store->AddProperty(u"Ready", TCode::Boolean, u"").Category = u"State";
  store->Put(u"READY", 1);

  EXPECT_EQ(store->Call(u"ready"), Variant(true));
  // Count is a fixed member and gives the number of properties, 2. The property of that name stays
  // reachable through the default member, as the next line shows.
  EXPECT_EQ(store->Call(u"Count"), Variant(2));
  EXPECT_EQ(store->Call(u"", {u"count"}), Variant(u"many"));
  EXPECT_EQ(store->Call(u"Item", {1}), store->Call(u"Item", {u"Ready"}));
  EXPECT_EQ(AsDispatch(store->Call(u"Item", {1}))->Call(u"PropertyType"), Variant(3));
  EXPECT_EQ(AsDispatch(store->Call(u"Item", {1}))->Call(u"Category"), Variant(u"State"));

  EXPECT_EQ(store->Call(u"IndexOf", {u"Other"}), Variant(-1));
  // An unknown name gives Null from Item but raises from Value, and an index past the end raises
  // from Item too.
  EXPECT_EQ(store->Call(u"Item", {u"Other"}), Variant::Null());
  EXPECT_EQ(ResultOf(*store, u"Value", {u"Other"}), DISP_E_EXCEPTION);
  EXPECT_EQ(ResultOf(*store, u"Item", {2}), DISP_E_EXCEPTION);
}

}  // namespace
}  // namespace Norvik::Core
