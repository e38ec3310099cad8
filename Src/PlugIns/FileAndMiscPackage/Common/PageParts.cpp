#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

TFileSource::TFileSource(TPageBuilder& page, StringView specCaption, StringView setCaption)
    : IsFileSpec(page.Radio(u"UseFileSet", {String(specCaption), false})),
      FileSpec(page.File({}, u"FileSpec", AnyFile)),
      IsFileSet(page.Radio(u"UseFileSet", {String(setCaption), true})) {
  FileSpec.Hint = u"File Spec";
  page.EnabledWhen(FileSpec, IsFileSpec);
  page.EnabledWhen(page.FileSet({}, u"FileSetName"), IsFileSet);
}

TExistingFiles::TExistingFiles(TPageBuilder& page, StringView readOnlyProperty)
    : Section(page.Section(u"Existing files")),
      Fail(page.Radio({}, u"Fail if any destination files exist")),
      Skip(page.Radio({}, u"Skip existing files")),
      Overwrite(page.Radio({}, u"Overwrite existing files")),
      OverwriteReadOnly(page.Check(u"Overwrite read-only files", readOnlyProperty)) {
  Skip.JoinRadios(Fail);
  Overwrite.JoinRadios(Fail);
  page.EnabledWhen(OverwriteReadOnly, Overwrite);
}

void Implies(Ui::TCheck& source, bool when, Ui::TCheck& target, bool value) {
  source.OnClick += [=, &source, &target] {
    if (source.IsChecked() != when || target.IsChecked() == value) return;
    target.SetChecked(value);
    target.OnClick();  // for what that implies in turn
  };
}

Ui::TCheck& Option(TPageBuilder& page, StringView property, StringView valueName, StringView caption) {
  const TEnumInfo& type = *page.RequireProperty(property, {TTypeKind::Enumeration}).Type.Enum;
  return page.Radio(property, {String(caption), type.Find(valueName).value()});
}

Ui::TCheck& FlagOption(TPageBuilder& page, Ui::TCheck& plain, StringView property, StringView caption) {
  Ui::TCheck& radio = page.Radio({}, String(caption));
  radio.Name = property;
  radio.JoinRadios(plain);
  const auto anyRadio = [&plain](std::function<bool(Ui::TCheck&)> test) {
    return std::ranges::any_of(plain.GetParent()->Children(), [&](const Ref<Ui::TControl>& control) {
      auto* other = dynamic_cast<Ui::TCheck*>(&*control);
      return other && test(*other);
    });
  };
  page.Bind({String(property),
             [&, anyRadio](const Variant& stored) {
               const auto isEarlierChoice = [&](Ui::TCheck& other) {
                 return &other != &plain && &other != &radio && other.IsChecked();
               };
               radio.SetChecked(stored.AsBoolean() && !anyRadio(isEarlierChoice));
             },
             [&radio, anyRadio](const Variant&) {
               return anyRadio(&Ui::TCheck::Edited) ? std::optional<Variant>(radio.IsChecked()) : std::nullopt;
             }});
  return radio;
}

}  // namespace Norvik::FilePackage
