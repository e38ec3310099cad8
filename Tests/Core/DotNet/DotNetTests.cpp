/*
 * Tests the hosting of managed code from the bottom up: finding installed frameworks and their
 * tools, registering the host once per process, and calling between C++ and C# in both directions.
 * The functions at the top are called by the sanitizer runtimes to fetch their settings. The
 * registration tests run in child processes, since a process registers once. The remaining tests
 * compile a small class afresh, load it through an assembly cache and call it, and several check
 * what a held instance does once its domain is unloaded.
 */
#include <dlfcn.h>

#include "Core/CLRHostReg.h"
#include "Core/DotNet/AssemblyCache.h"
#include "Core/DotNet/CLROptions.h"
#include "Core/DotNet/FrameWorks.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Platform/Automation/DispatchTable.h"
#include "Platform/Stores/Registry.h"
#include "Support/Test.h"

/// Mono never frees what it needs until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmonosgen\nleak:<unknown module>\n"; }
// Its collector copies whole stacks, with the sanitizer's guard zones.
extern "C" const char* __asan_default_suppressions() { return "interceptor_via_lib:libmonosgen-2.0.so.1\n"; }

// Its collector and its compiled code use the managed heap under locks of their own, which the thread sanitizer
// cannot see. This ignores only what uninstrumented code does through the C library; locks taken there still count.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#if defined(__SANITIZE_THREAD__)
// The thread sanitizer holds a signal back until the thread leaves the call that it is in, and a thread in
// pthread_mutex_lock leaves it only with the lock. Mono's collector stops threads with signals and waits for each to
// answer, so a thread that waits for the collector's lock would keep it waiting for ever. In its cooperative mode Mono
// stops threads without signals.
[[maybe_unused]] const bool cooperativeCollector = setenv("MONO_THREADS_SUSPEND", "coop", 0) == 0;
#endif

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TCZDotNetToolType;
using enum TCZDotNetArchitectureVer;

void SetMachineValue(StringView key, StringView name, StringView text) {
  Os::TRegistry(Os::TRootKey::LocalMachine).Write(key, name, Os::TRegistryValue(text));
}

// Refresh resolves each framework's Directory entry against this folder.
void SetInstallRoot(StringView folder) {
  SetMachineValue(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", folder);
}

// Returns the message of the expected error, or "no failure" when the work succeeds, so a missing
// error shows up as a failed text comparison. Exceptions of other types pass through.
template <class Error = Exception>
String FailureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Error& error) {
    return error.Message();
  }
  return u"no failure";
}

TEST(FrameWorks, TheShippedEntryServesBothArchitectures) {
  TDotNetFrameWorkInfoService service;
  service.Refresh();
  const auto framework = service.GetFrameWorkByVersion(u"V4.0");
  ASSERT_TRUE(framework);
  for (const auto type : {ttFramework, ttSDK}) {
    EXPECT_EQ(framework->GetToolPath(u"csc.exe", type, ta32), BinaryPath(u"DotNet/v4.0/csc.exe"));
    EXPECT_EQ(framework->GetToolPath(u"csc.exe", type, ta64), BinaryPath(u"DotNet/v4.0/csc.exe"));
  }
  // The number comes from the first two parts of the version: "v4.0.30319" gives 40, and "35"
  // passes as it is. Forms that do not fit, such as a two-digit major part or a missing minor
  // part, give 0.
  for (const auto& [text, number] : {std::pair(u"v4.0.30319", 40), {u"v10.0", 0}, {u"35", 35}, {u"v4.", 0}})
    EXPECT_EQ(VersionToBigInt(text), number);
}

