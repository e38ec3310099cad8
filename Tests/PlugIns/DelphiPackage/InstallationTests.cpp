// What the package finds of the installed IDEs, and what it registers.

#include "Core/Actions/ActionService.h"
#include "Core/Classes/PropertyText.h"
#include "Core/Options/OptionsService.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Project/Project.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"
#include "Support/Outline.h"
#include "Support/OwnPath.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using Installations = TDelphiTest;

TEST_F(Installations, GiveSystemVariables) {
  const String d11 = TestPath(u"D11"), d5 = TestPath(u"D5");
  const std::vector<String> log = Succeeds(
      u"log \"%DELPHI11DIR%|%DELPHI11WIN64%|%DELPHI11_BRCC32%|%DELPHI11OSXARM64%|%DELPHI5%|%DELPHI5_BRCC32%\"");
  // The fixture registers the Delphi 11 folder with a closing backslash and the Delphi 5 folder
  // without one, yet both are joined to "\bin" by a single one. The macOS compiler is named
  // although the fixture puts no such file there, so these variables are built from the folder and
  // not from what it holds.
  EXPECT_THAT(log,
              testing::Contains(d11 + u"|" + d11 + u"\\bin\\dcc64.exe|" + d11 + u"\\bin\\cgrc.exe|" + d11 +
                                u"\\bin\\dccosxarm64.exe|" + d5 + u"\\bin\\dcc32.exe|" + d5 + u"\\bin\\brcc32.exe"));
  // Versions that are not installed have none.
  Fails(u"log %DELPHI12DIR%");
  // The IDE's environment, but for Path and what is no text.
  EXPECT_THAT(Succeeds(u"log %MYLIB%"), testing::Contains(u"/my/lib"));
  // JOBS is stored in the registry as a number and so becomes no variable; a reference to an
  // unknown variable fails the build.
  Fails(u"log %JOBS%");
  // The registry value is spelled "path", so it has to be left out whatever its case. The
  // reference itself still expands, which is why the build succeeds.
  EXPECT_THAT(Succeeds(u"log %PATH%"), testing::Not(testing::Contains(u"/not/this")));
}

TEST_F(Installations, ListTheNamesOfIdeVariables) {
  // The list starts with an entry of its own to show that CollectVariableNames adds to what is
  // there and does not clear it.
  const auto collect = [](TCompilerVersion version, TVariableNameDetail detail) {
    TStringList list;
    list.Add(u"mine");
    TDelphiVariables::CollectVariableNames(version, list, detail);
    return list.Lines();
  };
  const std::vector<String> typed = collect(TCompilerVersion::Delphi11, TVariableNameDetail::Type);
  // Guards the range of three entries below, which would run past the end of a shorter list.
  ASSERT_GE(typed.size(), 3U);
  EXPECT_THAT(std::vector(typed.begin(), typed.begin() + 3), ElementsAre(u"mine", u"DELPHI=btString", u"BDS=btString"));
  // The IDE's own environment is among them.
  EXPECT_THAT(typed, testing::Contains(u"MYLIB=btString"));
  // The detail changes what follows the "=", not the entries or their order, so index 2 is BDS in
  // each form.
  const std::vector<String> described = collect(TCompilerVersion::Delphi11, TVariableNameDetail::Description);
  EXPECT_EQ(described.size(), typed.size());
  EXPECT_EQ(described[2], u"BDS=Rad Studio Environment Variable");
  EXPECT_EQ(collect(TCompilerVersion::Delphi11, TVariableNameDetail::None)[2], u"BDS");
  // Delphi 5 has no IDE variables but DELPHI, and Delphi 12 is not installed.
  EXPECT_THAT(collect(TCompilerVersion::Delphi5, TVariableNameDetail::None), ElementsAre(u"mine", u"DELPHI"));
  EXPECT_THAT(collect(TCompilerVersion::Delphi12, TVariableNameDetail::Type), ElementsAre(u"mine"));
}

TEST_F(Installations, TheCompileSeesIdeVariablesAndTheProjectKeepsItsOwn) {
  // BDS exists twice: as a variable of the project and as one that Delphi 11 brings along. The
  // library path must take the one of the IDE, and the log action after the compile must find the
  // project's value untouched.
  TTestRun run(
      u"var BDS = mine\nvar Seen\n"
      u"delphi.compile ProjectFile=p/Hello.dpr LibraryPath=%BDS%/lib;%BDSLIB%;%CONFIG%-%PLATFORM% "
      u"DelphiVersion=Delphi11 Platform=Win64 ConfigName=Debug\n"
      u"log %BDS%");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Log().back(), u"mine");
  // CONFIG and PLATFORM come from the action's own ConfigName and Platform, which gives
  // "Debug-Win64". The path list ends with a semicolon.
  EXPECT_EQ(SeenLines()[0], u"-U" + TestPath(u"D11") + u"/lib;" + TestPath(u"D11") + u"\\lib;Debug-Win64;");
}

