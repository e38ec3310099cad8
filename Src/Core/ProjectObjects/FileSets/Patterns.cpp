#include "Core/ProjectObjects/FileSets/Patterns.h"

#include "Core/Actions/Action.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ScriptObjects/MethodInfo.h"

namespace Norvik::Core {

void TCZFileSetPattern::Describe(TClassBuilder<TCZFileSetPattern>& self) {
  using T = TCZFileSetPattern;
  using enum TIncludedAttributes;
  self.StoredAs(u"fileset.pattern");
  CZ_PROPERTIES(self, Item, Comment);
  CZ_PROPERTY(self, Recurse).Default(false);
  self.Property(u"AsDispatch", [](T& pattern) { return Ref(&pattern); });
  // What older files hold in place of `IncludedAttributes`.
  const auto isDirectoriesOnly = [](T& pattern) { return pattern.IncludedAttributes == DirectoriesOnly; };
  const auto upgrade = [](T& pattern, bool only) { pattern.IncludedAttributes = only ? DirectoriesOnly : FilesOnly; };
  self.Property(u"DirectoriesOnly", isDirectoriesOnly, upgrade).NotStored();
  CZ_PROPERTY(self, IncludedAttributes).Default(FilesAndDirectories);
}

bool TCZFileSetPattern::Prepare(ICZAction* action, TPatternRole role) {
  const StringView kind = role == TPatternRole::Include ? u"Include" : u"Exclude";
  const String label = kind + u" pattern \"" + (Comment.empty() ? Item : Comment) + u"\"";
  FExpandedItem = action ? action->TryExpandExpression(label, Item) : Item;
  return FExpandedItem.has_value();
}

void TCZFileSetPatternList::Describe(TClassBuilder<TCZFileSetPatternList>& self) {
  using T = TCZFileSetPatternList;
  self.StoredAs(u"fileset.patterns");
  self.Property(u"AsIDispatch", [](T& list) { return Ref(&list); });
  CZ_PROPERTY(self, Name);
  self.Property(u"Count", &T::GetCount);
  self.Row(ScriptMethod(u"AddPattern", [](T& list) { return ToScriptValue(list.AddFileSetPattern()); }));
  self.Row(ScriptMethod(u"Clear", &T::Clear));
  self.Row(ScriptMethod(u"Delete", &T::Delete, u"Index"));
  self.Row(ScriptMethod(u"IndexOf", &T::IndexOf, u"Pattern"));
  self.Row(ScriptMethod(u"GetPattern", &T::GetItem, u"Index"));
}

Ref<ICZFileSetPattern> TCZFileSetPatternList::AddFileSetPattern(StringView item) {
  const auto pattern = New<TCZFileSetPattern>();
  pattern->Item = item;
  return Add(pattern);
}

}  // namespace Norvik::Core
