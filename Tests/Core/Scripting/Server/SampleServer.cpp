// A library that the ProgID table can load.

#include "Platform/Automation/DispatchTable.h"
#include "Platform/Automation/ProgIDTable.h"

namespace Norvik {
namespace {

class TGreeter final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TGreeter)
};

void TGreeter::DescribeMembers(TDispatchBuilder<TGreeter>& self) {
  self.Method(u"Greet", [](TGreeter&, StringView name) { return u"Hello " + name; });
  // Calls the script's function itself with 20, so one that adds 1 gives 21.
  self.Method(u"Apply", [](TGreeter&, IDispatch& function) { return function.Call({}, {20}); });
  // Count and Item are what an Enumerator walks: the items are 0 and 10.
  self.Property(u"Count", [](TGreeter&) { return 2; });
  self.Method(u"Item", [](TGreeter&, int index) { return index * 10; });
}

}  // namespace
}  // namespace Norvik

void CZCreateObject(const char16_t* classID, Norvik::Ref<Norvik::IInterface>* object) {
  using namespace Norvik;
  // The id is compared in upper case, though the test registers it in lower case. Another id
  // leaves the object as it was.
  if (StringView(classID) == u"{0A0A0A0A-0000-0000-0000-000000000001}") *object = New<TGreeter>();
}
