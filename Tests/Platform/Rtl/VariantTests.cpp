#include "Platform/Rtl/Variant.h"
#include "Support/Test.h"

namespace Norvik {
namespace {

TEST(Variant, Converts) {
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);
  EXPECT_EQ(Variant(u" 3.5").AsInteger(), 4);
  EXPECT_EQ(Variant(TCurrency{-500}).AsString(), u"-0.05");
  EXPECT_EQ(Variant(u"2024-03-07").ConvertTo(TVarType::Date).AsString(), u"2024-03-07");
  EXPECT_RAISES(EVariantTypeCastError, Variant(u"abc").AsInteger(),
                u"Could not convert variant of type (String) into type (Integer)");
  EXPECT_THROW(Variant(256).ConvertTo(TVarType::Byte), EVariantOverflowError);
  EXPECT_THROW(Variant(1e30).AsInt64(), EVariantOverflowError);
  EXPECT_THROW(Variant::Null().AsBoolean(), EVariantTypeCastError);
}

TEST(Variant, CopiesOfAnArrayAreIndependentButAReferenceIsNot) {
  Variant array = TVarArray({1, u"two"});
  const Variant copy = array;
  Variant::ReferenceTo(array).MutableArray().Items[0] = 5;
  EXPECT_EQ(array.Array().Items[0], Variant(5));
  EXPECT_EQ(copy.Array().Items[0], Variant(1));
}

}  // namespace
}  // namespace Norvik
