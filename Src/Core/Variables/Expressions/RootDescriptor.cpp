/*
 * Resolves the first name of an object reference and supplies the descriptors that answer for the
 * project, its property sets and the trigger files. The root tests the possible sources of a name
 * one after the other and creates a descriptor just for the one that matches. That descriptor then
 * finds its own members, through BindMember and a constexpr table or, for a property set, in the
 * set itself. The trigger file descriptors read the process-wide list instead of the project, yet
 * the root offers them only when there is a project.
 */
#include "Core/Variables/Expressions/RootDescriptor.h"

#include "Core/Variables/Expressions/FileSetDescriptor.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Core/Variables/Expressions/ValueDescriptors.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TMemberKind;
using enum TValueType;

constexpr StringView ProjectMember = u"CZ";
constexpr StringView TriggerFilesMember = u"CZTriggerFiles";

class TProjectDescriptor final : public TBaseDescriptor {
 public:
  explicit TProjectDescriptor(Ref<IExpressionProject> project) : FProject(std::move(project)) {}

  StringView GetObjectTypeName() const override { return u"project"; }
  std::vector<String> GetMemberNames() const override { return MemberNames(Members); }
  // The member that BindMember returns holds a reference to this descriptor, and so keeps the
  // project alive for as long as the member is in use.
  Ref<IDescriptor> TryGetMember(StringView name) override { return BindMember(*this, Members, name); }
  Variant GetValue() override { return FProject->GetName(); }

 private:
  // The table is typed on IDescriptor, which knows nothing of FProject, so both functions reach
  // the project through the descriptor's own value.
  static Variant Name(IDescriptor& self, TArguments) { return self.GetValue(); }
  // Works on the text of the descriptor, so a path comes out only where the project's name holds
  // one.
  static Variant Path(IDescriptor& self, TArguments) { return Os::ExtractFilePath(self.ToString()); }
  static constexpr TMember<IDescriptor> Members[] = {{u"Name", Property, Text, Name}, {u"Path", Property, Text, Path}};

  Ref<IExpressionProject> FProject;
};

class TPropertySetDescriptor final : public TBaseDescriptor {
 public:
  explicit TPropertySetDescriptor(Ref<IExpressionPropertySet> properties) : FProperties(std::move(properties)) {}

  StringView GetObjectTypeName() const override { return u"propertyset"; }
  std::vector<String> GetMemberNames() const override { return FProperties->GetMemberNames(); }
  Ref<IDescriptor> TryGetMember(StringView name) override {
    // The property is read here, at lookup, and its text is kept with its trace. Asking the
    // returned member again does not read the property set again.
    return FProperties->HasProperty(name) ? TextProperty(FProperties->GetPropertyTraced(name)) : nullptr;
  }
  Variant GetValue() override { return FProperties->ToString(); }

 private:
  Ref<IExpressionPropertySet> FProperties;
};

/// The function `File(index)`, whose members are the fields of the item that its argument selects.
class TTriggerFileInfoDescriptor final : public TBaseDescriptor {
 public:
  explicit TTriggerFileInfoDescriptor(Ref<ICZTriggerFiles> files) : FFiles(std::move(files)) {}

  StringView GetObjectTypeName() const override { return {}; }
  std::vector<String> GetMemberNames() const override { return MemberNames(Members); }
  Ref<IDescriptor> TryGetMember(StringView name) override { return BindMember(*this, Members, name); }
  // File(index) without a member after it stands for the file's name.
  Variant GetValue() override { return Field<&TCZTriggerFileInfo::FileName>(*this, {}); }
  bool IsFunction() const override { return true; }

  // Has to run before a field is asked for, since it selects the item that the fields read.
  // Members bound earlier see the new item too, because they look at FItem only when they compute.
  void SetParameters(std::vector<String> arguments) override {
    if (arguments.size() != 1) {
      throw Exception(Format(
          u"No known definition of File takes [%d] argument(s). File function is defined as File(index : integer).",
          arguments.size()));
    }
    // An argument that is no integer counts as index 0 and so selects the first item.
    FItem = FFiles->GetItem(TryStrToInt(arguments[0]).value_or(0));
    // A build that no file triggered gives empty texts.
    if (const int count = FFiles->GetCount(); !FItem && count > 0) {
      // With 3 items the valid indexes are 0 to 2, so File(3) finds no item and ends here. With an
      // empty list the count is 0 and the same call passes, leaving FItem null.
      throw Exception(
          Format(u"Invalid File index. The trigger files contains [%d] items, the requested index [%s] is invalid.",
                 count, arguments[0]));
    }
  }

