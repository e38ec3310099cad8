// The information file beside a project, which every load reads: then the values of the property set "Version", one
// by one, as loading a set from it does, into a set of a kind that a package defines with a property for each.

#include "Core/Project/ProjectInfo.h"

#include "Core/BuiltInActions/ValueStores.h"
#include "Core/Init.h"
#include "Core/ProjectObjects/PropertySets/CustomPropertySet.h"
#include "Fuzz.h"

using namespace Norvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    const String file = Fuzz::WriteInput(data, size, u".czpInf");
    Core::TCZProjectInfo info(file.substr(0, file.size() - 7) + u".czp8");
    info.Load(Core::TOlderSideFiles::Ignore);
    Core::TValueStore::TValues values;
    Core::TCustomPropertySetKind kind{u"Version", {}};
    for (const String& name : info.PropertySetGetNames(u"Version")) {
      values.emplace_back(name, info.PropertySetRetrieveValue(u"Version", name));
      kind.Properties.push_back({name});
    }
    const auto set = New<Core::TCZCustomPropertySetObject>();
    set->Setup(kind);
    Core::ApplyValues(*set, values);
  });
  return 0;
}
