/*
 * Checks the scripting service from a script's side: sample classes name their members in
 * Describe, the service wraps their objects as IDispatch, and the tests call, read and write
 * through the wrappers by name. The fixture reaches the service by reference, so registrations
 * would carry over into the next test without the Cleanup in its destructor. Order matters within
 * a test too: the first wrapper made for a class settles which members show, and a registration
 * changes what later wrappers offer.
 */
#include <latch>
#include <thread>

#include "Core/ScriptObjects/ClassDescription.h"
#include "Core/ScriptObjects/DispatchWrapper.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptItems.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Rtl/Format.h"
#include "Support/Dispatch.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

CZ_ENUM(TColour, clRed, clGreen, clBlue);

class TPen : public TPersistent {
  CZ_CLASS(TPen, TPersistent)
 public:
  String Name;
  int Width{1};
  TColour Colour{TColour::clBlue};
  Ref<TPen> Spare;

  String Draw(int count, const String& text) const { return Format(u"%d %s", count, text); }
  int Add(const String& text) { return static_cast<int>(Name.append(text).size()); }
  // Takes the raw argument list, so a script may pass any number; the count lands in Width.
  void Log(TScriptMethodArgs arguments) { Width = static_cast<int>(arguments.size()); }
};

void TPen::Describe(TClassBuilder<TPen>& self) {
  CZ_PROPERTY(self, Name);
  CZ_PROPERTY(self, Width).Default(1);
  CZ_PROPERTIES(self, Colour, Spare);
  self.Property(u"IsThin", [](TPen& pen) { return pen.Width < 2; });
  self.Property(u"Secret", &TPen::Name).Unpublished();

  // The overload borrows the signature of the Measure row under the name Draw2, so the class text
  // lists procedure Draw2(var Width : Int32) just before Draw.
  self.Row(ScriptMethod(u"Draw", &TPen::Draw, u"Count, Text").DotNetOverload(u"Measure", u"Draw2"));
  // No row is called Missing, so no Add2 appears in the class text.
  self.Row(ScriptMethod(u"Add", &TPen::Add, u"S").DotNetOverload(u"Missing", u"Add2"));
  self.Row(ScriptMethod(u"Log", &TPen::Log, u"Args"));
  self.Row(ScriptMethod(
      u"Measure", [](TPen& pen, int& width) { width = pen.Width; }, u"out Width"));
  self.Row(ScriptMethod(u"Dip", [](TPen& pen, TColour colour) { pen.Colour = colour; }));
  // Hands the old Ref to the caller and stores the new one, so after a swap the result may be the
  // last owner of the old pen.
  self.Row(ScriptMethod(u"Swap", [](TPen& pen, TPen* spare) { return std::exchange(pen.Spare, Ref(spare)); }));
  self.Row(StaticScriptMethod(u"Half", [](double number) { return static_cast<float>(number / 2); }));
  self.Row(StaticScriptMethod(u"Free", [] {}));
  self.Row(ScriptConstructor(u"Create", [] { return New<TPen>(); }));
}

class TMarker final : public TPen {
  CZ_CLASS(TMarker, TPen)
};

void TMarker::Describe(TClassBuilder<TMarker>&) {}

class TGuardedPen final : public TPen {
  CZ_CLASS(TGuardedPen, TPen)
};

void TGuardedPen::Describe(TClassBuilder<TGuardedPen>& self) {
  // Drops TPen's methods and shows its own, except those excluded. The test expects the text
  // RefillAll to hide Refill as well, so a comparison of whole names would not pass.
  self.ExposeMethods({.IncludeInherited = false, .ExposePublic = true, .Excluded = u"RefillAll"});
  // Label stays hidden under this rule; Tip asks for exposure itself and shows as Nib.
  self.ExposeProperties({.IncludeInherited = false, .ExposePublished = false});
  for (const StringView name : {u"Cap", u"Refill"}) self.Row(StaticScriptMethod(name, [] {}));
  self.Row(StaticScriptMethod(u"Shake", [] {}).Hidden());
  self.Row(StaticScriptMethod(u"DoClean", [] {}).Alias(u"Clean"));
  self.Property(u"Label", &TPen::Name);
  self.Property(u"Tip", &TPen::Width).Exposed().ScriptAlias(u"Nib");
}

class TFunctions final : public TGlobalWrapper {
  CZ_CLASS(TFunctions, TGlobalWrapper)
};

void TFunctions::Describe(TClassBuilder<TFunctions>& self) {
  self.Row(StaticScriptMethod(u"UpperCase", &UpperCase, u"value"));
}

class ScriptingService : public testing::Test {
 protected:
  ~ScriptingService() override { Service.Cleanup(); }

