/*
 * Opens the pages of an action from an outline and shows what applying them changed. The plug-in
 * is loaded first, then the outline is read, and the page owner is made for the first action. The
 * result is read back by flattening the action, with its object properties and children, into a
 * map from paths to texts.
 */
#include "Support/Pages.h"

#include "Core/Actions/ActionService.h"
#include "Core/Classes/PropertyText.h"
#include "Core/Init.h"
#include "Core/Packages/LoaderService.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/StringList.h"
#include "Support/Outline.h"
#include "Support/Sandbox.h"
#include "Support/Test.h"

namespace Norvik::Testing {
namespace {

using namespace Core;

class TStoredFormWriter final : private ICustomPropertyWriter {
 public:
  TStoredForm Form;

  void Write(TPersistent& object, const String& prefix) {
    // Ends cycles; an object reached twice is written only under the path that came first.
    if (!FVisited.insert(&object).second) return;
    for (const TPropertyInfo* row : object.ClassType().Properties()) {
      if (row->Type.Kind != TTypeKind::Object) {
        if (row->IsWritable) Form[prefix + row->Name] = GetPropAsString(object, *row);
      } else if (const auto child = row->IsPublished ? row->GetValue(object).AsObject().As<TPersistent>() : nullptr) {
        // `FVisited` compares addresses. Were a child freed during the walk, a later object could
        // get its address and be skipped as visited.
        FKeptAlive.push_back(child);
        Write(*child, prefix + row->Name + u".");
      }
    }
    // Set only after the loop, since the nested calls above overwrite it and `WriteProperty`
    // builds its names from it.
    FPrefix = prefix;
    if (auto* custom = dynamic_cast<ICustomPropertyObject*>(&object)) custom->WriteProperties(*this);
    if (auto* parent = dynamic_cast<ISerializable*>(&object)) {
      int index = 0;
      // Children are numbered from 0, so the property `Text` of the root's second child is stored
      // under `1.Text`.
      parent->GetChildren([&](ISerializable& child) { Write(child, prefix + IntToStr(index++) + u"."); });
    }
  }

 private:
  void WriteProperty(StringView name, TCustomPropType, StringView value) override { Form[FPrefix + name] = value; }

  std::unordered_set<TPersistent*> FVisited;
  std::vector<Ref<TPersistent>> FKeptAlive;
  String FPrefix;
};

}  // namespace

void LoadPlugInWithPages(StringView fileName) {
  InitCore();
  // A process loads a plug-in once, so one that a console host has loaded will never have pages.
  static TStringList loadedHere;
  const String path = BinaryPath(fileName);
  if (loadedHere.Contains(path)) return;
  Assert(!CorePackageLoaderService()->IsPackageLoaded(path), fileName + u" was loaded without its pages before");
  TPackageLoadContext context(TPackageLoadContext::THost::IDE);
  Assert(CorePackageLoaderService()->LoadPackage(path, context), fileName + u" registers nothing");
  loadedHere.Add(path);
}

Ref<TCZAction> NewSampleAction() {
  LoadPlugInWithPages(u"SamplePages.plugin");
  return ActionService()->GetActionClass(u"Sample")->CreateInstance().As<TCZAction>();
}

TPageOwner& TOpenedPages::Open(StringView plugIn, StringView outline) {
  LoadPlugInWithPages(plugIn);
  FProject = ProjectFromOutline(outline);
  FAction = FProject->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0);
  FOwner = New<TPageOwner>(*FAction);
  return *FOwner;
}

String TOpenedPages::Applied(const String& property) {
  EXPECT_TRUE(FOwner->Apply());
  // `at` throws for a path that the form lacks, as for a property that is not writable.
  return StoredFormOf(*FAction).at(property);
}

TStoredForm StoredFormOf(TPersistent& object) {
  TStoredFormWriter writer;
  writer.Write(object, {});
  return writer.Form;
}

}  // namespace Norvik::Testing