TEST_F(Installations, LibraryPathsComeFromTheIdeOrTheOptions) {
  const StringView compile =
      u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 Platform=Win64 AlwaysUseDelphiLibraryPath=true";
  Succeeds(compile);
  EXPECT_EQ(SeenLines()[0], u"-U/ide/lib64;");
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u"Compilers", u"Embarcadero Delphi");
  ASSERT_TRUE(options);
  // The compile reads the same options object that the service hands out here, so the change takes
  // effect at the next run without being saved.
  options->ClassType().GetProperty(u"UseRegForLibraryPath").SetValue(*options, Variant(false));
  options->ClassType().GetProperty(u"D11LibraryPathWin64").SetValue(*options, Variant(u"/mine/64"));
  Succeeds(compile);
  EXPECT_EQ(SeenLines()[0], u"-U/mine/64;");
  // The options object outlives this test, so reading from the registry is switched on again for
  // the tests that follow.
  options->ClassType().GetProperty(u"UseRegForLibraryPath").SetValue(*options, Variant(true));
}

// The two tables meet at the border of each platform: Win64x is refused for Delphi 11 and accepted
// for Delphi 12, OSX64 refused for Delphi10Tokyo and accepted for Delphi10_3. A version that gains
// a platform needs its entry on both sides moved.
TEST_F(Installations, APlatformsLibraryPathIsRefusedForVersionsBeforeIt) {
  using enum TCompilerVersion;
  using enum TPlatform;
  const Ref<TCZDelphiOptions> options = New<TCZDelphiOptions>();
  const std::tuple<TCompilerVersion, TPlatform, StringView> refused[] = {
      {DelphiXE, Win64, u"Win64"},           {BCB6, Win64, u"Win64"},          {DelphiXE, OSX32, u"OSX32"},
      {Delphi10Berlin, Linux64, u"Linux64"}, {Delphi10Tokyo, OSX64, u"OSX64"}, {Delphi10_4, OSXARM64, u"OSXArm64"},
      {Delphi11, Win64x, u"Win64x"},
  };
  for (const auto& [version, platform, name] : refused) {
    const String message = u"Invalid compiler version for " + name + u" library path";
    // Reading must be refused as well as writing, with the same message, so each pair goes through
    // both calls.
    for (const bool setting : {false, true}) {
      try {
        if (setting) {
          options->SetPlatformLibraryPath(version, platform, u"/x");
        } else {
          options->GetPlatformLibraryPath(version, platform);
        }
        // Reached just when the call did not throw; without it, a pair that is wrongly accepted
        // would pass in silence.
        ADD_FAILURE() << ToUtf8(EnumName(version)) << " " << ToUtf8(name);
      } catch (const EArgumentException& error) {
        EXPECT_EQ(error.Message(), message);
      }
    }
  }
  // From its first version on, and Win32 for every one; a changed path is a change of the options.
  const std::tuple<TCompilerVersion, TPlatform, StringView> accepted[] = {
      {Delphi3, Win32, u"D3LibraryPath"},
      {BCB3, Win32, u"BCB3LibraryPath"},
      {DelphiXE2, Win64, u"DXE2LibraryPathWin64"},
      {DelphiXE2, OSX32, u"DXE2LibraryPathOSX32"},
      {Delphi10Tokyo, Linux64, u"D10TokyoLibraryPathLinux64"},
      {Delphi10_3, OSX64, u"D10RioLibraryPathOSX64"},
      {Delphi11, OSXARM64, u"D11LibraryPathOSXArm64"},
      {Delphi12, Win64x, u"D12LibraryPathWin64x"},
  };
  for (const auto& [version, platform, key] : accepted) {
    // A new object for each entry, since IsModified has to start out false for the check at the
    // end to mean anything.
    const Ref<TCZDelphiOptions> fresh = New<TCZDelphiOptions>();
    ASSERT_FALSE(fresh->IsModified());
    const String path = u"/lib/" + key;
    fresh->SetPlatformLibraryPath(version, platform, path);
    EXPECT_EQ(fresh->GetPlatformLibraryPath(version, platform), path);
    // Reads the path again through the published property, which shows that the call by version
    // and platform and the property share one value. The Win32 names carry no platform suffix.
    EXPECT_EQ(GetPropAsString(*fresh, fresh->ClassType().GetProperty(key)), path);
    EXPECT_TRUE(fresh->IsModified()) << ToUtf8(key);
  }
}

