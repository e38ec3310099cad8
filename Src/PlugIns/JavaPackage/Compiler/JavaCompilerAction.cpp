#include "PlugIns/JavaPackage/Compiler/JavaCompilerAction.h"

#include "Core/Actions/Destination.h"
#include "Core/Utils/Require.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"
#include "PlugIns/JavaPackage/Options/JDKOptions.h"

namespace Norvik::JavaPackage {

void TCZJavaCompilerAction::Describe(TClassBuilder<TCZJavaCompilerAction>& self) {
  using T = TCZJavaCompilerAction;
  self.StoredAs(u"action.java.compile")
      .Action({.Name = u"Java Compiler", .HelpTopic = 2270, .QuickHelp = u"Plugins\\JavaCompiler.html"});
  self.Section(u"Compiler Options");
  CZ_PROPERTY(self, DisableWarnings).Caption(u"Disable Warnings");
  CZ_PROPERTY(self, Deprecation).Caption(u"Deprication");
  self.Property(u"Assertions", &T::GetAssertions, &T::SetAssertions).Caption(u"Assertions").NoDefault();
  CZ_PROPERTY(self, Verbose).Caption(u"Verbose");
  CZ_PROPERTY(self, Encoding).Caption(u"Encoding");
  self.Section(u"Paths");
  CZ_PROPERTY(self, ClassPath).Caption(u"Class Path");
  CZ_PROPERTY(self, SourcePath).Caption(u"Source Path");
  self.Section(u"Addtional Options");
  CZ_PROPERTY(self, JVMOptions).Caption(u"JVM Options");
  CZ_PROPERTY(self, AdditionalArgs).Caption(u"Additional Arguments");
  self.Section(u"Cross Compiling");
  CZ_PROPERTY(self, BootClassPath).Caption(u"Boot Class Path");
  CZ_PROPERTY(self, ExtDirs).Caption(u"Extension Directories");
  self.Property(u"Target", &T::GetTarget, &T::SetTarget).Caption(u"Target JVM").NoDefault();
  self.Section(u"Project");
  CZ_PROPERTY(self, SourceFiles).Caption(u"Source Files");
  CZ_PROPERTY(self, DestDirectory).Caption(u"Destination Directory");
  CZ_PROPERTY(self, BaseDirectory).Writes().Caption(u"Base Directory");
  self.Section();
  CZ_PROPERTY(self, DebugOptions).Hidden();
  CZ_PROPERTY(self, JDK).Hidden().With(TInitialFromOptions());
  CZ_PROPERTY(self, CompilerType).Hidden().With(TInitialFromOptions());
}

void TCZJavaCompilerAction::Create() {
  Inherited::Create();
  const Ref<ICZJDKOptions> options = JDKOptions();
  if (const Ref<IJDKInfo> jdk = options ? options->getDefaultJDK() : nullptr) {
    JDK = jdk->Name;
    SetCompilerSettings(CZJavaCompilerFactory().CreateSettings(jdk->CompilerType));
  }
}

void TCZJavaCompilerAction::CreateIn(ISerializable* parent) {
  Inherited::CreateIn(parent);
  // What was read is all there is.
  FCompilerSettings = nullptr;
  CompilerType.clear();
}

void TCZJavaCompilerAction::SetTarget(TJavaTarget target) {
  FTarget = target;
  if (target < TJavaTarget::jt14) FAssertions = false;
}

void TCZJavaCompilerAction::SetCompilerSettings(Ref<ICZJavaCompilerSettings> settings) {
  FCompilerSettings = std::move(settings);
  if (IsReading()) return;
  // So that the next load keeps them.
  if (const Ref<IJDKInfo> jdk = FindJDK(JDK)) CompilerType = jdk->CompilerType;
}

void TCZJavaCompilerAction::GetChildren(const TSerializeChildProc& visit) {
  Inherited::GetChildren(visit);
  if (FCompilerSettings) visit(*FCompilerSettings);
}

void TCZJavaCompilerAction::AddChildObject(const Ref<ISerializable>& child) {
  Inherited::AddChildObject(child);
  if (const auto settings = child.As<ICZJavaCompilerSettings>()) FCompilerSettings = settings;
}

void TCZJavaCompilerAction::Loaded() {
  Inherited::Loaded();
  // Settings whose JDK this machine lacks stay as they are, so that a save here loses nothing.
  const Ref<IJDKInfo> jdk = FindJDK(JDK);
  if (!jdk || jdk->CompilerType == CompilerType) return;
  CompilerType = jdk->CompilerType;
  FCompilerSettings = CZJavaCompilerFactory().CreateSettings(CompilerType);
}

bool TCZJavaCompilerAction::Validate(ICZActionValidationError& error) {
  return Require(error, JDK, u"JDK", u"A JDK has not been specified");
}

bool TCZJavaCompilerAction::Execute() {
  const Ref<IJDKInfo> jdk = FindJDK(JDK);
  if (!jdk) return Fail(u"JDK Configuration : " + JDK + u" was not found. Check JDK settings");
  const Ref<ICZJavaCompilerAdapter> adapter = CZJavaCompilerFactory().CreateAdapter(jdk->CompilerType, *this);
  if (!adapter) return Fail(u"Compiler Adapter for : " + jdk->CompilerType + u" was not found. Check JDK settings");
  SendMessage(u"Using Compiler : " + jdk->CompilerType);
  // The compiler writes its classes there, and in the base folder that it runs in when the destination is relative or
  // not given: both are judged before it starts, and it gets the judged folders. One that expands to blanks names none.
  // trims: a judged folder is used as it stands, blanks around it included. The quotes that the switch would take off
  // come off the destination first, so that they cannot hide its lead.
  const std::optional<Os::THandedFolder> destination =
      TryExpandHandedFolder(*this, u"Destination Directory", StripQuotes(DestDirectory), TIfBlank::Allow);
  const std::optional<Os::THandedFolder> base =
      destination ? TryExpandHandedFolder(*this, u"BaseDirectory", BaseDirectory, TIfBlank::Allow) : std::nullopt;
  if (!base) return false;
  TJavaOutputFolders folders{.Destination = destination->Path(), .BaseDirectory = base->Path()};
  if (destination->Path().Path().empty()) {
    folders.JudgedSources = TryExpandDerivingInputs(*this, u"Source Files", SourceFiles, u" \t\r\n", u".class");
    if (!folders.JudgedSources) return false;
  }
  TStringList output;
  const bool compiled = adapter->Execute(FCompilerSettings.Get(), folders, output, &GetExecuteEvent());
  SendMessage(output.GetText());
  return compiled;
}

const TClassInfo& JavaCompilerAction() { return TCZJavaCompilerAction::Class(); }

}  // namespace Norvik::JavaPackage
