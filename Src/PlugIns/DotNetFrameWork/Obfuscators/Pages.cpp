#include "PlugIns/DotNetFrameWork/Pages.h"

#include "PlugIns/DotNetFrameWork/Obfuscators/XenoCodeOptions.h"

namespace Norvik::DotNetFrameWork {

// Dotfuscator

void DotfuscatorOptionsFrame(TPageBuilder& page) {
  page.Name(u"Dotfuscator");
  ToolLocations(page, u"Dotfuscator location", {{{}, u"DotfuscatorExe", u"Dotfuscator.Exe|Dotfuscator.Exe"}});
}

// Demeanor

void DemeanorOptionsFrame(TPageBuilder& page) {
  page.Name(u"Demeanor");
  ToolLocations(page, u"Demeanor location", {{{}, u"DemeanorExe", u"Demeanor.Exe|Demeanor.Exe"}});
}

// XenoCode

namespace {

using enum TXenoCodeVersion;

const std::vector<Ui::TItem> XenoCodeVersions{{u"XenoCode 2004", XenoCode2004},
                                              {u"XenoCode 2005", XenoCode2005},
                                              {u"XenoCode 2006", XenoCode2006},
                                              {u"XenoCode 2007", XenoCode2007},
                                              {u"XenoCode 2008", XenoCode2008}};

}  // namespace

void XenoCodeOptionsFrame(TPageBuilder& page) {
  page.Name(u"XenoCode");
  // The version shown is the one that a new action takes, which settles a default never chosen.
  page.Subject<TCZXenoCodeOptions>().GetXenoCodeVersion();
  page.Radios(u"Default XenoCode version", u"XenoCodeVersion", XenoCodeVersions);
  constexpr StringView XBuild = u"XenoCode Command Line Exe(xbuild.exe)|xbuild.exe|All files|*.*";
  ToolLocations(
      page, u"XenoCode location",
      {{u"XenoCode 2004 location", u"XenoCode2004Exe", u"XenoCode Executable(xc.exe)|xc.exe|All files|*.*"},
       {u"XenoCode 2005 location", u"XenoCode2005Exe", u"XenoCode Command Line Exe(xcc.exe)|xcc.exe|All files|*.*"},
       {u"XenoCode 2006 location", u"XenoCode2006Exe", XBuild},
       {u"XenoCode 2007 location", u"XenoCode2007Exe", XBuild},
       {u"XenoCode 2008 location", u"XenoCode2008Exe", XBuild}},
      u"Select the XenoCode executable");
}

}  // namespace Norvik::DotNetFrameWork
