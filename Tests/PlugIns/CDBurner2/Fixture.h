#pragma once

#include "Core/Options/OptionsService.h"
#include "Platform/Files/ProductFiles.h"
#include "Support/PlugInTest.h"

namespace Norvik::CDBurner2 {

using namespace Core;
using namespace Testing;
using testing::Contains;
using testing::HasSubstr;

class TDiscTest : public TPlugInTest {
 protected:
  TDiscTest() : TPlugInTest(u"CZCDBurner.bpl") {}
  void TearDown() override { SetMachineOptions(""); }

  /// Sets a property through the action's table, for values that an outline cannot spell.
  static void Set(TCZAction& action, StringView property, const Variant& value) {
    action.ClassType().FindProperty(property)->SetValue(action, value);
  }
  /// The stored line of a file selection.
  static String Folder(StringView path, StringView mask, bool recurse = true, StringView destination = u"\\") {
    return u"\"FOLDER\",\"\",\"" + path + u"\",\"" + mask + u"\",\"" + (recurse ? u"YES" : u"NO") + u"\",\"" +
           destination + u"\",\"NO\"";
  }
  /// A tree with long and odd names, a file that is no text, and an empty folder.
  static void WriteTree() {
    WriteTestFile(u"src/A long name with blanks.txt", "long");
    WriteTestFile(u"src/100%.txt", "percent");
    WriteTestFile(u"src/%X%.txt", "not a variable");
    WriteTestFile(u"src/sub/b.txt", std::string(300'000, 'b'));
    WriteTestFile(u"src/sub/c.bin", "not in the image");
    WriteTestFile(u"src/sub/deeper/d.txt", "d");
    Sh("mkdir -p src/empty");
  }
  /// What 7-Zip unpacks from an image, as a tree.
  static std::string Unpacked(const std::string& image) {
    Sh("rm -rf unpacked && 7z x -y -ounpacked " + image + " >/dev/null");
    return Tree("unpacked");
  }
  /// Writes the machine's options file, as a user would, and reads it again.
  static void SetMachineOptions(const std::string& text) {
    WriteTestFile(Os::GetProductIniFileName(), text);
    TCZOptionsStore::ForgetFiles();
    OptionsList()->LoadOptions();
  }
  /// An alias, as the only one of the machine.
  static void DefineAlias(StringView alias, StringView burner) {
    SetMachineOptions("[CDBurning]\nBurnerAlias0=" + ToUtf8(alias) + "\nBurner0=" + ToUtf8(burner) + "\n");
  }
  /// The alias "Test", for the pseudo-drive of libburn that writes the file "disc.img".
  static void DefineTestAlias() { DefineAlias(u"Test", u"stdio:disc.img WARP DRIVE"); }
  static String File(StringView path, StringView destination = u"\\") {
    return u"\"FILE\",\"\",\"" + path + u"\",\"\",\"NO\",\"" + destination + u"\",\"NO\"";
  }
};

}  // namespace Norvik::CDBurner2