TEST_F(Installations, TheDefaultCompilerVersionIsStoredByName) {
  using enum TCompilerVersion;
  TCZOptionsStore store(TCZOptionType::ktUser);
  // Starts from an erased key, so that the first load finds no value at all. That gives
  // Delphi10Tokyo, whereas a value that is present but empty gives DelphiXE8 in the table below.
  store.SetKey(u"DefaultVersions", TCZOptionsStore::TErase::Yes);
  // Returns a new object each time, so nothing but the store can carry a value from one check to
  // the next.
  const auto load = [&store] {
    const Ref<TCZDelphiOptions> options = New<TCZDelphiOptions>();
    options->LoadOptions(store);
    return options;
  };
  EXPECT_EQ(load()->DefaultCompilerVersion, Delphi10Tokyo);
  // Names are matched without regard to case, and a number is taken as the position of the
  // version, where 28 is Delphi11. A name or number that fits no version falls back to the
  // default.
  for (const auto& [stored, version] : {std::pair<StringView, TCompilerVersion>{u"", DelphiXE8},
                                        {u"Delphi11", Delphi11},
                                        {u"delphixe2", DelphiXE2},
                                        {u"28", Delphi11},
                                        {u"Delphi99", Delphi10Tokyo},
                                        {u"99", Delphi10Tokyo}}) {
    store.WriteString(u"DefaultCompilerVersion", stored);
    const Ref<TCZDelphiOptions> options = load();
    EXPECT_EQ(options->DefaultCompilerVersion, version) << ToUtf8(stored);
    // Loading is no change by the user, even where the stored text had to be replaced by the
    // default.
    EXPECT_FALSE(options->IsModified()) << ToUtf8(stored);
  }
  const Ref<TCZDelphiOptions> options = load();
  options->DefaultCompilerVersion = DelphiXE8;
  options->SaveOptions(store);
  // Saving writes the name and not the number, though both can be read.
  EXPECT_EQ(store.ReadString(u"DefaultCompilerVersion"), u"DelphiXE8");
  EXPECT_EQ(load()->DefaultCompilerVersion, DelphiXE8);
  store.SetKey(u"DefaultVersions", TCZOptionsStore::TErase::Yes);
}

TEST_F(Installations, ScriptsKnowTheVersions) {
  // The script runs as part of the compile and assigns to the project's variables, which are read
  // back as text once the build is over. Enumeration values therefore show up as their numbers.
  TTestRun run(
      u"var A\nvar B\nvar C\nvar D\nvar E\nvar F\nvar G\ndelphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 "
      u"OnBeforeCompile=\"A = cvDelphi13; B = Delphi11; C = usDirectories; "
      u"D = ZarnCompilerToDelphiCompilerVersion('10.3') + ',' + ZarnCompilerToDelphiCompilerVersion('11.0') + ',' + "
      u"ZarnCompilerToDelphiCompilerVersion('9.9'); E = DelphiToZarnCompilerVersionString('delphi10_4') + ',' + "
      u"DelphiToZarnCompilerVersionString('Delphi10Tokyo'); F = StringToDelphiPlatform('OSXARM64');"
      u"Action.SetVersionInfoKey('Comments', 'x'); G = Action.GetVersionInfoKey('Comments');\"");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run[u"A"], u"30");
  EXPECT_EQ(run[u"B"], u"28");
  EXPECT_EQ(run[u"C"], u"8");
  // A compiler version that fits nothing, as "9.9", gives -1 and does not stop the script.
  EXPECT_EQ(run[u"D"], u"26,28,-1");
  EXPECT_EQ(run[u"E"], u"10.4,10.2");
  EXPECT_EQ(run[u"F"], u"6");
  EXPECT_EQ(run[u"G"], u"x");
  // The opposite direction is strict: a Delphi version without a matching number raises an error,
  // and that fails the build.
  const std::vector<String> errors = Fails(
      u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 "
      u"OnBeforeCompile=\"DelphiToZarnCompilerVersionString('DelphiXE');\"");
  EXPECT_TRUE(std::ranges::any_of(errors, [](const String& error) {
    return Contains(error, u"Invalid Delphi Compiler Version : DelphiXE");
  })) << ToUtf8(Join(errors, u"|"));
}

