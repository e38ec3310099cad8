#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

class TDeleteRegValueAction final : public TCustomRegAction {
  CZ_CLASS(TDeleteRegValueAction, TCustomRegAction)
 public:
  bool DeleteKey{false};
  bool Recursive{false};

 protected:
  bool Validate(ICZActionValidationError& error) override {
    const bool isValid = Inherited::Validate(error);
    return (DeleteKey || Require(error, RegValueName, u"Registry Value", u"Registry Value name has not been set")) &&
           isValid;
  }
  /// An empty variable must not make the whole root the key to delete.
  bool OpenKey(Os::TRegistry& registry, StringView key) override {
    const bool isRoot = key.find_first_not_of(u'\\') == StringView::npos;
    return !(DeleteKey && isRoot) && Inherited::OpenKey(registry, key);
  }
  bool InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) override {
    return DeleteKey ? DoDeleteKey(registry, key) : DoDeleteValue(registry, key, valueName);
  }
  String GetExtraDescription() const override { return DeleteKey ? String() : u" - " + RegValueName; }

 private:
  bool DoDeleteKey(Os::TRegistry& registry, StringView key);
  bool DoDeleteValue(Os::TRegistry& registry, StringView key, StringView valueName);
};

void TDeleteRegValueAction::Describe(TClassBuilder<TDeleteRegValueAction>& self) {
  self.StoredAs(u"action.registry.delete")
      .Action({.Name = u"Delete Registry Key/Value", .QuickHelp = u"Plugins\\DeleteRegValue.html"});
  CZ_PROPERTIES(self, DeleteKey, Recursive);
}

bool TDeleteRegValueAction::DoDeleteKey(Os::TRegistry& registry, StringView key) {
  using TSubKeys = Os::TRegistry::TSubKeys;
  SendMessage(u"Deleting key " + key + u"...");
  if (const auto subKeys = registry.GetKeyNames(key); !Recursive && subKeys && !subKeys->empty()) {
    return Fail(
        u"The key cannot be deleted as it contains subkeys. Enable recursion to delete all child keys and values.");
  }
  try {
    if (!registry.DeleteKey(key, Recursive ? TSubKeys::Delete : TSubKeys::Refuse))
      return Fail(u"Failed to delete key. An unknown error occurred.");
  } catch (const Exception& error) {
    return Fail(u"Failed to delete key. " + error.Message());
  }
  SendMessage(u"Key deleted", Success);
  return true;
}

bool TDeleteRegValueAction::DoDeleteValue(Os::TRegistry& registry, StringView key, StringView valueName) {
  try {
    if (!registry.DeleteValue(key, valueName))
      return Fail(u"Error Deleting Value " + valueName + u" - Value does not exist");
  } catch (const Exception& error) {
    return Fail(Format(u"Error Deleting Value %s : %s", valueName, error.Message()));
  }
  SendMessage(Format(u"Deleted Value %s", valueName), Success);
  return true;
}

}  // namespace

const TClassInfo& DeleteRegValueAction() { return TDeleteRegValueAction::Class(); }

}  // namespace Norvik::FilePackage
