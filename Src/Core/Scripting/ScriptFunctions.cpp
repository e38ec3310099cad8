/*
 * Fills the scripting service with global functions, constants and extra methods for actions, all
 * from RegisterScriptFunctions. The global functions are described in four groups that add rows to
 * one wrapper class, mostly by binding library functions directly and using small lambdas where a
 * signature has to be adapted. Functions that need an interactive host go through hook slots,
 * which are read at the time of each call. Running a process also watches the stop event of the
 * current script.
 */
#include "Core/Scripting/ScriptFunctions.h"

#include "Core/Actions/Action.h"
#include "Core/Actions/RootAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/ScriptObjects/ClassDescription.h"
#include "Core/ScriptObjects/DispatchWrapperData.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/Scripting/FileReaderObject.h"
#include "Core/Scripting/ScriptDialogs.h"
#include "Core/Scripting/ScriptStop.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Platform/Automation/ProgIDTable.h"
#include "Platform/Crypto/CryptoUtils.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Os/RunProcess.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Stores/IniFile.h"

namespace Norvik::Core {

// The types are taken from the extern declarations in the header, so a hook's signature is written
// in one place and cannot drift apart here.
decltype(SetCaptionMethod) SetCaptionMethod;
decltype(SaveProjectFromScriptMethod) SaveProjectFromScriptMethod;
decltype(SetEstimatedProgressTotalMethod) SetEstimatedProgressTotalMethod;
decltype(SetBuildStatusMethod) SetBuildStatusMethod;
decltype(SetBuildStatusMethodEx) SetBuildStatusMethodEx;
decltype(CZCopyToClipBoardMethod) CZCopyToClipBoardMethod;
decltype(CZGetClipBoardTextMethod) CZGetClipBoardTextMethod;

namespace {

using Crypto::TCryptoAlgorithm;
using Crypto::TCryptoUtils;
using Os::TPathUtils;

// A type of its own lets native callers tell a missing file from other failures of
// FileToStringsObject.
CZ_EXCEPTION(EFileNotFoundException, Exception);

// clang-format off
constexpr std::pair<StringView, int> Constants[] = {
    {u"lfXML", 0}, {u"lfHTML", 1}, {u"lfText", 2},
    {u"mbOK", 0}, {u"mbOKCANCEL", 1}, {u"mbABORTRETRYIGNORE", 2}, {u"mbYESNOCANCEL", 3}, {u"mbRETRYCANCEL", 5},
    {u"mbICONHAND", 16}, {u"mbICONQUESTION", 32}, {u"mbICONEXCLAMATION", 48}, {u"mbICONASTERISK", 64},
    {u"mbDEFBUTTON1", 0}, {u"mbDEFBUTTON2", 256}, {u"mbDEFBUTTON3", 512}, {u"mbDEFBUTTON4", 768},
    {u"mrOK", 1}, {u"mrCANCEL", 2}, {u"mrABORT", 3}, {u"mrRETRY", 4}, {u"mrIGNORE", 5},
    {u"mrYES", 6}, {u"mrNO", 7}, {u"mrCLOSE", 8}, {u"mrHELP", 9},
    {u"btFull", 0}, {u"btFromCurrent", 1}, {u"btSelected", 2}, {u"btSelectedAndChilren", 3},
    {u"ForReading", 1}, {u"ForWriting", 2}, {u"ForAppending", 8},
    {u"TristateTrue", -1}, {u"TristateFalse", 0}, {u"TristateUseDefault", -2},
    {u"stInformation", 0}, {u"stSuccess", 1}, {u"stWarning", 2}, {u"stError", 3}, {u"stDebug", 4}};
// clang-format on

Variant InSmallestType(int value) {
  // Holds for -128 to 65535; a constant outside that range would be cut by the casts.
  // TristateUseDefault, -2, becomes an int8_t.
  if (value < 0) return static_cast<int8_t>(value);
  // 64 becomes a uint8_t and 256 a uint16_t. Both branches are wrapped in Variant because the
  // conditional operator would otherwise promote the two integers to int and lose the small type.
  return value <= UINT8_MAX ? Variant(static_cast<uint8_t>(value)) : Variant(static_cast<uint16_t>(value));
}

template <class Hook, class... Arguments>
void Notify(const THostSlot<Hook>& slot, Arguments... arguments) {
  // The slot is read once into a local, so the hook that is tested is also the one that is called,
  // even if the slot changes in between.
  if (const Hook hook = slot.Get()) hook(arguments...);
}

template <class Hook>
Hook Required(const THostSlot<Hook>& slot) {
  // Returns its own copy of the hook for the caller to invoke. An empty slot raises before
  // anything is called, so a script cannot mistake a missing host for a finished save or copy.
  Hook hook = slot.Get();
  if (!hook) throw Exception(u"This function is not available when running from the command line.");
  return hook;
}

/// The part at `Index`, counted from 0, of a version that has at least `Dots` dots. The fourth part is all the rest.
template <size_t Index, size_t Dots>
String VersionPart(StringView version) {
  const std::vector<String> parts = SplitAt(version, u'.');
  // There is one more part than there are dots, so this rejects a version with too few dots, even
  // when the part at Index is present.
  if (parts.size() <= Dots) return {};
  return Index < 3 ? parts[Index] : Join(std::span(parts).subspan(Index), u".");
}

void Alert(const Variant& text) {
  // A Null has no text to convert, so a fixed sentence is shown in its place. Style 0 gives a
  // plain message with a lone Ok, and the answer is dropped.
  ScriptDialogs::MessageBox(text.IsNull() ? u"Error converting Variant value to string" : text.AsString(), u"Corzelle",
                            0);
}

String ScriptRunProcess(StringView program, StringView parameters, bool /*hideWindow*/, bool mustWait, String folder) {
  TStringList output;
  // Handing over the stop event of the current script lets a request to stop reach the process
  // call as well.
  const int exitCode = Os::RunProcess(program, parameters,
                                      {.Wait = mustWait,
                                       .WorkingDir = std::move(folder),
                                       .Output = &output,
                                       .AbortEvent = TScriptStop::CurrentEvent()});
  // Any exit code but 0 raises, and the output gathered so far then does not reach the script.
  if (exitCode != 0) throw Exception(u"Error running process, exit code: " + IntToStr(exitCode));
  return output.GetText();
}

/// "C:" or "\\server\share"; a native path has neither.
String ExtractFileDrive(StringView path) {
  if (path.size() >= 2 && path[1] == u':') return String(path.substr(0, 2));
  if (!path.starts_with(u"\\\\")) return {};
  const size_t share = path.find_first_of(Os::PathDelimiters, 2);
  // For "\\srv\data\x" the first search stops at 5 and the second at 10, which leaves
  // "\\srv\data". Without a delimiter after the server the whole path is returned; npos must be
  // tested first, since npos + 1 wraps to 0 and the second search would start over at the front.
  return String(path.substr(0, share == StringView::npos ? share : path.find_first_of(Os::PathDelimiters, share + 1)));
}

Ref<IDispatch> FileToStringsObject(StringView fileName) {
  // Checked before the object is made, so the script gets an error that names the file.
  if (!Os::FileExists(fileName)) throw EFileNotFoundException(u"File [" + fileName + u"] not found");
  const auto strings = New<TStringsObject>();
  strings->LoadFromFile(fileName);
  return strings;
}

// Has no functions of its own: Describe fills its method table, and the script host finds the
// global functions as members of an instance.
class TGlobalScriptFunctionsWrapper final : public TGlobalWrapper {
  CZ_CLASS(TGlobalScriptFunctionsWrapper, TGlobalWrapper)
};

/// Adds a row for each call.
struct TFunctionTable {
  // A reference, so the table can be passed by value and each copy still adds to the same class.
  TClassBuilder<TGlobalScriptFunctionsWrapper>& Builder;

