#pragma once

#include "Core/Variables/Expressions/Descriptor.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"

namespace Norvik::Core {

/// A file set in a reference. Its value is its files, one a line.
class TFileSetDescriptor final : public TBaseDescriptor {
 public:
  explicit TFileSetDescriptor(Ref<IExpressionFileSet> fileSet) : FileSet(std::move(fileSet)) {}

  const Ref<IExpressionFileSet> FileSet;

  StringView GetObjectTypeName() const override { return u"fileset"; }
  std::vector<String> GetMemberNames() const override;
  /// Also knows the older forms "AllFiles:quote=single:sep=space" and "File0:quote=none".
  Ref<IDescriptor> TryGetMember(StringView name) override;
  Variant GetValue() override;
};

}  // namespace Norvik::Core