// CompilerVersion and DelphiVersion are two views of one setting. Delphi13 is at position 30 but
// reads as 37, the number its compiler goes by.
TEST_F(Installations, TheCompilerVersionNumberSkipsToThirtySeven) {
  TTestRun run(u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi13");
  auto& action = run.Action<TCZAction>();
  const TPropertyInfo& number = action.ClassType().GetProperty(u"CompilerVersion");
  EXPECT_EQ(number.GetValue(action).AsInteger(), 37);
  // Delphi12 can be written in both ways, as 36 by its compiler's number and as 29 by its
  // position. A negative number fits neither and is refused.
  for (const auto& [written, version] : {std::pair{36, u"Delphi12"}, {29, u"Delphi12"}, {37, u"Delphi13"}}) {
    number.SetValue(action, Variant(written));
    EXPECT_EQ(GetPropAsString(action, action.ClassType().GetProperty(u"DelphiVersion")), version);
  }
  EXPECT_THROW(number.SetValue(action, Variant(-1)), std::exception);
}

TEST_F(Installations, SettingsThatFollowEachOther) {
  TTestRun run(u"delphi.compile DelphiVersion=Delphi2009 ConfigName=a%CONFIG%b");
  auto& action = run.Action<TCZAction>();
  const auto get = [&](StringView name) { return GetPropAsString(action, action.ClassType().GetProperty(name)); };
  const auto set = [&](StringView name, const Variant& value) {
    action.ClassType().GetProperty(name).SetValue(action, value);
  };
  set(u"UpdateVersionInfoKeys", Variant(true));
  // The keys cannot be switched on while UpdateDofFile is off: the assignment is dropped without
  // an error. Switching UpdateDofFile off later takes the keys with it.
  EXPECT_EQ(get(u"UpdateVersionInfoKeys"), u"False");
  set(u"UpdateDofFile", Variant(true));
  set(u"UpdateVersionInfoKeys", Variant(true));
  set(u"UpdateDofFile", Variant(false));
  EXPECT_EQ(get(u"UpdateVersionInfoKeys"), u"False");
  set(u"ResourceCompilerType", Variant(1));
  // Changing the type of resource compiler fills in options to go with it. Assigning the type it
  // already has is no change, so options that were emptied by hand stay empty.
  EXPECT_EQ(get(u"ResourceCompilerOptions"), u"%1%");
  set(u"ResourceCompilerOptions", Variant(u""));
  set(u"ResourceCompilerType", Variant(1));
  EXPECT_EQ(get(u"ResourceCompilerOptions"), u"");
  // No Platform was given, which reads as Win32, and the brackets are empty for want of a project
  // file.
  EXPECT_EQ(action.GetFormattedDescription(), u"Build Delphi Win32 [  ]");
  EXPECT_FALSE(action.InternalValidate(nullptr, *New<TCZActionValidateErrorList>(), TChildActions{}));
  // Delphi 2009 leaves $(CONFIG) to the core, which knows the action's CONFIG without "%CONFIG%".
  EXPECT_EQ(action.ExpandExpression(u"$(CONFIG)"), u"ab");
  set(u"DelphiVersion", Variant(static_cast<int>(30)));
  set(u"Platform", Variant(4));
  EXPECT_EQ(action.GetFormattedDescription(), u"Build Delphi Linux64 [  ]");
}

// The action stores NoConfig, which lives in the options object, before that object's block.
TEST_F(Installations, NoConfigSurvivesASaveAndACopy) {
  const Ref<ICZProject> project =
      ProjectFromOutline(u"delphi.compile ProjectFile=p/Hello.dpr NoConfig=true RangeChecking=true");
  // Collects one copy made in memory, then one from each file format, so that the same check
  // covers them all.
  std::vector<Ref<ICZAction>> copies{
      project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0)->CloneAction(
          TChildActions::Include, nullptr, TCloneIDs::New)};
  for (const StringView name : {u"p.czp8", u"p.czx8", u"p.czz8"}) {
    const String file = TestPath(name);
    // The reader and the writer are both chosen by the name of the file, so each extension takes
    // its own way out and back.
    TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
    const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
    copies.push_back(loaded->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0));
  }
  // RangeChecking is part of the options block itself. If reading that block put a new object in
  // place of the old one, RangeChecking would survive and NoConfig, which was set before it, would
  // be lost.
  for (const Ref<ICZAction>& action : copies) {
    for (const StringView name : {u"NoConfig", u"RangeChecking"})
      EXPECT_TRUE(action->ClassType().GetProperty(name).GetValue(*action).AsBoolean()) << ToUtf8(name);
  }
}

TEST_F(Installations, AConsoleHostGetsNoPagesOrEditors) {
  const TClassInfo* compiler = ActionService()->GetActionClass(u"Build Delphi");
  ASSERT_TRUE(compiler);
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      // The service also lists the actions of other packages, so the types are picked by the
      // package they came from. The end of the name is compared, which allows for a folder in
      // front of it.
      if (type->Package.ends_with(PackageFile)) {
        EXPECT_TRUE(ActionService()->GetPropertyPages(*type->ActionClass).empty()) << ToUtf8(type->Name);
      }
    }
  }
  for (const StringView property : {u"DelphiVersion", u"Locale", u"SearchPath", u"ProjectFile", u"LinkerOutput"})
    EXPECT_FALSE(CreatePropertyEditor(*compiler->CreateInstance(), property)) << ToUtf8(property);
}

}  // namespace
}  // namespace Norvik::DelphiPackage
