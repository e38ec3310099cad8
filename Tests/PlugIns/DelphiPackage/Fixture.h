#pragma once

#include "Platform/Files/ProductFiles.h"
#include "Platform/Stores/Registry.h"
#include "Support/PlugInTest.h"
#include "Support/StandIn.h"

namespace Norvik::DelphiPackage {

using namespace Core;
using namespace Testing;
using testing::ElementsAre;

constexpr StringView PackageFile = u"CZDelphiW32.bpl";

/// An installation of Delphi 11 and one of Delphi 5, each with a stand-in compiler and a real resource compiler in
/// its bin folder; Delphi 7, 2006, 2007, 2010 and XE with a stand-in compiler alone; one of Delphi 13 that only a
/// test may fill; and EurekaLog 7. The package finds
/// them once, when it registers; their folders are the same in every test, and each test writes them anew.
class TDelphiTest : public TPlugInTest {
 protected:
  TDelphiTest() : TPlugInTest(PackageFile) {}

  void SetUp() override {
    Os::TRegistry machine(Os::TRootKey::LocalMachine);
    machine.Write(u"Software\\Embarcadero\\BDS\\22.0", u"RootDir", Os::TRegistryValue(TestPath(u"D11") + u"\\"));
    machine.Write(u"Software\\Borland\\Delphi\\5.0", u"RootDir", Os::TRegistryValue(TestPath(u"D5")));
    machine.Write(u"Software\\Embarcadero\\BDS\\37.0", u"RootDir", Os::TRegistryValue(TestPath(u"D13")));
    // Delphi 7, 2006 and 2007, with a stand-in compiler alone, read the older generations of project file.
    machine.Write(u"Software\\Borland\\Delphi\\7.0", u"RootDir", Os::TRegistryValue(TestPath(u"D7")));
    machine.Write(u"Software\\Borland\\BDS\\4.0", u"RootDir", Os::TRegistryValue(TestPath(u"D2006")));
    machine.Write(u"Software\\Borland\\BDS\\5.0", u"RootDir", Os::TRegistryValue(TestPath(u"D2007")));
    // Delphi 2010 and XE write the two forms of the switches that only they know.
    machine.Write(u"Software\\CodeGear\\BDS\\7.0", u"RootDir", Os::TRegistryValue(TestPath(u"D2010")));
    machine.Write(u"Software\\Embarcadero\\BDS\\8.0", u"RootDir", Os::TRegistryValue(TestPath(u"DXE")));
    Os::TRegistry user(Os::TRootKey::CurrentUser);
    const StringView environment = u"Software\\Embarcadero\\BDS\\22.0\\Environment Variables";
    user.Write(environment, u"MYLIB", Os::TRegistryValue(u"/my/lib"));
    user.Write(environment, u"path", Os::TRegistryValue(u"/not/this"));
    user.Write(environment, u"JOBS", Os::TRegistryValue(4u));
    user.Write(u"Software\\Embarcadero\\BDS\\22.0\\Library\\Win64", u"Search Path", Os::TRegistryValue(u"/ide/lib64"));
    // EurekaLog 7, whose package folders a test adds as it needs them.
    user.Write(u"Software\\EurekaLab\\EurekaLog\\7.0", u"AppDir", Os::TRegistryValue(TestPath(u"EL7") + u"\\"));
    WriteTestFile(u"EL7/Bin/process.exe");
    WriteFile(Os::GetProductUserIniFileName(), "[BorlandDelphi]\r\nReadD11EnvVars=1\r\n");
    UseCompiler();
    UseResourceCompiler();
    TPlugInTest::SetUp();
    WriteTestFile(u"p/Hello.dpr", "program Hello; begin end.");
  }

  /// Stand-ins that keep the option file they were given as "seen.cfg" and their folder as "cwd", then run `more`.
  static void UseCompiler(const std::string& more = {}) {
    const std::string keep = "pwd > '" + ToUtf8(TestPath(u"cwd")) +
                             "'\nfor a; do case \"$a\" in *.dpr|*.dpk) cp \"${a%.*}.cfg\" '" +
                             ToUtf8(TestPath(u"seen.cfg")) + "';; esac; done\n";
    for (const StringView compiler :
         {u"D11/bin/dcc32.exe", u"D11/bin/dcc64.exe", u"D5/bin/dcc32.exe", u"D7/bin/dcc32.exe", u"D2006/bin/dcc32.exe",
          u"D2007/bin/dcc32.exe", u"D2010/bin/dcc32.exe", u"DXE/bin/dcc32.exe"})
      WriteStandIn(compiler, keep + more);
  }

  /// The resource compilers of both installations: llvm-rc behind a launcher that drops "-=" and its value, and puts
  /// the switches first and "--" before the script, since llvm-rc takes a path that starts with "/c" for a switch.
  static void UseResourceCompiler() {
    const std::string launcher =
        "#!/bin/bash\nswitches=()\nfiles=()\nwhile [ $# -gt 0 ]; do\n  case \"$1\" in\n    -=) shift ;;\n"
        "    -*) switches+=(\"$1\") ;;\n    *) files+=(\"$1\") ;;\n  esac\n  shift\ndone\n"
        "exec llvm-rc \"${switches[@]}\" -- \"${files[@]}\"\n";
    for (const StringView tool : {u"D11/bin/cgrc.exe", u"D5/bin/brcc32.exe"}) {
      WriteTestFile(tool, launcher);
      Sh("chmod +x " + ToUtf8(tool));
    }
  }
  /// What windres reads back from a compiled resource.
  static std::string ResourceText(const std::string& file) {
    return Sh("x86_64-w64-mingw32-windres -i " + file + " -O rc");
  }

  static void WriteFile(StringView path, const std::string& bytes) {
    Sh("mkdir -p \"$(dirname '" + ToUtf8(path) + "')\" && printf '%s' '" + bytes + "' > '" + ToUtf8(path) + "'");
  }

  /// The lines of the option file that the compiler saw.
  static std::vector<String> SeenLines() { return SplitLines(FromUtf8(ReadTestFile(u"seen.cfg"))); }
};

}  // namespace Norvik::DelphiPackage
