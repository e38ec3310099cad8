/*
 * Describes a persistent pen class and a brush derived from it, then checks what the resulting
 * class information says. Each Describe builds the property rows of its own class, and the brush's
 * table joins them to the pen's. The first two tests read the rows and apply their storage rules
 * to a live brush, while the text tests send strings through the same rows and read them back.
 */
#include "Core/Classes/PropertyText.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using testing::ElementsAre;

CZ_ENUM(TColour, clRed, clGreen, clBlue);

struct TNote {
  StringView Text;
};

class TPen : public TPersistent {
  CZ_CLASS(TPen, TPersistent)
 public:
  String Name;
  uint32_t Width{1};
  bool Visible{true};
  TColour Colour{TColour::clRed};
};

void TPen::Describe(TClassBuilder<TPen>& self) {
  self.StoredAs(u"pen");
  CZ_PROPERTY(self, Width).Default(1);
  // Whether the name is stored depends on another property: hiding the pen drops its name from
  // what is written, whatever the name holds.
  CZ_PROPERTY(self, Name).StoredIf(&TPen::Visible).With(TNote{u"what it is called"});
  CZ_PROPERTY(self, Visible).Default(true);
  CZ_PROPERTY(self, Colour).Default(TColour::clRed).Forced();
}

class TBrush final : public TPen {
  CZ_CLASS(TBrush, TPen)
 public:
  TSet<TColour> Mix;
  TStringList Lines;
  Ref<TPen> Outline;

  double GetAngle() const { return FAngle; }
  // std::min hands back a NaN first argument unchanged, so the text case that turns "nan" into 0
  // relies on the conversion keeping NaN away from this setter.
  void SetAngle(double angle) { FAngle = std::min(angle, 360.0); }

 protected:
  void Create() override { Outline = New<TPen>(); }

 private:
  double FAngle{0};
};

void TBrush::Describe(TClassBuilder<TBrush>& self) {
  // This changes the default in the brush's row but not the member initialiser, so a new brush has
  // Width 1, differs from its default of 5 and gets written.
  self.Redeclare(u"Width").Default(5);
  CZ_PROPERTIES(self, Mix, Lines);
  self.Property(u"angle", &TBrush::GetAngle, &TBrush::SetAngle);
  CZ_PROPERTY(self, Outline);
  // Returning a reference makes this row writable, whereas Count returns a plain value and is
  // therefore read-only.
  self.Property(
      u"OutlineName", [](TBrush & brush) -> auto& { return brush.Outline->Name; });
  self.Property(u"Count", [](TBrush& brush) { return brush.Lines.Count(); }).StoredIf<TBrush>([](TBrush&) {
    return true;
  });
}

std::vector<StringView> NamesOf(std::span<const TPropertyInfo* const> rows) {
  std::vector<StringView> names;
  for (const TPropertyInfo* row : rows) names.push_back(row->Name);
  return names;
}

TEST(ClassInfo, MergesItsRowsWithThoseOfItsAncestors) {
  const TClassInfo& brush = TBrush::Class();
  EXPECT_THAT(NamesOf(brush.Properties()), ElementsAre(u"Width", u"Name", u"Visible", u"Colour", u"Mix", u"Lines",
                                                       u"angle", u"Outline", u"OutlineName", u"Count"));
  // Sorting ignores case: by character code the lower-case "angle" would follow "Width".
  EXPECT_EQ(brush.PropertiesByName().front()->Name, u"angle");
  EXPECT_EQ(brush.GetProperty(u"WIDTH").Default, 5);
  EXPECT_EQ(TPen::Class().GetProperty(u"Width").Default, 1);
  EXPECT_EQ(brush.GetProperty(u"Name").Attachments.Find<TNote>()->Text, u"what it is called");
  EXPECT_EQ(brush.Head().StoredName, u"");
  EXPECT_FALSE(brush.FindProperty(u"Height"));
}

TEST(ClassInfo, TellsWritersWhatToStore) {
  const Ref<TBrush> brush = TBrush::Class().CreateInstance().As<TBrush>();
  const auto written = [&] {
    std::vector<StringView> names;
    for (const TPropertyInfo* row : TBrush::Class().PropertiesByName()) {
      if (row->IsStored(*brush) && !row->IsOmitted(row->GetValue(*brush))) names.push_back(row->Name);
    }
    return names;
  };
  brush->Name = u"x";
  // Width is 1 against a default of 5, Colour is written despite holding its default because it is
  // forced, and Visible is left out at its default.
  EXPECT_THAT(written(), ElementsAre(u"angle", u"Colour", u"Mix", u"Name", u"Width"));
  brush->Visible = false;
  brush->Width = 5;
  EXPECT_THAT(written(), ElementsAre(u"angle", u"Colour", u"Mix", u"Visible"));
}

TEST(PropertyText, ConvertsEveryKind) {
  EnumInfo<TColour>().AddOldName(u"clAzure", u"clBlue");
  // A negative number wraps into the unsigned Width: 4294967296 - 2147483647 = 2147483649. Sets
  // come back in the order of the enum, and text lines each gain a CR LF.
  const struct {
    StringView Property, Text, Expected;
  } cases[] = {
      {u"Width", u"-2147483647", u"2147483649"},
      {u"Width", u"wide", u"0"},
      {u"Visible", u"FALSE", u"False"},
      {u"Visible", u"no", u"True"},
      {u"Colour", u"CLGREEN", u"clGreen"},
      {u"Colour", u"clAzure", u"clBlue"},
      {u"Colour", u"clPink", u"clRed"},
      {u"Mix", u" [clBlue, clRed]", u"[clRed,clBlue]"},
      {u"Lines", u"a\nb", u"a\r\nb\r\n"},
      {u"Angle", u"400.5", u"360"},
      {u"Angle", u"nan", u"0"},
      {u"OutlineName", u"thin", u"thin"},
      {u"Outline", u"x", u""},
  };
  for (const auto& [name, text, expected] : cases) {
    const auto brush = New<TBrush>();
    const TPropertyInfo& property = TBrush::Class().GetProperty(name);
    SetPropAsString(*brush, property, text);
    EXPECT_EQ(GetPropAsString(*brush, property), expected) << ToUtf8(name + u" = " + text);
  }
}

TEST(PropertyText, RefusesWhatCannotBeSet) {
  const auto brush = New<TBrush>();
  const TClassInfo& type = TBrush::Class();
  EXPECT_THROW(SetPropAsString(*brush, type.GetProperty(u"Angle"), u"1,5"), EConvertError);
  // An unknown name inside a set throws, although the same name given to the plain Colour property
  // is tolerated.
  EXPECT_THROW(SetPropAsString(*brush, type.GetProperty(u"Mix"), u"[clPink]"), EConvertError);
  EXPECT_THROW(type.GetProperty(u"Colour").SetValue(*brush, 3), EConvertError);
  EXPECT_RAISES(EInvalidOperation, type.GetProperty(u"Count").SetValue(*brush, 1), u"Property Count is read-only");
}

}  // namespace
}  // namespace Norvik::Core
