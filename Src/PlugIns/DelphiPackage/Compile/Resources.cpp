// The resource script of a compile: icon, manifest, VCL styles and version information, and its resource compiler.

#include "Core/Actions/Destination.h"
#include "Core/Actions/MessageGroup.h"
#include "Core/ProjectObjects/PropertySets/PropertySet.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Compile/CompilerAction.h"
#include "PlugIns/DelphiPackage/Projects/ProjectLoader.h"

namespace Norvik::DelphiPackage {
namespace {

/// A path as the resource compilers read it: both take "\" for part of a name.
String ScriptPath(StringView path) { return ReplaceAll(path, u"\\", u"/"); }

/// Replaces the first `part`, ignoring case. Whether it was there.
bool ReplaceFirst(String& text, StringView part, StringView replacement) {
  const size_t at = FindText(text, part);
  if (at == String::npos) return false;
  text.replace(at, part.size(), replacement);
  return true;
}

}  // namespace

// A missing service and a missing set end in the same failure, since both leave `set` null.
// `VersionInfo` is changed only after the set is found.
bool TDelphiCompilerAction::LoadVersionInfoFromPropertySet() {
  const Ref<IPropertySetService> sets = GetPropertySetService();
  const int index = sets ? sets->GetPropertySetIndex(VersionInfoPropertySetName) : -1;
  const Ref<IPropertySet> set = index >= 0 ? sets->GetPropertySetByIndex(index).As<IPropertySet>() : nullptr;
  if (!set) return Fail(u"Unable to find property set: " + VersionInfoPropertySetName);
  TVersionInfo::LoadFromPropertySet(*set, VersionInfo);
  return true;
}

bool TDelphiCompilerAction::DoSetVersionNumbersEvent() {
  return Attempt(*this, u"Error during OnSetVersionNumbers event : ", TDetail::SameLine, [&] {
    // The event writes to these copies by reference. `VersionInfo` takes them over only when
    // `RunEvent` returns true, so otherwise the numbers stay as they were.
    Variant major(VersionInfo.MajorVersion), minor(VersionInfo.MinorVersion), release(VersionInfo.ReleaseVersion),
        build(VersionInfo.BuildVersion);
    if (RunEvent(u"OnSetVersionNumbers", {{u"MajorVersion", Variant::ReferenceTo(major)},
                                          {u"MinorVersion", Variant::ReferenceTo(minor)},
                                          {u"ReleaseVersion", Variant::ReferenceTo(release)},
                                          {u"BuildVersion", Variant::ReferenceTo(build)}})) {
      VersionInfo.MajorVersion = major.AsInteger();
      VersionInfo.MinorVersion = minor.AsInteger();
      VersionInfo.ReleaseVersion = release.AsInteger();
      VersionInfo.BuildVersion = build.AsInteger();
    }
    return true;
  });
}

// Collects the script's lines in memory and writes them once at the end, so a part that fails
// leaves no half-written script. Icon, manifest and styles are each optional, and with none of
// them and no version information an empty script is saved.
bool TDelphiCompilerAction::GenerateResource(const String& project, const String& script) {
  const TMessageGroup group(*this, u"Generating Resource File....");
  String manifest;
  if (IncludeManifest) {
    // Expanded before the old script is deleted, so a failure here leaves that file in place. A
    // blank result is allowed and simply adds no manifest lines.
    const std::optional<String> expanded = TryExpandExpression(u"Manifest File", ManifestFile, TIfBlank::Allow);
    if (!expanded) return false;
    manifest = *expanded;
  }
  // The script lies beside the project, whose lead was judged where it was expanded.
  const Os::TGuardedPath target = Core::NamedDestination(script, Os::TGuardedOperation::Write);
  // The old script goes before the other parts are collected: if one of them fails, its contents
  // cannot be taken for those of this compile.
  if (Os::FileExists(script)) Os::DeleteFile(target);
  TStringList lines;
  String icon;
  if (!Attempt(*this, u"", TDetail::SameLine, [&] {
        icon = ExpandExpression(IconFile);
        return true;
      }))
    return false;
  if (!icon.empty()) {
    SendMessage(u"Including ICON File :" + icon);
    // The slashes matter inside the quotes: "C:\new\app.ico" would have "\n" read as an escape, so
    // it is written as "C:/new/app.ico".
    lines.Add(u"MAINICON ICON \"" + ScriptPath(icon) + u"\"");
  }
  if (!manifest.empty()) {
    SendMessage(u"Including Manifest File :" + manifest);
    lines.AddStrings({u"/*", u"Include manifest xml for XP/Vista", u"*/", u"1 24 \"" + ScriptPath(manifest) + u"\""});
  }
  if (DelphiVersion >= DelphiXE2 && !Trim(Options->CustomVCLStyles).empty()) {
    for (const String& style : SplitAt(Trim(Options->CustomVCLStyles), u';')) {
      const std::optional<String> file = TryExpandExpression(u"Custom VCL Style", style, TIfBlank::Allow);
      if (!file) return false;
      // The resource is named after the file without folder or extension: "C:\Styles\Carbon.vsf"
      // gives the line Carbon VCLSTYLE "C:/Styles/Carbon.vsf".
      lines.Add(Os::ChangeFileExt(Os::ExtractFileName(*file), {}) + u" VCLSTYLE \"" + ScriptPath(*file) + u"\"");
    }
  }
  if (VersionInfo.IncludeVersionInfo) {
    SendMessage(u"Generating Version Info...");
    // Tells the two reasons for a false result apart: the user's event asked for a skip, or the
    // generation failed.
    bool skipped = false;
    const int before = lines.Count();
    // Lets the user's event change the two version texts or leave the block out. Without a script
    // for the event both texts pass through unchanged.
    const auto callback = [&](String& fileVersion, String& productVersion, bool& skip) {
      if (!HasScriptText(u"OnGenerateResourceScript")) return;
      Variant skipResource(false), file(fileVersion), product(productVersion);
      RunEvent(u"OnGenerateResourceScript", {{u"SkipResource", Variant::ReferenceTo(skipResource)},
                                             {u"FileVersion", Variant::ReferenceTo(file)},
                                             {u"ProductVersion", Variant::ReferenceTo(product)}});
      // Returns before the texts are copied back, as a skipped block has no use for them.
      if (skipResource.AsBoolean()) {
        skip = skipped = true;
        return;
      }
      fileVersion = file.AsString();
      productVersion = product.AsString();
    };
    const String name = Os::ChangeFileExt(Os::ExtractFileName(project), {});
    if (!TVersionInfo::GenerateVersionInfoRC(VersionInfo, lines, name, TVersionHeader::Add, callback)) {
      if (!skipped) return false;
      // A skip leaves the version block out, and only that.
      while (lines.Count() > before) lines.Delete(lines.Count() - 1);
    }
  }
  SendMessage(u"Saving Resource file : " + script);
  // The code page is used even when no version information is included. `ResourceCommand` passes
  // the same number as "-c" to the Borland and Microsoft compilers, so the two must stay in step
  // for the text to be read as it was written.
  Os::TFileWriter::SaveToFile(target, lines.GetText(), TEncoding(VersionInfo.CodePage), TByteOrderMark::Absent);
  return true;
}

// Gives the executable and its parameters for the chosen kind of compiler. An empty executable is
// no error here; `CompileResource` reports it. An empty `output` leaves the name of the result to
// the compiler.
std::pair<String, String> TDelphiCompilerAction::ResourceCommand(const String& script, const String& output) const {
  const String quoted = DoubleQuoteString(script, TQuoteWhen::OnlyIfSpace);
  // Only the file name is passed, so the result lands in the compiler's current folder, not in the
  // folder that `output` names.
  const String outputName = DoubleQuoteString(Os::ExtractFileName(output), TQuoteWhen::OnlyIfSpace);
  // Four hexadecimal digits, as the "-l" switch takes them: locale 1033 becomes "0409".
  const String locale = IntToHex(static_cast<uint64_t>(VersionInfo.Locale), 4);
  if (ResourceCompilerType == TCZDelphiResourceCompiler::rcBorland) {
    const String name = CompilerVersionToVariablePrefix(DelphiVersion) + u"_BRCC32";
    const String exe = IsDefinedEmpty(name) ? String() : Trim(ExpandExpression(u"%" + name + u"%"));
    String params = u"-v -c" + IntToStr(VersionInfo.CodePage) + u" -l" + locale + u" ";
    if (DelphiVersion == Delphi13) params += u" -= ..\\bin64\\resinator.exe ";
    params += quoted;
    if (!output.empty()) params += u" -fo" + outputName;
    return {exe, params};
  }
  // The options are a template: "%1%" stands for the script and "%2%" for the output. Without
  // options the script is the only argument.
  String params = ResourceCompilerOptions.empty() ? String(u"%1%") : ResourceCompilerOptions;
  ReplaceFirst(params, u"%1%", quoted);
  params = u" -v " + params;
  const bool microsoft = ResourceCompilerType == TCZDelphiResourceCompiler::rcMicrosoft;
  if (!output.empty()) {
    ReplaceFirst(params, u"%2%", outputName);
    // Microsoft options that do not mention the output get it in front: for "App.res", the options
    // "-r %1%" gain "-foApp.res". A custom compiler gets the output only through "%2%".
    if (microsoft && !Contains(params, outputName)) params = u" -fo" + outputName + u" " + params;
  } else if (!ReplaceFirst(params, u"-fo%2%", {}) && !ReplaceFirst(params, u"-fo %2%", {})) {
    ReplaceFirst(params, u"%2%", {});
  }
  // Must follow the replacements above, as "%1%" and "%2%" are written like the variables that are
  // expanded here.
  params = ExpandExpression(Trim(params));
  if (microsoft) params = u"-c" + IntToStr(VersionInfo.CodePage) + u" -l" + locale + u" " + params;
  return {Trim(ExpandExpression(ResourceCompilerPath)), params};
}

// Builds the command, runs it in `folder` and reports the outcome. The set-up has its own attempt,
// so a variable that cannot be expanded is reported apart from a compiler that cannot run.
bool TDelphiCompilerAction::CompileResource(const Os::THandedFolder& folder, const String& script,
                                            const String& output) {
  String exe, params;
  if (!Attempt(*this, u"Error setting up Resource compiler", TDetail::OwnMessage, [&] {
        std::tie(exe, params) = ResourceCommand(script, output);
        return true;
      }))
    return false;
  if (exe.empty()) return Fail(u"Resource Compiler exe not found!");
  using enum TCZDelphiResourceCompiler;
  const TMessageGroup group(*this, ResourceCompilerType == rcBorland ? String(u"Running Borland Resource compiler....")
                                   : ResourceCompilerType == rcMicrosoft
                                       ? String(u"Running Microsoft Resource compiler....")
                                       : u"Running Custom Resource compiler [" + exe + u"]....");
  SendMessage(params);
  // Exit code 0 alone counts as success; any other reaches `Fail`.
  if (!Attempt(*this, u"Error running Resource Compiler : " + exe, TDetail::NextLine,
               [&] { return RunCompiler(exe, params, folder, true) == 0 || Fail(u"Resource Compile Failed."); }))
    return false;
  SendMessage(u"Resource Compiled OK.", Success);
  return true;
}

// Turns the resources that a project file lists into a script and compiles it: "App.dproj" gives
// "AppResource.rc" and then "App.dres". A missing settings file, or one without resources, counts
// as success.
bool TDelphiCompilerAction::DoCompileProjectResources(const Os::THandedFolder& folder, const String& settings) {
  if (!Os::FileExists(settings)) return true;
  // Declared outside the block, so that the "Generating" group closes before `CompileResource`
  // opens its own. It stays empty when there are no resources.
  String script;
  {
    const std::unique_ptr<TCZCodeGearSettingsLoader> loader = CreateProjectResourceLoader(DelphiVersion);
    const TMessageGroup group(*this, u"Generating Project Resources");
    SendMessage(u"Loding resources from file : " + settings);
    TStringList lines;
    if (!Attempt(*this, u"Error loading RCItem from settings file : " + settings, TDetail::NextLine, [&] {
          lines = loader->GetProjectResources(settings);
          return true;
        }))
      return false;
    if (lines.Count() > 0) {
      SendMessage(u"Found [" + IntToStr(lines.Count()) + u"] Project resources.");
      script = Os::ChangeFileExt(settings, {}) + u"Resource.rc";
      // Beside the settings, whose lead was judged where they were expanded.
      const Os::TGuardedPath target = Core::NamedDestination(script, Os::TGuardedOperation::Write);
      SendMessage(u"Generating Project resources file : " + script);
      if (!Attempt(*this, u"Error replacing project resources file : ", TDetail::SameLine, [&] {
            if (Os::FileExists(script)) Os::DeleteFile(target);
            return true;
          }))
        return false;
      Os::TFileWriter::SaveToFile(target, lines.GetText(), TEncoding::Ansi, TByteOrderMark::Absent);
    }
  }
  if (script.empty()) return true;
  SendMessage(u"Compiling project resources file : " + script);
  // Named after the settings file rather than the script, so "Resource" is not part of the
  // result's name.
  return CompileResource(folder, script, Os::ChangeFileExt(settings, u".dres"));
}

}  // namespace Norvik::DelphiPackage