TEST(FrameWorks, BackupsSDKsAndBadEntries) {
  // The files named x serve just to make their folders exist, since neither a nor sdk/Bin may
  // contain the tool itself.
  for (const StringView file : {u"a/x", u"b/tool", u"sdk/Bin/x"}) WriteTestFile(file);
  SetInstallRoot(TestFolder());
  SetMachineValue(u"SDK", u"Folder", TestPath(u"sdk"));
  TDotNetFrameWorkInfoService service;
  // Of four entries two count as installed: C's directory does not exist and D has no integer. A
  // and B tie at 20 and the first one wins. A and B also name each other as backup, which a search
  // must survive.
  service.Refresh(WriteTestFile(u"config.xml", R"(<All>
    <Framework version="A" integer="20"><Directory>a</Directory><BackupFramework>b</BackupFramework>
      <SDKInstallPath><Key>None</Key><Value>Folder</Value></SDKInstallPath>
      <SDKInstallPath><Key>SDK</Key><Value>Folder</Value></SDKInstallPath></Framework>
    <Framework version="B" integer="20"><Directory>b</Directory><BackupFramework>A</BackupFramework></Framework>
    <Framework version="C" integer="30"><Directory>missing</Directory></Framework>
    <Framework version="D"><Directory>a</Directory></Framework></All>)"));
  EXPECT_EQ(service.GetInstalledFrameWorkCount(), 2);
  const auto highest = service.GetHighestFramework();
  // The version is kept in lower case, whatever the file says.
  EXPECT_EQ(highest->CLRVersion, u"a");
  EXPECT_EQ(highest->GetToolPath(u"tool", ttFramework, ta64), TestPath(u"b/tool"));
  // A tool found in neither folder still gets a path, in the backup's folder, and the circle of
  // backups does not loop for ever.
  EXPECT_EQ(highest->GetToolPath(u"nowhere", ttFramework, ta32), TestPath(u"b/nowhere"));
  // The first SDK key has no value, so the second supplies the folder. The tool is absent there,
  // yet the path is returned without a turn to the backup.
  EXPECT_EQ(highest->GetToolPath(u"tool", ttSDK, ta32), TestPath(u"sdk/Bin/tool"));
  EXPECT_TRUE(FailureOf([&] { service.Refresh(WriteTestFile(u"bad.xml", "<")); }).starts_with(u"Error loading .NET"));
}

/// The registration happens once in a process, so these run in one of their own.
void ExpectInFreshProcess(const std::function<bool()>& holds) {
  // In this style the child starts the test program anew and runs the test, with its fixture, up
  // to this point. The parent sees just the exit code, so the work must report through its
  // returned value.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(holds() ? 0 : 1), testing::ExitedWithCode(0), "");
}

bool PythonRuns() { return TScriptEngineLoan(u"Python", nullptr)->EvaluateScript({}, u"1 == 1", u"Python"); }

TEST(Registration, WithoutAFrameworkPythonStillRuns) {
  ExpectInFreshProcess([] {
    // The test folder holds no framework, so the registration has to fail. Python must run even
    // after that failure.
    SetInstallRoot(TestFolder());
    InitCore();
    return FailureOf(CLRHostReg::CZRegister)
               .starts_with(u"Unable to load the CLR for .NET Framework version v4.0 - ") &&
           PythonRuns();
  });
}

TEST(Registration, LoadsNothingOfMono) {
  ExpectInFreshProcess([] {
    InitCore();
    CLRHostReg::CZRegister();
    CLRHostReg::CZRegister();
    // With RTLD_NOLOAD the call yields a handle only for a library that is already in the process,
    // so null proves that two registrations and a Python script did not bring Mono in.
    return PythonRuns() && !dlopen("libmonosgen-2.0.so.1", RTLD_LAZY | RTLD_NOLOAD);
  });
}

class Assemblies : public testing::Test {
 protected:
  Assemblies() {
    InitCore();
    CLRHostReg::CZRegister();
    TCZOptionsStore::ForgetFiles();
  }

  // Wraps the members in Acme.Probe and writes the assembly over any earlier one for that version.
  // A failed compile ends this helper but not the calling test.
  static void Compile(const std::string& version, const std::string& members) {
    WriteTestFile(u"Probe.cs", "using System; namespace Acme { public class Probe {" + members + "} }");
    const std::string folder = "ActionDefs/Assemblies/" + version;
    const TShellResult result =
        Shell("mkdir -p " + folder + " && mcs -t:library -out:" + folder + "/Acme.Actions.dll Probe.cs");
    ASSERT_EQ(result.Status, 0) << result.Output;
  }

  // The class name is given in lower case, although the source spells it Acme.Probe, so the lookup
  // has to ignore case.
  static Ref<TManagedObject> Probe(TCZAssemblyCache& cache) {
    return cache.LoadAssembly(u"Acme.Actions.dll")->CreateInstance(u"acme.probe");
  }
};

struct TListener : TWeakReferencedObject, IAppDomainUnloadNotify {
  void NotifyUnloadPending() override { ++Notices; }
  int Notices{0};
};

TEST_F(Assemblies, ManagedCodeCallsOurObjectsFromAnyThreadUntilTheCallEnds) {
  // Fill keeps its argument past the call, for Stale to misuse later, and adds the second item
  // from another thread with a forced collection. Two items plus 0.5 make 2.5, so the answer has
  // to cross as a floating-point number.
  Compile("4.0", R"(dynamic kept;
    public object Fill(dynamic list) {
      kept = list; list.Add("a"); list[0] += "\"é\n";
      System.Threading.Tasks.Task.Run(() => { list.Add("b"); GC.Collect(); }).Wait();
      return list.Count + 0.5; }
    public object Stale() { return kept.Count; }
    public void Throw() { throw new Exception("outer", new Exception("inner")); })");
  TCZAssemblyCache cache(TestFolder());
  const auto probe = Probe(cache);
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      const auto list = New<TStringsObject>();
      EXPECT_EQ(probe->Invoke({}, u"Fill", {list})[0], Variant(2.5));
      EXPECT_EQ(list->Lines[0], u"a\"é\n");
    });
  }
  // Destroying the threads joins them, so all calls to Fill have ended before Stale touches the
  // list that was kept.
  threads.clear();
  EXPECT_TRUE(Contains(FailureOf<ECLRException>([&] { probe->Invoke({}, u"Stale", {}); }), u"no longer available"));
  EXPECT_TRUE(
      FailureOf<ECLRException>([&] { probe->Invoke({}, u"Throw", {}); }).ends_with(u"\r\nSystem.Exception: inner"));
  // An unknown class gives null, where a failing call gives an exception.
  EXPECT_FALSE(cache.LoadAssembly(u"Acme.Actions.dll")->CreateInstance(u"Acme.Missing"));
  cache.UnloadDomain();
}