  Ref<IDispatch> Wrap(TPersistent* object) const { return AsDispatch(Service.GetDispatchWrapper(object)); }
  Ref<IDispatch> WrapWithMethods(TPersistent* object) const { return AsDispatch(Service.GetDispatchWrapper3(object)); }

  // Returns the names the object has an id for, in the order given, so hidden members simply drop
  // out.
  static String KnownNames(IDispatch& object, StringView names) {
    std::vector<String> known = SplitAt(names, u' ');
    std::erase_if(known, [&](StringView name) { return object.GetIDOfName(name) == DISPID_UNKNOWN; });
    return Join(known, u" ");
  }

  ICoreScriptingService& Service{CoreScriptingService()};
  Ref<TPen> Pen{New<TPen>()};
};

TEST_F(ScriptingService, TestsArgumentsBeforeItConvertsThem) {
  const Ref<IDispatch> pen = WrapWithMethods(Pen);
  // The type is tested before any conversion: the text 12 and the number 1.5 are refused for an
  // int, while a byte passes. A value of the right kind that does not fit, such as colour 3 beyond
  // clBlue = 2 or an object that is no TPen, gets past that test and fails as an exception. An
  // empty variant stands for no pen.
  const std::tuple<StringView, std::vector<Variant>, THResult> cases[] = {
      {u"Draw", {}, DISP_E_EXCEPTION},
      {u"Draw", {1}, DISP_E_BADPARAMCOUNT},
      {u"Draw", {u"12", u"x"}, DISP_E_TYPEMISMATCH},
      {u"Draw", {12, 12}, DISP_E_TYPEMISMATCH},
      {u"Draw", {1.5, u"x"}, DISP_E_TYPEMISMATCH},
      {u"Draw", {uint8_t{0}, u"x"}, S_OK},
      {u"Dip", {3}, DISP_E_EXCEPTION},
      {u"Swap", {u"pen"}, DISP_E_TYPEMISMATCH},
      {u"Swap", {New<TFunctions>()}, DISP_E_EXCEPTION},
      {u"Swap", {Variant()}, S_OK},
  };
  for (const auto& [name, arguments, expected] : cases) {
    EXPECT_EQ(ResultOf(*pen, name, arguments), expected) << ToUtf8(name) << " with " << arguments.size();
  }

  Variant count = 2;
  EXPECT_EQ(pen->Call(u"Draw", {Variant::ReferenceTo(count), u"x"}), Variant(u"2 x"));
  EXPECT_EQ(pen->Call(u"Half", {3}), Variant(1.5));
  // Three arguments set Width to 3, which Measure then writes into count; a method without a
  // result returns Null.
  EXPECT_EQ(pen->Call(u"Log", {1, u"two", 3.0}), Variant::Null());
  pen->Call(u"Measure", {Variant::ReferenceTo(count)});
  EXPECT_EQ(count, Variant(3));
}

TEST_F(ScriptingService, ReadsAndWritesProperties) {
  const Ref<IDispatch> pen = WrapWithMethods(Pen);
  // Names match in any case, and unlike a method argument the value is converted, here 12 to text.
  pen->Put(u"NAME", 12);
  EXPECT_EQ(Pen->Name, u"12");
  EXPECT_EQ(pen->Call(u"Colour"), Variant(2));
  EXPECT_EQ(pen->Call(u"IsThin"), Variant(true));
  EXPECT_EQ(pen->Call(u"Spare"), Variant::Null());

  const auto spare = New<TPen>();
  pen->Put(u"Spare", Wrap(spare));
  EXPECT_EQ(Pen->Spare, spare);
  EXPECT_EQ(Service.ObjectFromVar(pen->Call(u"Spare")).As<TPen>(), spare);

  // Four writes that fail: no setter, an empty value for a string, text that is no number, and a
  // method as the target.
  EXPECT_EQ(ResultOf(*pen, u"IsThin", {true}, DISPATCH_PROPERTYPUT), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ResultOf(*pen, u"Name", {Variant()}, DISPATCH_PROPERTYPUT), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ResultOf(*pen, u"Width", {u"wide"}, DISPATCH_PROPERTYPUT), DISP_E_EXCEPTION);
  EXPECT_EQ(ResultOf(*pen, u"Draw", {1}, DISPATCH_PROPERTYPUT), E_FAIL);
}

