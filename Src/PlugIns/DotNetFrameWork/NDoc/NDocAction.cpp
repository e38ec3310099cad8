/*
 * Defines the action that runs NDoc's console and the options that locate its two versions. One
 * table, Documenters, ties each documenter to its name on the command line, to the list that holds
 * its values and to the names of its properties; Seed, Row and GetCommandLine all work from it.
 * Seed fills the lists when an action is created and again once it is loaded, so that they show
 * every known name. GetCommandLine then takes one of three ways by the mode: a project file ends
 * early with its own switches, while assemblies and a folder search go on to the documenter, its
 * filled-in properties and the closing switches.
 */
#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/NDoc/NDocOptions.h"

namespace Norvik::DotNetFrameWork {

void TCZNDocOptions::Describe(TClassBuilder<TCZNDocOptions>& self) {
  self.Options({.Category = u"Help Compilers", .Name = u"NDoc", .Key = u"NDoc"});
  CZ_PROPERTIES(self, NDocLocation, NDoc13Location);
  // Stored as its number.
  CZ_PROPERTY(self, DefaultNDocVer).NotStored();
}

// Takes the number that SaveOptions wrote. A missing value, text or a number other than 0 and 1
// leaves DefaultNDocVer as it was.
void TCZNDocOptions::CompleteLoading(ICZOptionsReader& reader) {
  const std::optional<int> stored = TryStrToInt(reader.ReadString(u"DefaultVersion"));
  // Tested before the cast, so that no number without an enumerator gets into the field; a further
  // version has to be admitted here.
  if (stored && (*stored == 0 || *stored == 1)) DefaultNDocVer = static_cast<TNDocVersion>(*stored);
}

void TCZNDocOptions::SaveOptions(ICZOptionsWriter& writer) {
  TCZToolLocationOptions::SaveOptions(writer);
  // The name has to stay the one that CompleteLoading reads.
  writer.WriteString(u"DefaultVersion", IntToStr(static_cast<int>(DefaultNDocVer)));
}

namespace {

using enum TNDocVersion;
using enum TNDocMode;
using enum TDocumenter;

// The properties of each documenter, which a new action lists with empty values. Runs that several documenters share
// are named once, and each documenter's list is its own names and those runs, in its order.
/// The pages of the HTML documenters.
constexpr StringView HtmlPages[] = {
    u"OutputDirectory",
    u"HtmlHelpName",
    u"IncludeFavorites",
    u"Title",
    u"SplitTOCs",
    u"DefaulTOC",
    u"IncludeHierarchy",
    u"ShowVisualBasic",
    u"RootPageContainsNamespaces",
    u"SortTOCByNamespace",
    u"OutputTarget",
    u"HeaderHtml",
    u"FooterHtml",
    u"FilesToInclude",
    u"LinkToSdkDocVersion",
};
/// What a page says is missing.
constexpr StringView ShowMissing[] = {
    u"ShowMissingSummaries", u"ShowMissingRemarks", u"ShowMissingParams", u"ShowMissingReturns", u"ShowMissingValues",
};
/// What a documenter documents, and how.
constexpr StringView Documenting[] = {
    u"DocumentInternals",
    u"DocumentProtected",
    u"DocumentPrivates",
    u"DocumentProtectedInternalAsProtected",
    u"DocumentEmptyNamespaces",
    u"IncludeAssemblyVersion",
    u"CopyrightText",
    u"CopyrightHref",
    u"ReferencesPath",
    u"SkipNamespacesWithoutSummaries",
    u"UseNamespaceDocSummaries",
    u"AutoPropertyBackerSummaries",
    u"AutoDocumentConstructors",
    u"DocumentAttributes",
    u"ShowTypeIdInAttributes",
    u"DocumentedAttributes",
    u"GetExternalSummaries",
    u"EditorBrowsableFilter",
    u"UseNDocXmlFile",
};
/// The inherited members and the feedback of the page.
constexpr StringView Inheriting[] = {
    u"DocumentInheritedMembers",
    u"DocumentInheritedFrameworkMembers",
    u"DocumentExplicitInterfaceImplementations",
    u"DocumentSealedProtected",
    u"AssemblyVersionInfo",
    u"FeedbackEmailAddress",
    u"Preliminary",
};
/// The SDK that pages link to, and thread safety.
constexpr StringView ThreadSafety[] = {
    u"SdkDocVersion",
    u"SdkDocLanguage",
    u"DocumentInheritedAttributes",
    u"IncludeDefaultThreadSafety",
    u"StaticMembersDefaultToSafe",
    u"InstanceMembersDefaultToSafe",
    u"CleanIntermediates",
};
/// The pages of the MSDN documenters.
constexpr StringView MsdnPages[] = {
    u"OutputTarget",
    u"SdkLinksOnWeb",
    u"IncludeFavorites",
    u"RootPageTOCName",
    u"RootPageFileName",
    u"RootPageContainsNamespaces",
    u"BinaryTOC",
    u"HeaderHtml",
    u"FooterHtml",
    u"FilesToInclude",
    u"AdditionalContentResourceDirectory",
    u"ExtensibilityStylesheet",
    u"LangID",
};
/// Which members the documenters of 2003 show.
constexpr StringView Visibility[] = {
    u"DocumentExplicitInterfaceImplementations",
    u"DocumentInternals",
    u"DocumentProtected",
    u"DocumentSealedProtected",
    u"DocumentPrivates",
    u"DocumentProtectedInternalAsProtected",
    u"DocumentEmptyNamespaces",
    u"SkipNamespacesWithoutSummaries",
    u"EditorBrowsableFilter",
};
/// The files of a LaTeX run.
constexpr StringView LatexFiles[] = {
    u"TextFileFullName",
    u"TexFileBaseName",
    u"LatexCompiler",
    u"TexFileFullPath",
};
/// Feedback and the summaries that are made up.
constexpr StringView Summaries[] = {
    u"FeedbackEmailAddress",
    u"UseNamespaceDocSummaries",
    u"AutoPropertyBackerSummaries",
    u"AutoDocumentConstructors",
};

using TNames = std::vector<StringView>;

// With these two overloads Names accepts single names and whole runs side by side: a literal
// converts to a StringView, an array of names to a span.
void Append(TNames& names, StringView name) { names.push_back(name); }
void Append(TNames& names, std::span<const StringView> run) { names.insert(names.end(), run.begin(), run.end()); }

template <class... TParts>
TNames Names(const TParts&... parts) {
  // The parts are appended from left to right, so the list has the order of the arguments.
  TNames names;
  (Append(names, parts), ...);
  return names;
}

// These lists are filled at start-up in the order in which they are defined. They have to stay
// above Documenters, whose rows hold views of them and would otherwise view empty vectors.
const TNames HtmlHelp2PropsNames =
    Names(u"CharacterSet", u"LangID", u"DeleteCHM", u"AugmentXmlDataIslands", u"RegisterTitleWithNamespace",
          u"ParentCollectionNamespace", u"RegisterTitleAsCollection", HtmlPages, ShowMissing, Documenting);
const TNames LaTeXPropsNames =
    Names(u"Title", u"OutputDirectory", ShowMissing, Documenting, LatexFiles, Inheriting, ThreadSafety);
// The LaTeX files are part of this list as well, directly after the output folder.
const TNames MSDNPropsNames = Names(u"OutputDirectory", LatexFiles, ShowMissing, Documenting, u"HtmlHelpName", u"Title",
                                    u"ShowVisualBasic", MsdnPages, Inheriting, ThreadSafety);
// Takes Visibility in place of Documenting. The names of ThreadSafety are written out, because
// others stand between them: DocumentAttributes comes before DocumentInheritedAttributes, for
// example.
const TNames MSDN2003PropsNames = Names(
    u"OutputDirectory", u"HtmlHelpName", u"Title", MsdnPages, ShowMissing, u"DocumentInheritedMembers",
    u"DocumentInheritedFrameworkMembers", Visibility, u"AssemblyVersionInfo", u"CopyrightText", u"CopyrightHref",
    Summaries, u"Preliminary", u"SdkDocVersion", u"SdkDocLanguage", u"DocumentAttributes",
    u"DocumentInheritedAttributes", u"ShowTypeIdInAttributes", u"DocumentedAttributes", u"IncludeDefaultThreadSafety",
    u"StaticMembersDefaultToSafe", u"InstanceMembersDefaultToSafe", u"UseNDocXmlFile", u"CleanIntermediates");
// Names three entries of Inheriting singly, since the inherited members, the feedback address and
// Preliminary are not in this list.
const TNames LinearHtmlPropsNames =
    Names(u"IncludeTypeMemberDetails", u"OutputDirectory", u"MethodParametersInTable", u"TypeIncludeRegexp",
          u"NamespaceExcludeRegexp", u"Title", u"IncludeHierarchy", u"SortTOCByNamespace", u"HeaderHtml", u"FooterHtml",
          u"FilesToInclude", ShowMissing, Documenting, u"DocumentExplicitInterfaceImplementations",
          u"DocumentSealedProtected", u"AssemblyVersionInfo", ThreadSafety);
// The names of Inheriting are written out because AssemblyVersionInfo is not among them here.
const TNames JavaDocPropsNames =
    Names(HtmlPages, ShowMissing, Documenting, u"DocumentInheritedMembers", u"DocumentInheritedFrameworkMembers",
          u"DocumentExplicitInterfaceImplementations", u"DocumentSealedProtected", u"FeedbackEmailAddress",
          u"Preliminary", ThreadSafety);
// The one list with OutputFile instead of OutputDirectory; WritesTo knows both names.
const TNames XMLPropsNames = Names(u"OutputFile", ShowMissing, Documenting, Inheriting, ThreadSafety);
// Shares ShowMissing, Visibility and Summaries with the MSDN list of 2003; the rest has an order
// of its own, so it is spelled out.
const TNames VSDotNet2003PropsNames = Names(
    u"OutputDirectory", u"HtmlHelpName", u"Title", u"IncludeHierarchy", u"RegisterTitleWithNamespace",
    u"CollectionNamespace", u"RegisterTitleAsCollection", u"GenerateCollectionFiles", u"PlugInNamespace",
    u"CollectionTOCStyle", u"LinkToSdkDocVersion", u"CharacterSet", u"LangID", u"BuildSeparateIndexFile", u"DocSetList",
    u"Version", u"CreateFullTextIndex", u"IncludeDefaultStopWordList", u"UseHelpNamespaceMappingFile", u"HeaderHtml",
    u"FooterHtml", u"OmitSyntaxSection", u"IntroductionPage", u"AboutPageInfo", u"EmptyIndexTermPage", u"NavFailPage",
    u"AboutPageIconPage", u"AdditionalContentResourceDirectory", u"ExtensibilityStylesheet", ShowMissing, Visibility,
    u"IncludeAssemblyVersion", u"CopyrightText", u"CopyrightHref", u"ReferencesPath", Summaries,
    u"GetExternalSummaries", u"Preliminary", u"UseNDocXmlFile", u"CleanIntermediates", u"DocumentAttributes",
    u"ShowTypeIdInAttributes", u"DocumentedAttributes", u"InheritPlatformSupport", u"DefaultOSSupport",
    u"SupportCompactFrameworkByDefault", u"SupportMONOFrameworkByDefault", u"AdditionalFrameworkList",
    u"AdditionalOSList", u"AssemblyVersionInfo", u"DocumentInheritedAttributes", u"DocumentInheritedFrameworkMembers",
    u"DocumentInheritedMembers", u"IncludeDefaultThreadSafety", u"InstanceMembersDefaultToSafe", u"SdkDocLanguage",
    u"SdkDocVersion", u"StaticMembersDefaultToSafe");

/// Runs NDoc's console on a project file, on assemblies, or on those that it finds below a folder.
class TCZNDocAction final : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZNDocAction, TCZExecuteAbstractAction)
 public:
  TCZNDocAction() {
    RedirectStdErr = true;
    // A new action thus lists every property from the start, ready for a value.
    Seed();
  }

