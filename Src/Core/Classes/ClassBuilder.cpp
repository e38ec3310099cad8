#include "Core/Classes/ClassBuilder.h"

#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

template class TMemberAccess<bool>;
template class TMemberAccess<int32_t>;
template class TMemberAccess<uint32_t>;
template class TMemberAccess<String>;
template class TMemberAccess<TStringList>;

TPropertyBuilder& TPropertyBuilder::TypeName(StringView name) {
  if (FRow) FRow->Type.Name = name;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::Default(int64_t ordinal) {
  if (FRow) FRow->Default = ordinal;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::NoDefault() {
  if (FRow) FRow->Default.reset();
  return *this;
}

TPropertyBuilder& TPropertyBuilder::NotStored() {
  if (FRow) FRow->StoredIf = [](TPersistent&) { return false; };
  return *this;
}

TPropertyBuilder& TPropertyBuilder::Forced() {
  if (FRow) FRow->IsForced = true;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::Encrypted(Crypto::TPassPhrase passPhrase) {
  if (FRow) FRow->PassPhrase = passPhrase;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::AcceptsClearText() {
  if (FRow) FRow->AcceptsClearText = true;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::LandsInChild() {
  if (FRow) FRow->LandsInChild = true;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::ReadOnly() {
  if (FRow) FRow->IsWritable = false;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::Unpublished() {
  if (FRow) FRow->IsPublished = false;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::Exposed() {
  if (FRow) FRow->IsExposed = true;
  return *this;
}

TPropertyBuilder& TPropertyBuilder::ScriptAlias(StringView alias) {
  if (FRow) FRow->ScriptAlias = alias;
  return *this;
}

void TClassBuilderBase::StoredAs(StringView typeName) {
  if (FDraft.Head) FDraft.Head->StoredName = typeName;
}

void TClassBuilderBase::StoredAlias(StringView typeName) {
  if (FDraft.Head) FDraft.Head->StoredAliases.push_back(typeName);
}

void TClassBuilderBase::OldClassName(StringView className) {
  if (FDraft.Head) FDraft.Head->OldClassNames.push_back(className);
}

void TClassBuilderBase::ExposeMethods(const TExposure& exposure) {
  if (FDraft.Head) FDraft.Head->ExposeMethods = exposure;
}

void TClassBuilderBase::ExposeProperties(const TExposure& exposure) {
  if (FDraft.Head) FDraft.Head->ExposeProperties = exposure;
}

TPropertyBuilder TClassBuilderBase::Redeclare(StringView name) {
  if (!BuildsRows()) return TPropertyBuilder(nullptr);
  TPropertyInfo& row = FDraft.Rows->Properties.emplace_back(FDraft.Class.Base()->GetProperty(name));
  row.Owner = &FDraft.Class;
  return TPropertyBuilder(&row);
}

TPropertyBuilder TClassBuilderBase::AddProperty(StringView name, TTypeInfo type,
                                                std::shared_ptr<const IPropertyAccess> access) {
  FDraft.Rows->Properties.push_back(
      {.Name = name, .Type = std::move(type), .Owner = &FDraft.Class, .Access = std::move(access)});
  return TPropertyBuilder(&FDraft.Rows->Properties.back());
}

}  // namespace Norvik::Core