TEST_F(ScriptingService, TheFirstFilterAndTheClassDecideTheMembers) {
  constexpr StringView names = u"Name Secret Draw Free Create Cap Refill Shake DoClean Clean Label Tip Nib";
  const auto marker = New<TMarker>();
  // The wrapper made first for a class settles its filter: TPen begins without methods, so asking
  // with methods afterwards still shows Name alone.
  EXPECT_EQ(KnownNames(*Wrap(Pen), names), u"Name");
  EXPECT_EQ(KnownNames(*WrapWithMethods(Pen), names), u"Name");
  EXPECT_EQ(KnownNames(*WrapWithMethods(marker), names), u"Name Draw");
  // A registration does not undo that choice: marker was first wrapped with methods and keeps Draw
  // even when wrapped without.
  Service.RegisterMethod(TPen::Class(), u"Add");
  EXPECT_EQ(KnownNames(*Wrap(marker), names), u"Name Draw");
  EXPECT_EQ(KnownNames(*WrapWithMethods(New<TGuardedPen>()), names), u"Cap Clean Nib");
}

TEST_F(ScriptingService, ARegisteredMethodReachesDescendantsUnderItsAlias) {
  const auto marker = New<TMarker>();
  const Ref<IDispatch> earlier = Wrap(marker);
  Service.RegisterMethod(TPen::Class(), u"Add", u"Append");
  // Add already holds this alias, as case is ignored, so the call below reaches Add: abc appended
  // to an empty Name gives 3.
  Service.RegisterMethod(TPen::Class(), u"Draw", u"append");
  Service.RegisterScriptProc(TPen::Class(), u"Log");

  EXPECT_EQ(Wrap(marker)->Call(u"APPEND", {u"abc"}), Variant(3));
  EXPECT_EQ(KnownNames(*Wrap(marker), u"Add Log"), u"Log");
  EXPECT_EQ(earlier->Call(u"Name"), Variant(u"abc"));
  EXPECT_RAISES(Exception, Service.RegisterMethod(TPen::Class(), u"X"), u"No RTTI for method : X");
  EXPECT_THROW(Service.RegisterScriptFunction(TPen::Class(), u"Log"), EArgumentException);
}

TEST_F(ScriptingService, AWrapperKeepsOnlyWhatItOwns) {
  const Ref<IDispatch> pen = WrapWithMethods(Pen);
  Pen->Spare = New<TPen>();
  const TWeakReference<TPen> spare = Pen->Spare;
  // Passing Null empties Spare, which leaves the returned variant as the only owner; clearing that
  // variant must therefore destroy the pen.
  Variant givenUp = pen->Call(u"Swap", {Variant::Null()});
  EXPECT_EQ(AsDispatch(givenUp)->Call(u"Width"), Variant(1));
  givenUp = {};
  EXPECT_FALSE(spare.IsAlive());

  // The wrapper does not own its pen: once the last Ref is gone, reads, calls and writes raise,
  // and ObjectFromVar gives null instead of throwing.
  Pen = nullptr;
  EXPECT_EQ(ResultOf(*pen, u"Name"), DISP_E_EXCEPTION);
  EXPECT_EQ(ResultOf(*pen, u"Add", {u"x"}), DISP_E_EXCEPTION);
  EXPECT_EQ(ResultOf(*pen, u"Name", {u"x"}, DISPATCH_PROPERTYPUT), DISP_E_EXCEPTION);
  EXPECT_FALSE(Service.ObjectFromVar(pen));
}

TEST_F(ScriptingService, AScriptObjectIsWrappedOnlyOnRequest) {
  const auto functions = New<TFunctions>();
  // The object is a dispatch object already and is returned as it is; GetDispatchWrapper2 wraps it
  // anyway.
  EXPECT_EQ(Service.GetDispatchWrapper(functions), Variant(functions));
  EXPECT_NE(Service.GetDispatchWrapper2(functions), Variant(functions));
  EXPECT_FALSE(Service.ObjectFromVar(Service.GetConstantsWrapper()));
  EXPECT_THROW(Service.ObjectFromVar(1), EVariantError);
}

TEST_F(ScriptingService, ThreadsWrapAndDescribeANewClassAtOnce) {
  // Holds the eight threads until the last has arrived, so they start together. Declared before
  // the threads, it outlives them, as a jthread joins when destroyed.
  std::latch start(8);
  std::vector<std::jthread> threads;
  for (int thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int i = 0; i < 50; ++i) {
        const auto marker = New<TMarker>();
        Service.RegisterMethod(TPen::Class(), u"Add");
        EXPECT_EQ(Wrap(marker)->Call(u"Add", {u"ab"}), Variant(2));
        // Repeating the same registration 400 times must leave one method.
        EXPECT_EQ(ClassInfoCache().GetClassInfo(&TMarker::Class())->Methods.size(), 1u);
      }
    });
  }
}