  TNDocMode NDocMode{ndocUseProjectFile};
  // One list for each documenter, so values survive a change of Documenter; the command line uses
  // the list of the chosen one.
  TStringList HtmlHelp2Props, JavaDocProps, VSDotNet2003Props, LaTeXProps, LinearHtmlProps, MSDNProps, MSDN2003Props,
      XMLProps;
  // `docDefault` has no row in Documenters, so no documenter switch is passed and the choice is
  // left to NDoc.
  TDocumenter Documenter{docDefault};
  String ProjectFile;
  String FindDirectory;
  // Text rather than a number, as it is expanded at run time. Blank leaves the depth out of the
  // switch.
  String MaximumDepth;
  bool Verbose{false};
  String NamespaceSummFile;
  /// "assembly=xml documentation" lines.
  TStringList Assemblies;
  // Selects which of the two locations in the options is run; the command line is built the same
  // way for both.
  TNDocVersion NDocVersion{NDoc12};

  String GetFormattedDescription() const override;
  // Seeds again, as a stored list may lack names that the table has. Loaded values stay, since
  // Seed adds just what is missing.
  void Loaded() override {
    Inherited::Loaded();
    Seed();
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  String GetExecutable() override;
  TStartFolder GetStartingDir(StringView executable) override;

 private:
  // The list is a pointer to a member, so one static table serves every action object. Names views
  // a vector defined above and does not own it.
  struct TDocumenterRow {
    TDocumenter Documenter;
    StringView Name;
    TStringList TCZNDocAction::*List;
    std::span<const StringView> Names;
  };
  static const TDocumenterRow Documenters[];
  const TDocumenterRow* Row() const;
  /// Adds each name of a documenter that its list lacks, with an empty value.
  void Seed();
};

using T = TCZNDocAction;

// A further documenter needs an enumerator, a list field that Describe registers, its names and a
// row here; seeding and the command line then follow from the row.
const T::TDocumenterRow T::Documenters[] = {
    {docHtmlHelp2, u"HtmlHelp2", &T::HtmlHelp2Props, HtmlHelp2PropsNames},
    {docJavaDoc, u"JavaDoc", &T::JavaDocProps, JavaDocPropsNames},
    {docLaTeX, u"LaTeX", &T::LaTeXProps, LaTeXPropsNames},
    {docLinearHtml, u"LinearHtml", &T::LinearHtmlProps, LinearHtmlPropsNames},
    {docMSDN, u"MSDN", &T::MSDNProps, MSDNPropsNames},
    {docMSDN2003, u"MSDN_2003", &T::MSDN2003Props, MSDN2003PropsNames},
    {docXML, u"XML", &T::XMLProps, XMLPropsNames},
    {docVSDotNet2003, u"VS.NET_2003", &T::VSDotNet2003Props, VSDotNet2003PropsNames},
};

void TCZNDocAction::Describe(TClassBuilder<TCZNDocAction>& self) {
  self.StoredAs(u"action.ndoc.run").Action({.Name = u"NDoc", .HelpTopic = 2770, .QuickHelp = u"Plugins\\NDoc.html"});
  // The defaults repeat the initialisers of the fields and have to change with them.
  CZ_PROPERTY(self, NDocMode).Default(ndocUseProjectFile);
  CZ_PROPERTIES(self, HtmlHelp2Props, JavaDocProps, VSDotNet2003Props, LaTeXProps, LinearHtmlProps, MSDNProps,
                MSDN2003Props, XMLProps);
  CZ_PROPERTY(self, Documenter).Default(docDefault);
  CZ_PROPERTIES(self, ProjectFile, FindDirectory, MaximumDepth);
  CZ_PROPERTY(self, Verbose).Default(false);
  CZ_PROPERTIES(self, NamespaceSummFile, Assemblies);
  CZ_PROPERTY(self, NDocVersion).Default(NDoc12);
}

// Null when the chosen documenter has no row, which callers have to test for.
const T::TDocumenterRow* TCZNDocAction::Row() const {
  for (const TDocumenterRow& row : Documenters)
    if (row.Documenter == Documenter) return &row;
  return nullptr;
}

void TCZNDocAction::Seed() {
  for (const TDocumenterRow& row : Documenters) {
    // Every documenter's list is filled, not just that of the chosen one.
    TStringList& list = this->*row.List;
    // A list with "Title=My API" keeps that line, and one without the name gets "Title=". A name
    // that came twice in a row's names would be added once.
    for (const StringView name : row.Names)
      if (list.IndexOfName(name) < 0) list.Add(String(name) + u"=");
  }
}

String TCZNDocAction::GetFormattedDescription() const {
  switch (NDocMode) {
    case ndocUseProjectFile: return Format(u"%s [ Project File: %s ]", GetActionName(), ProjectFile);
    case ndocAssemblies: return Format(u"%s [ Assemblies: %d ]", GetActionName(), Assemblies.Count());
    case ndocFindAssemblies: return Format(u"%s [ Search Dir: %s ]", GetActionName(), FindDirectory);
  }
  // Reached when the mode is none of the values above.
  return GetActionName();
}

// Each mode asks for its own input alone, so what was left in the fields of another mode does not
// matter. The faults are gathered and reported together.
bool TCZNDocAction::Validate(ICZActionValidationError& error) {
  if (!Inherited::Validate(error)) return false;
  TValidationFaults faults(error);
  if (GetExecutable().empty()) faults.Report(u"NDoc Options", u"Path to NDocConsole.exe not defined", u"NDoc");
  if (NDocMode == ndocUseProjectFile && ProjectFile.empty())
    faults.Report(u"Project File", u"Project file has not been set");
  if (NDocMode == ndocAssemblies && Assemblies.Count() == 0)
    faults.Report(u"Assemblies", u"Please specify at least one assembly");
  if (NDocMode == ndocFindAssemblies && FindDirectory.empty())
    faults.Report(u"Directory", u"Search directory has not been set");
  return faults.Valid();
}

String TCZNDocAction::GetExecutable() {
  const Ref<ICZNDocOptions> options = NDocOptions();
  // An empty result makes Validate report that the path is not defined.
  if (!options) return {};
  return NDocVersion == NDoc13 ? options->GetNDoc13Location() : options->GetNDocLocation();
}

TStartFolder TCZNDocAction::GetStartingDir(StringView executable) {
  // Stays unset for a list of assemblies, which may come from several folders.
  std::optional<TStartFolder> folder;
  // The folder above the one to search, as the folder of a file is above the file.
  if (NDocMode == ndocUseProjectFile)
    folder = TryExpandFolderOfFile(*this, u"Project File", ProjectFile);
  else if (NDocMode == ndocFindAssemblies)
    folder = TryExpandFolderOfFile(*this, u"Starting Directory", FindDirectory);
  // Falls back to the folder of NDoc's program when no folder was found, the expansion failed, or
  // the result is just the current folder.
  return folder && !folder->IsCurrent() ? *folder : TStartFolder::OfProgram(executable);
}

/// Whether a documenter's property names the folder or the file that it writes.
bool WritesTo(StringView property) {
  // Case is ignored, so a property typed as "outputdirectory" is still treated as a destination.
  return SameText(property, u"OutputDirectory") || SameText(property, u"OutputFile");
}

// The switches of the project mode. The project file is required, and it is made absolute so that
// it does not depend on the starting folder.
const TSwitch<T> ProjectSwitches[] = {
    {u"-project=",
     always,
     &T::ProjectFile,
     {u"ProjectFile", TWrites::No},
     TRequired::Yes,
     TQuoted::qtDouble,
     Os::AbsolutePath},
    {u"-verbose", &T::Verbose, nullptr, {}, TRequired::No, TQuoted::qtDouble},
};

// The closing switches of the other two modes. The summaries file is not required, so the row
// stays on without a condition of its own.
const TSwitch<T> TailSwitches[] = {
    {u"-verbose", &T::Verbose, nullptr, {}, TRequired::No, TQuoted::qtDouble},
    {u"-namespacesummaries=",
     always,
     &T::NamespaceSummFile,
     {u"Namespace summaries file", TWrites::No},
     TRequired::No,
     TQuoted::qtDouble,
     Os::AbsolutePath},
};

bool TCZNDocAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  // The names of the switches end in their own "=", so nothing is put between name and value.
  commandLine.DefValueSep = u"";
  const TDocumenterRow* const row = Row();
  // This mode passes neither the property lists nor the summaries file, and returns before the
  // code that adds them.
  if (NDocMode == ndocUseProjectFile) {
    // Name and documenter are joined to one argument with an empty value: "-documenter=MSDN".
    if (row) commandLine.AddArgument(u"-documenter=" + String(row->Name), {}, TQuoted::qtDouble);
    if (!AddSwitches(commandLine, *this, ProjectSwitches, SwitchExpander())) return false;
    SendMessage(commandLine.GetAsLogString(), Information);
    return true;
  }
  if (NDocMode == ndocAssemblies) {
    // Tested at run time as well as in Validate, since without an entry the tool would get no
    // input.
    if (Assemblies.Count() == 0) {
      SendMessage(u"No assemblies found", Error);
      return false;
    }
    for (int i = 0; i < Assemblies.Count(); ++i) {
      // Blank is allowed, so an expression that expands to nothing drops its entry instead of
      // stopping the run.
      const std::optional<String> assembly =
          TryExpandExpression(u"Assembly File", Assemblies.NameAt(i), TIfBlank::Allow);
      if (!assembly) return false;
      if (Trim(*assembly).empty()) continue;
      String text = Os::AbsolutePath(Trim(*assembly));
      const std::optional<String> xml = TryExpandExpression(u"XML Doc File", Assemblies.ValueAt(i), TIfBlank::Allow);
      if (!xml) return false;
      // Assembly and documentation become one argument: the line "a.dll=a.xml" gives both absolute
      // paths with a comma between them. Without documentation the assembly stands alone.
      if (!Trim(*xml).empty()) text += u"," + Os::AbsolutePath(Trim(*xml));
      commandLine.AddArgument({}, text, TQuoted::qtDouble);
    }
  } else {
    // The search below a folder. "C:\out\" loses its delimiter, while a path of a single
    // character, such as "/", is left whole by the loop.
    const std::optional<String> dir = TryExpandExpression(u"Starting Directory", FindDirectory);
    if (!dir) return false;
    // Without a trailing delimiter, which the tool would take for part of the name.
    String value = Os::AbsolutePath(Trim(*dir));
    while (value.size() > 1 && (value.back() == u'/' || value.back() == u'\\')) value.pop_back();
    const std::optional<String> depth = TryExpandExpression(u"Maximum Depth", MaximumDepth, TIfBlank::Allow);
    if (!depth) return false;
    // "C:\out" with a depth of 3 becomes "-recurse=C:\out,3".
    if (!depth->empty()) value += u"," + *depth;
    commandLine.AddArgument(u"-recurse=", value, TQuoted::qtDouble);
  }
  // Without a row the whole block is left out, and no property is passed.
  if (row) {
    commandLine.AddArgument(u"-documenter=" + String(row->Name), {}, TQuoted::qtDouble);
    const TStringList& list = this->*row->List;
    for (int i = 0; i < list.Count(); ++i) {
      // Seeded names that were not given a value add no argument, so NDoc's own setting applies to
      // them.
      if (list.ValueAt(i).empty()) continue;
      // Names the line in the messages of the expansions below.
      const String caption = u"Documenter Property: " + list[i];
      // Judged by the name that it expands to, which a reference may give.
      const std::optional<String> name = TryExpandExpression(caption, list.NameAt(i));
      if (!name) return false;
      // Destinations go through the check for writing, other properties through plain expansion.
      if (WritesTo(Trim(*name))) {
        // The documenter writes there: the argument holds the path that was judged.
        const std::optional<Os::TGuardedPath> output =
            TryExpandDestination(*this, caption, list.ValueAt(i), Os::TGuardedOperation::Write);
        if (!output) return false;
        commandLine.AddOutputArgument(u"-" + *name + u"=", *output, TQuoted::qtDouble);
        continue;
      }
      // Name and value are expanded together as one line: "Title=My API" gives the single argument
      // "-Title=My API".
      const std::optional<String> line = TryExpandExpression(caption, list[i]);
      if (!line) return false;
      commandLine.AddArgument({}, u"-" + *line, TQuoted::qtDouble);
    }
  }
  if (!AddSwitches(commandLine, *this, TailSwitches, SwitchExpander())) return false;
  // Logged once the line is complete; a failed expansion has returned before this.
  SendMessage(commandLine.GetAsLogString(), Information);
  return true;
}

}  // namespace

const TClassInfo& NDocAction() { return TCZNDocAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
