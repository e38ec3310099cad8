#include "Core/Pages/PropertyPage.h"

#include "Core/Actions/Action.h"
#include "Core/Options/OptionsService.h"

namespace Norvik::Core {

std::optional<TBoundProperty> TBoundProperty::Find(TPersistent& root, StringView path) {
  const size_t dot = path.find(u'.');
  const TPropertyInfo* info = root.ClassType().FindProperty(path.substr(0, dot));
  if (!info) return std::nullopt;
  if (dot == StringView::npos) return TBoundProperty{Ref(&root), info};
  if (info->Type.Kind != TTypeKind::Object) return std::nullopt;
  const Ref<TPersistent> child = info->GetValue(root).AsObject().As<TPersistent>();
  return child ? Find(*child, path.substr(dot + 1)) : std::nullopt;
}

TPropertyPage::TPropertyPage(TPageOwner& owner, TPersistent& subject, Ui::TGroup& controls)
    : FOwner(owner), FSubject(subject), FControls(controls) {
  controls.OnHint += [this](Ui::TControl&, Ui::THint& hint) { OnShowHint(hint.Text); };
}

TCZAction* TPropertyPage::Action() { return SubjectAs<TCZAction>(); }

Ref<IStringExpand> TPropertyPage::Expander() {
  if (IStringExpand* own = SubjectAs<IStringExpand>()) return Ref(own);
  return TOptionsService::GetStringExpand();
}

EPageError TPropertyPage::Error(StringView problem) const {
  return EPageError(u"Page \"" + PageName() + u"\": " + problem);
}

TBoundProperty TPropertyPage::Resolve(StringView path) {
  if (const auto property = TBoundProperty::Find(FSubject, path)) return *property;
  throw Error(FSubject.ClassName() + u" has no property " + path);
}

const TPropertyInfo& TPropertyPage::RequireProperty(StringView path, TSet<TTypeKind> kinds) {
  const TPropertyInfo& info = *Resolve(path).Info;
  if (!kinds.Contains(info.Type.Kind))
    throw Error(path + u" is a " + info.Type.Name + u", which does not fit its control");
  if (!info.IsWritable) throw Error(path + u" is read-only");
  return info;
}

void TPropertyPage::Bind(TBinding binding) {
  Resolve(binding.Path);
  FBindings.push_back(std::move(binding));
}

void TPropertyPage::Read() {
  for (const TBinding& binding : std::vector(FBindings)) binding.Show(Resolve(binding.Path).GetValue());
  OnRead();
}

bool TPropertyPage::Validate() {
  bool isValid = true;
  OnValidate(isValid);
  return isValid;
}

void TPropertyPage::Write() {
  for (const TBinding& binding : FBindings) {
    const TBoundProperty property = Resolve(binding.Path);
    const Variant stored = property.GetValue();
    if (const auto value = binding.Take(stored); value && *value != stored) property.SetValue(*value);
  }
  OnWrite();
}

}  // namespace Norvik::Core