TEST_F(ScriptingService, ScriptsShareTheConstantsUntilOneIsRegistered) {
  Service.RegisterConstant(u"mbOK", 1);
  // The later value wins, whatever the case of the name, so mbOK reads 0.
  Service.RegisterConstant(u"MBOK", 0);
  Service.RegisterEnumConstants(EnumInfo<TColour>());
  const Ref<IDispatch> constants = Service.GetConstantsWrapper();
  EXPECT_EQ(Service.GetConstantsWrapper().Get(), constants.Get());
  EXPECT_EQ(constants->Call(u"mbok"), Variant(0));
  EXPECT_EQ(ResultOf(*constants, u"mbOK", {1}, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND);

  // Scripts now get a new wrapper, where clBlue is 1 << 2 = 4; the one already handed out keeps
  // the ordinal 2.
  Service.RegisterEnumFlagConstants(EnumInfo<TColour>());
  EXPECT_EQ(constants->Call(u"clBlue"), Variant(2));
  EXPECT_EQ(Service.GetConstantsWrapper()->Call(u"clBlue"), Variant(4));
}

TEST_F(ScriptingService, KeepsTheFirstOfEachGlobal) {
  const Ref<IDispatch> first = Wrap(Pen);
  for (const Ref<IDispatch>& object : {first, Wrap(Pen)}) {
    Service.RegisterGlobalObject(u"Pen", object);
    Service.RegisterGlobalWrapper(TFunctions::Class());
  }
  EXPECT_THAT(Service.GetGlobalObjects(), testing::ElementsAre(std::pair(String(u"Pen"), first)));
  ASSERT_EQ(Service.CreateGlobalWrappers().size(), 1u);
  EXPECT_EQ(Service.CreateGlobalWrappers()[0]->Call(u"uppercase", {u"a"}), Variant(u"A"));
  EXPECT_THROW(Service.RegisterGlobalWrapper(TPen::Class()), EArgumentException);
}

TEST_F(ScriptingService, AClassShowsOnlyItsClassMembers) {
  Service.RegisterClass(TMarker::Class());
  const Ref<IDispatch> marker = AsDispatch(Service.GetClassDispatchWrapper()->Call(u"tmarker"));
  // The static Half is left out along with the instance members, while Create is found though TPen
  // describes it.
  EXPECT_EQ(KnownNames(*marker, u"Name Draw Half Create"), u"Create");
}

TEST_F(ScriptingService, DescribesAClassAnewAfterARegistration) {
  const auto before = ClassInfoCache().GetClassInfo(&TMarker::Class());
  EXPECT_EQ(ClassInfoCache().GetClassInfo(&TMarker::Class()), before);
  for (const StringView method : {u"Add", u"Draw", u"Free"}) Service.RegisterMethod(TPen::Class(), method);

  const auto description = ClassInfoCache().GetClassInfo(&TMarker::Class());
  EXPECT_EQ(ToUtf8(AdjustLineBreaks(description->ToString(), u"\n")), R"(type
 TMarker = class
 public
  function Add(const S : String) : Int32;
  procedure Draw2(var Width : Int32);
  function Draw(const Count : Int32, const Text : String) : String;
  procedure Free;
 published
  Property Name : String;
  Property Width : Int32;
  Property Colour : Int32;
  Property Spare : TPen;
  Property IsThin : Int32;
 end;
)");
  EXPECT_EQ(description->DefaultPropName, u"Width");
  // Index 3 is Spare, after Name, Width and Colour.
  EXPECT_EQ(description->Properties[3].Type.ClassAddress(), TPen::Class().Index());
}

TEST(UserVariables, GoThroughTheHostWhileItLives) {
  struct THost final : TWeakReferencedObject, IUserVariableHost {
    TDispID GetUserVarID(StringView name) override { return name == u"x" ? 7 : DISPID_UNKNOWN; }
    Variant GetUserVar(TDispID id) override { return id == 7 ? Value : Variant(); }
    THResult SetUserVar(TDispID id, const Variant& value) override {
      if (id == 7) Value = value;
      return S_OK;
    }
    Variant Value;
  };
  auto host = New<THost>();
  const Ref<IDispatch> variables = CreateUserVarWrapper(*host);
  variables->Put(u"x", 5);
  EXPECT_EQ(variables->Call(u"x"), Variant(5));
  EXPECT_EQ(ResultOf(*variables, u"y"), DISP_E_UNKNOWNNAME);

  host = nullptr;
  Variant result;
  // Invoke gets the id 7 straight, so the read itself is tested and not the name lookup, which
  // also goes to the host.
  EXPECT_EQ(variables->Invoke(7, DISPATCH_PROPERTYGET, {}, result, nullptr), DISP_E_EXCEPTION);
}

}  // namespace
}  // namespace Norvik::Core