  // `function` may be a function pointer or a lambda without captures. `parameters` names its
  // arguments in order, separated by commas, so the two must be changed together.
  void operator()(StringView name, StringView parameters, auto function) const {
    Builder.Row(StaticScriptMethod(name, function, parameters));
  }
};

void DescribeHostFunctions(TFunctionTable add) {
  add(u"MessageBox", u"Text, Title, Style", ScriptDialogs::MessageBox);
  add(u"alert", u"Text", Alert);
  add(u"BrowseForDirectory", u"CurrentDir, Title", ScriptDialogs::BrowseForDirectory);
  add(u"BrowseForFile", u"InitialFile, Filter, Title, DefaultExt", ScriptDialogs::BrowseForFile);
  // The lambda puts off reading the slot until the script calls, so a hook that is set after
  // registration is still found.
  add(u"CZSetCaption", u"value", [](StringView value) { Notify(SetCaptionMethod, value); });
  add(u"SetEstimatedProgressTotal", u"value", [](int value) { Notify(SetEstimatedProgressTotalMethod, value); });
  add(u"SetBuildStatusMethod", u"value", [](StringView value) { Notify(SetBuildStatusMethod, value); });
  add(u"SetBuildStatusMethodEx", u"value, setColour, colour, setBold, isBold",
      [](StringView value, bool setColour, uint32_t colour, bool setBold, bool isBold) {
        Notify(SetBuildStatusMethodEx, value, setColour, colour, setBold, isBold);
      });
  add(u"SaveProject", u"", [] { Required(SaveProjectFromScriptMethod)(); });
  add(u"GetClipBoardText", u"", [] { return Required(CZGetClipBoardTextMethod)(); });
  add(u"CopyToClipBoard", u"value", [](StringView value) { Required(CZCopyToClipBoardMethod)(value); });
}

void DescribeSystemFunctions(TFunctionTable add) {
  add(u"GetErrorMessage", u"ErrorCode", Os::SysErrorMessage);
  add(u"Sleep", u"milliseconds", TScriptStop::Sleep);
  // Both names stay callable and run the same function.
  for (const StringView name : {u"RunProcess", u"ScriptRunProcess"}) {
    add(name, u"AppPath, AppParams, HideWin, MustWait, startDir", ScriptRunProcess);
  }
  // There are no remote objects, whose security this would set.
  add(u"SetImpersonationLevel", u"proxy", [](const Variant&) {});
  add(u"NewGUIDString", u"", NewGUIDString);
}

void DescribeFileFunctions(TFunctionTable add) {
  add(u"ExpandRelativePath", u"filePath, directory", TPathUtils::ExpandRelativePath);
  add(u"ExtractRelativePath", u"filePath, basePath", TPathUtils::ExtractRelativePath);
  // CompressRelativePath is overloaded, and a bare overloaded name cannot be deduced for an `auto`
  // parameter. The lambdas here and below each settle on one overload.
  add(u"CanonicalizePath", u"filePath", [](StringView path) { return TPathUtils::CompressRelativePath(path); });
  add(u"CanonicalizePathWithBase", u"basePath, filePath",
      [](StringView base, StringView path) { return TPathUtils::CompressRelativePath(base, path); });
  add(u"ExtractFilePath", u"FileName", Os::ExtractFilePath);
  add(u"ExtractFileName", u"FileName", Os::ExtractFileName);
  add(u"ExtractFileDrive", u"FileName", ExtractFileDrive);
  add(u"ExtractFileExt", u"FileName", Os::ExtractFileExt);
  add(u"ChangeFileExt", u"FileName, Extension", Os::ChangeFileExt);
  add(u"IncludeTrailingPathDelimiter", u"S", Os::IncludeTrailingPathDelimiter);
  add(u"ExcludeTrailingPathDelimiter", u"S", Os::ExcludeTrailingPathDelimiter);
  add(u"ExpandFileName", u"FileName", Os::ExpandFileName);
  // Shares its function with ExpandFileName, so both names give the same answer.
  add(u"ExpandUNCFileName", u"FileName", Os::ExpandFileName);
  add(u"FileExists", u"FileName", Os::FileExists);
  add(u"GetCurrentDir", u"", Os::GetCurrentDir);
  add(u"SetCurrentDir", u"Dir", Os::SetCurrentDir);
  add(u"FileToStringsObject", u"fileName", FileToStringsObject);
  // The declared return type turns the new reader into a plain IDispatch reference. Each call
  // makes a separate reader.
  add(u"CreateFileReader", u"", []() -> Ref<IDispatch> { return New<TFileReaderObject>(); });
  // The reader lives for this one call, so nothing is cached between two reads by a script.
  add(u"GetValueFromIniFile", u"AIniFile, ASection, AKey, ADefault",
      [](StringView file, StringView section, StringView key, StringView fallback) {
        return Os::TIniReader(file)->ReadString(section, key, fallback);
      });
  // GuardDestination is evaluated as the argument of the constructor, so if it raises, no TIniFile
  // is made and nothing is written.
  add(u"SetValueInIniFile", u"AIniFile, ASection, AKey, AValue",
      [](StringView file, StringView section, StringView key, StringView value) {
        // A script hands on a value, which holds no reference to judge.
        Os::TIniFile(Os::GuardDestination(TExpressionExpander::AsItStands(file), Os::TGuardedOperation::Write))
            .WriteString(section, key, value);
      });
}

void DescribeTextFunctions(TFunctionTable add) {
  // The second number is how many dots the text must have. "1.2" gives major "1" but no minor,
  // since that asks for two dots; "1.2.3" gives "1", "2", "3" and an empty build; "1.2.3.4.5"
  // gives the build "4.5".
  add(u"ExtractMajorVer", u"value", VersionPart<0, 1>);
  add(u"ExtractMinorVer", u"value", VersionPart<1, 2>);
  add(u"ExtractReleaseVer", u"value", VersionPart<2, 2>);
  add(u"ExtractBuildVer", u"value", VersionPart<3, 3>);
  add(u"CZFormatDateTime", u"format, value", FormatDateTime);
  // Scripts receive the bare Days number. DateOf cuts off the time first, whereas StrToDateTime
  // below keeps it.
  add(u"StrToDate", u"strDate", [](StringView text) { return DateOf(StrToDateTime(text)).Days; });
  add(u"StrToDateTime", u"strDate", [](StringView text) { return StrToDateTime(text).Days; });
  // This pair fixes the algorithm, so text from EncryptString belongs with DecryptString. The pair
  // with a key takes algorithm and key from the script, which must give the same two for both
  // directions.
  add(u"EncryptString", u"Value",
      [](StringView value) { return TCryptoUtils::EncryptString(TCryptoAlgorithm::Blowfish, value); });
  add(u"DecryptString", u"Value",
      [](StringView value) { return TCryptoUtils::DecryptString(TCryptoAlgorithm::Blowfish, value); });
  add(u"_EncryptStringWithKey", u"algorithm, Value, Key", TCryptoUtils::EncryptStringWithKey);
  add(u"_DecryptStringWithKey", u"algorithm, Value, Key", TCryptoUtils::DecryptStringWithKey);
}

// Each brace pair makes a table around the same builder, so the four groups end up as one flat set
// of global functions.
void TGlobalScriptFunctionsWrapper::Describe(TClassBuilder<TGlobalScriptFunctionsWrapper>& self) {
  DescribeHostFunctions({self});
  DescribeSystemFunctions({self});
  DescribeFileFunctions({self});
  DescribeTextFunctions({self});
}

// The member function is a template argument, so each instance is an ordinary function with the
// action as its first parameter, the same shape as ScriptParent. The script's Boolean becomes the
// metric kind here.
template <class Value, void (TCZAction::*Send)(StringView, StringView, Value, TMetricKind)>
void SendMetric(TCZAction& action, StringView category, StringView name, Value value, bool isSingleton) {
  (action.*Send)(category, name, value, isSingleton ? TMetricKind::Singleton : TMetricKind::Series);
}

/// A branch of a parallel group runs below a root of its own, which takes the place of the group while it runs.
Ref<ICZAction> ScriptParent(TCZAction& action) {
  // An action without a parent yields null, which passes through the cast and is returned. A root
  // that stands for no group is returned itself.
  Ref<ICZAction> parent = action.GetParent();
  if (const auto* root = dynamic_cast<const TRootAction*>(parent.Get())) {
    if (Ref<ICZAction> group = root->GetStandsFor()) return group;
  }
  return parent;
}

/// They are not rows of the action's own table, since they are for scripts alone and `Sleep` must know of this folder.
void RegisterActionMethods() {
  using T = TCZAction;
  // Registration keeps pointers to these rows, so the vector must never grow, move or be
  // destroyed. It is allocated once and deliberately not freed, which keeps the pointers valid
  // even while static objects are torn down at exit.
  static const auto& methods = *new std::vector<TMethodInfo>{
      ScriptMethod(u"SendLogMessage", [](T& action, TScriptMethodArgs all) { action.SendMessageFromScript(all); }),
      ScriptMethod(u"ExpandExpression",
                   [](T& action, TScriptMethodArgs all) -> Variant { return action.ExpandExpressionFromScript(all); }),
      ScriptMethod(u"SetLogTitle", &T::SetLogTitle, u"value"),
      ScriptMethod(u"SetVariable", &T::SetVariableFromScript, u"variableName, Value"),
      ScriptMethod(u"ChildActions", &T::GetChildAction, u"index"),
      ScriptMethod(u"Parent", ScriptParent),
      ScriptMethod(u"SendProgress", &T::SendProgress, u"statustext, progress"),
      StaticScriptMethod(u"Sleep", TScriptStop::Sleep, u"value"),
      ScriptMethod(u"Echo", &T::Echo, u"MessageText"),
      ScriptMethod(u"SendIntegerMetric", SendMetric<int, &T::SendMetricInt>,
                   u"AMetricCategory, AMetric, AIntValue, ASingleton"),
      ScriptMethod(u"SendStringMetric", SendMetric<StringView, &T::SendMetricString>,
                   u"AMetricCategory, AMetric, AValue, ASingleton"),
      ScriptMethod(u"EncryptString", &T::EncryptString, u"Value"),
      ScriptMethod(u"DecryptString", &T::DecryptString, u"Value")};
  for (const TMethodInfo& method : methods)
    TDispatchWrapperData::RegisterMethod(T::Class(), {String(method.Name), &method});
  // Must follow the loop: class information cached earlier would lack the new methods, and
  // dropping it before they are registered could let the old set be cached again.
  ClassInfoCache().RemoveClassInfo(T::Class());
}

}  // namespace

// Belongs before the first script is opened, because TActiveScriptingEngine::Open gathers its
// names from the scripting service at that moment.
void RegisterScriptFunctions() {
  InitCmdLineScriptProcs();
  RegisterActionMethods();
  CoreScriptingService().RegisterGlobalWrapper(TGlobalScriptFunctionsWrapper::Class());
  for (const auto& [name, value] : Constants) CoreScriptingService().RegisterConstant(name, InSmallestType(value));
  // Makes the reader available through its class ID as well as through CreateFileReader.
  RegisterObjectFactory({}, TFileReaderObject::ClassID, [] { return New<TFileReaderObject>(); });
}

}  // namespace Norvik::Core