class TDoubler final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TDoubler)
};
void TDoubler::DescribeMembers(TDispatchBuilder<TDoubler>& self) {
  // The int is taken by reference, so the doubled value has to travel back to the caller's
  // variable: 21 becomes 42.
  self.Method(u"Double", [](TDoubler&, int& value) { value *= 2; });
}

TEST_F(Assemblies, ByReferenceArgumentsComeBack) {
  Compile("4.0", "public int Twice(dynamic o) { int n = 21; o.Double(ref n); return n; }");
  TCZAssemblyCache cache(TestFolder());
  EXPECT_EQ(Probe(cache)->Invoke({}, u"Twice", {New<TDoubler>()})[0], Variant(42));
}

TEST_F(Assemblies, TheCollectorMovesNoAnswerWhileItStopsThreadsCooperatively) {
  ExpectInFreshProcess([] {
    // This is in time, even though the fixture has already registered the host, because
    // registration does not load Mono. The last argument overrides a value inherited from the
    // parent.
    setenv("MONO_THREADS_SUSPEND", "coop", 1);
    Compile("4.0", R"(public object Fill(dynamic list) {
      for (int i = 0; i < 50; ++i) System.Threading.Tasks.Task.Run(() => { list.Add("b"); GC.Collect(); }).Wait();
      return list.Count; })");
    TCZAssemblyCache cache(TestFolder());
    const auto probe = Probe(cache);
    std::atomic<int> filled = 0;
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i) {
      threads.emplace_back([&] {
        // An exception that left the thread would end the process without a message, so it is
        // printed here and the missing count makes the test fail.
        try {
          if (probe->Invoke({}, u"Fill", {New<TStringsObject>()})[0] == Variant(50)) ++filled;
        } catch (const std::exception& error) {
          std::cerr << ToUtf8(ExceptionMessage(error)) << "\n";
        }
      });
    }
    threads.clear();
    return filled == 8;
  });
}

TEST_F(Assemblies, AnAssemblyForAnotherRuntimeIsExplained) {
  // The assembly exists just in the folder for 2.0, and the error has to name the version under
  // which it was found.
  Compile("2.0", "");
  TCZAssemblyCache cache(TestFolder());
  EXPECT_TRUE(Contains(FailureOf([&] { Probe(cache); }), u"is only available under CLR version(s) 2.0. "));
}

TEST_F(Assemblies, AReplacedAssemblyRunsAfterTheBuildHasEnded) {
  // Makes BuildFinished unload the domain, which the rest of this test depends on.
  CLROptions()->UnloadOnBuildEnd = true;
  TCZAssemblyCache cache(TestFolder());
  const auto listener = New<TListener>();
  cache.AddUnloadNotify(*listener);
  for (const std::string edition : {"old", "new"}) {
    // Both rounds write the same file name, so the second sees "new" only if the cache really
    // loads the assembly again.
    Compile("4.0", "public string Name() { return AppDomain.CurrentDomain.FriendlyName + \"" + edition + "\"; }");
    Ref<TManagedObject> probe;
    // The thread that created the instance has ended before the first call, so an instance must
    // not depend on its creating thread.
    std::jthread([&] { probe = Probe(cache); }).join();
    EXPECT_EQ(probe->Invoke({}, u"Name", {})[0].Text(), u"Corzelle8" + FromUtf8(edition));
    cache.BuildFinished();
    // An instance held across the unload throws; it does not quietly run the old code.
    EXPECT_THROW(probe->Invoke({}, u"Name", {}), ECLRException);
  }
  EXPECT_EQ(listener->Notices, 2);
}

TEST_F(Assemblies, TheDefaultDomainIsNeverUnloaded) {
  TCZOptionsStore store(TCZOptionType::ktMachine);
  store.SetKey(u"CLRHOST");
  // Written before the cache is created, so that its first load already goes to the default
  // domain.
  store.WriteBool(u"UseCustomAppDomain", false);
  Compile("4.0", "public int One() { return 1; }");
  TCZAssemblyCache cache(TestFolder());
  const auto probe = Probe(cache);
  // Has no effect on the default domain, so the instance made before it still answers.
  cache.UnloadDomain();
  EXPECT_EQ(probe->Invoke({}, u"One", {})[0], Variant(1));
}

}  // namespace
}  // namespace Norvik::Core