 private:
  template <const String TCZTriggerFileInfo::*Member>
  static Variant Field(TTriggerFileInfoDescriptor& self, TArguments) {
    // FItem is null before SetParameters has run and when the list is empty; both give an empty
    // text instead of an error.
    return self.FItem ? (*self.FItem).*Member : String();
  }
  static constexpr TMember<TTriggerFileInfoDescriptor> Members[] = {
      {u"FileName", Property, Text, Field<&TCZTriggerFileInfo::FileName>},
      {u"UserName", Property, Text, Field<&TCZTriggerFileInfo::UserName>},
      {u"Action", Property, Text, Field<&TCZTriggerFileInfo::Action>},
      {u"Comment", Property, Text, Field<&TCZTriggerFileInfo::Comment>},
  };

  Ref<ICZTriggerFiles> FFiles;
  Ref<ICZTriggerFileInfo> FItem;
};

class TTriggerFilesDescriptor final : public TBaseDescriptor {
 public:
  StringView GetObjectTypeName() const override { return u"TriggerFiles"; }
  // Written out by hand because File has no row in Members. A row added to that table must be
  // added here as well to be offered.
  std::vector<String> GetMemberNames() const override { return {u"Count", u"FileName", u"File"}; }
  Ref<IDescriptor> TryGetMember(StringView name) override {
    // The table has to come first: "FileName" also starts with "File" and would otherwise be taken
    // for the function.
    if (Ref<IDescriptor> member = BindMember(*this, Members, name)) return member;
    return name.starts_with(u"File") ? New<TTriggerFileInfoDescriptor>(FFiles) : nullptr;
  }
  // This is the name of the loaded trigger file itself, whereas File(0) gives the name of the
  // first file listed in it.
  Variant GetValue() override { return FFiles->GetFileName(); }

 private:
  static Variant Count(TTriggerFilesDescriptor& self, TArguments) { return self.FFiles->GetCount(); }
  static Variant FileName(TTriggerFilesDescriptor& self, TArguments) { return self.GetValue(); }
  static constexpr TMember<TTriggerFilesDescriptor> Members[] = {
      {u"Count", Property, Integer, Count},
      {u"FileName", Property, Text, FileName},
  };

  // Fetched once, when the descriptor is created; the File descriptors made from it work on the
  // same list.
  Ref<ICZTriggerFiles> FFiles{TriggerFiles()};
};

}  // namespace

std::vector<String> TRootDescriptor::GetMemberNames() const {
  std::vector<String> names = TDynamicDescriptor::GetMemberNames();
  if (FProject) {
    names.emplace_back(ProjectMember);
    for (String& name : FProject->GetObjectNames()) names.push_back(std::move(name));
    names.emplace_back(TriggerFilesMember);
  }
  TTextSet taken;
  // Insertion fails for a name that is already in the set, so of equal names the first stays. A
  // property set and a file set with the same name are thus offered once.
  std::erase_if(names, [&](const String& name) { return !taken.insert(name).second; });
  return names;
}

// The order of the tests decides which object a shared name means: a file set called
// "CZTriggerFiles", for example, hides the trigger list. Changing the order would change what
// existing references give.
Ref<IDescriptor> TRootDescriptor::TryGetMember(StringView name) {
  // A registered name wins over everything below, even over "CZ". Without a project the search
  // ends here, which is what lets the following lines use FProject unchecked.
  if (Ref<IDescriptor> registered = TDynamicDescriptor::TryGetMember(name); registered || !FProject) return registered;
  if (SameText(name, ProjectMember)) return New<TProjectDescriptor>(FProject);
  if (auto properties = FProject->FindPropertySet(name)) return New<TPropertySetDescriptor>(std::move(properties));
  if (auto files = FProject->FindFileSet(name)) return New<TFileSetDescriptor>(std::move(files));
  if (SameText(name, TriggerFilesMember)) return New<TTriggerFilesDescriptor>();
  return nullptr;
}

}  // namespace Norvik::Core
