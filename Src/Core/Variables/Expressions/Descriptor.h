#pragma once

// A descriptor is something that a reference can name: a value, an object, or a member of either. Looking a member up
// computes nothing, so the parser can follow a whole chain; only `GetValue` does.

#include <functional>

#include "Platform/Files/TracedText.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Core {

class TBaseDescriptor;
using IDescriptor = TBaseDescriptor;

class TBaseDescriptor : public TWeakReferencedObject {
 public:
  virtual String GetDescription() const { return {}; }
  virtual StringView GetObjectTypeName() const = 0;
  virtual String GetReturnTypeName() const { return String(GetObjectTypeName()); }

  /// For an editor to offer. `TryGetMember` may know more.
  virtual std::vector<String> GetMemberNames() const = 0;
  bool HasMember(StringView name) const;
  /// Ignores case. Null when there is none.
  virtual Ref<IDescriptor> TryGetMember(StringView name) = 0;

  /// A function is given its arguments before it is asked for its value.
  virtual bool IsFunction() const { return false; }
  virtual void SetParameters(std::vector<String> /*arguments*/) {}

  virtual Variant GetValue() = 0;
  /// What the descriptor contributes to an expanded text.
  String ToString();
  /// The same, with the record of where its characters stood (Platform/Files/TracedText.h): a variable gives its
  /// value's, and a member that cuts or changes a text says where its piece came from. Anything else is data.
  virtual Os::TTracedText ToTraced() { return Os::TTracedText::Data(ToString()); }
};

/// An object whose members are registered at run time. Its value is that of its default member.
class TDynamicDescriptor : public TBaseDescriptor {
 public:
  explicit TDynamicDescriptor(StringView defaultMember = {}) : DefaultMember(defaultMember) {}

  String DefaultMember;

  /// Replaces a member of the same name.
  void RegisterMember(StringView name, Ref<IDescriptor> member) { FMembers[String(name)] = std::move(member); }
  /// Registers `member` unless the name is taken. Where a dynamic descriptor has the name, it gets the members of
  /// `member`, and those that are dynamic themselves are merged in the same way.
  void AddInHierarchy(StringView name, const Ref<IDescriptor>& member);

  StringView GetObjectTypeName() const override { return u"object"; }
  std::vector<String> GetMemberNames() const override;
  Ref<IDescriptor> TryGetMember(StringView name) override;
  Variant GetValue() override;

 private:
  TTextMap<Ref<IDescriptor>> FMembers;
};

}  // namespace Norvik::Core
