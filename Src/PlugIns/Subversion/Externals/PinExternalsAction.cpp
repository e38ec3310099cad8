/*
 * Runs svn to read the svn:externals definitions of Source, fixes them at a revision and sets them
 * again in the working copy. Execute leads through the steps: ExpandProperties fills the fields
 * that the others read, ReadExternals collects the targets, PinAll rewrites their lines in memory
 * and WriteAllBack stores them. Writing starts only when all targets have been pinned, so a lookup
 * that fails leaves the properties as they were. Each svn call goes through Run, which reports a
 * failure itself and returns nothing, so its callers just pass the failure on.
 */
#include "Core/Actions/Destination.h"
#include "Core/Actions/MultiExecAction.h"
#include "Core/Process/CommandLineBuilder.h"
#include "Core/Process/SwitchTable.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/Spawn.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/StringUtils.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/Subversion/Externals/ExternalsLine.h"
#include "PlugIns/Subversion/Package.h"

namespace Norvik::SubversionPackage {
namespace {

/// What svn answers when it has done what it was asked.
constexpr int SvnSucceeded = 0;

// One target of the propget listing. FolderPath is the name svn gave it, which may be a URL, so
// LocalPathOf has to convert it before propset. Lines holds the definitions, which PinLine
// replaces in place.
struct TSVNExternal {
  String FolderPath;
  std::vector<String> Lines;
};

/// Fixes each external of a working copy at a revision: the one that a line gives, or the last in which its URL
/// changed, and writes the definitions back.
class TCZSubversionPinExternal final : public TCZMultiExecAction {
  CZ_CLASS(TCZSubversionPinExternal, TCZMultiExecAction)
 public:
  TCZSubversionPinExternal() { SetCanTerminate(true); }

  String ExtraCmdLineParamsAtStart;
  String ExtraCmdLineParamsAtEnd;
  bool LogProcessParameters{false};
  String Source;
  String WorkFolder;
  String Username;
  String Password;

 protected:
  bool Execute() override;

 private:
  /// Expands the properties into the fields that the steps read; false after an expansion that failed.
  bool ExpandProperties();
  /// Each target of Source that has externals, with its definitions one a line; nothing when svn failed or did not
  /// answer in XML, which is then logged.
  std::optional<std::vector<TSVNExternal>> ReadExternals();
  /// Gives each line of each target its revision; false at the first that svn could not tell.
  bool PinAll(std::vector<TSVNExternal>& targets);
  /// Sets the pinned definitions of each target, through a temporary file that is gone afterwards however it ends.
  bool WriteAllBack(const std::vector<TSVNExternal>& targets);
  /// The output of both streams; nothing when svn failed, which is then logged.
  std::optional<String> Run(const TCommandLine& commandLine);
  Ref<TCommandLine> Svn(std::initializer_list<StringView> arguments) const;
  void AddCredentials(TCommandLine& commandLine) const;
  /// What `read` takes from svn's info on the target; nothing when svn failed or did not answer in XML, which is then
  /// logged.
  template <class T>
  std::optional<T> ReadInfo(StringView target, const std::function<T(const Xml::TDocument&)>& read);
  std::optional<TFolderInfo> FolderInfo(StringView target);
  std::optional<int> LastChangedRevision(StringView url);
  bool PinLine(String& line, const TSVNExternal& target, std::optional<TFolderInfo>& folder);
  bool WriteBack(const TSVNExternal& target, const Os::TGuardedPath& folder);
  /// A target that svn named by its URL is the matching folder of the working copy.
  String LocalPathOf(StringView folderPath) const;

  // Set by ExpandProperties before the first svn call. The user and the password are trimmed, but
  // FSource is not, so LocalPathOf trims it for its comparison.
  String FSource, FUser, FPassword;
  /// Where svn starts, and whose top folder receives the pinned property.
  TStartFolder FWorkFolder;
};

void TCZSubversionPinExternal::Describe(TClassBuilder<TCZSubversionPinExternal>& self) {
  self.StoredAs(u"action.svn.pinexternal").Action({.Name = u"Subversion Pin Externals"});
  self.Section(u"Subversion");
  CZ_PROPERTY(self, ExtraCmdLineParamsAtStart).Caption();
  CZ_PROPERTY(self, ExtraCmdLineParamsAtEnd).Caption();
  CZ_PROPERTY(self, LogProcessParameters).Default(false).Caption();
  CZ_PROPERTY(self, Source).Caption().Help(u"Path or URL whose externals are pinned");
  CZ_PROPERTY(self, WorkFolder).Caption().Help(u"The working copy, and where svn runs");
  CZ_PROPERTY(self, Username).Caption();
  CZ_PROPERTY(self, Password).Caption().Encrypted(Crypto::TPassPhrase::ActionSecret).AcceptsClearText();
}

// Starts a command line with the subcommand and its fixed options, in the order given. The caller
// adds the credentials and the target.
Ref<TCommandLine> TCZSubversionPinExternal::Svn(std::initializer_list<StringView> arguments) const {
  auto commandLine = New<TCommandLine>();
  for (const StringView argument : arguments) commandLine->AddArgument({}, argument, TQuoted::qtAutoDouble);
  return commandLine;
}

void TCZSubversionPinExternal::AddCredentials(TCommandLine& commandLine) const {
  using T = TCZSubversionPinExternal;
  // Both switches depend on the user name: without one, a password that is set is not passed
  // either.
  const auto named = [](const T& self) { return !self.FUser.empty(); };
  static const TSwitch<T> credentials[] = {
      {.Name = u"--password",
       .IsOn = named,
       .Value = &T::FPassword,
       .Quoted = TQuoted::qtDouble,
       .Secret = TSecret::Yes},
      {u"--username", named, &T::FUser, {}, TRequired::No, TQuoted::qtDouble},
  };
  AddSwitches(commandLine, *this, credentials);
}

bool TCZSubversionPinExternal::Execute() {
  Inherited::Execute();
  if (!ExpandProperties()) return false;
  SendMessage(Format(u"Getting [%s] externals...", FSource));
  std::optional<std::vector<TSVNExternal>> targets = ReadExternals();
  if (!targets) return false;
  SendMessage(Format(u"Retrieving [%s] externals revisions...", FSource));
  // Lines before a failing one are already changed in memory, but they are dropped with `targets`
  // when this returns.
  if (!PinAll(*targets)) return false;
  SendMessage(u"Externals and revisions found:");
  for (const TSVNExternal& target : *targets) {
    for (const String& line : target.Lines) SendMessage(line);
  }
  // Having no externals at all counts as success, and then no temporary folder is made.
  return targets->empty() || WriteAllBack(*targets);
}

bool TCZSubversionPinExternal::ExpandProperties() {
  const std::optional<String> source = TryExpandExpression(u"Source", Source, TIfBlank::Allow);
  std::optional<TStartFolder> folder;
  try {
    // A start folder can be refused with an exception, which becomes a failure of the action here.
    folder = TryExpandStartFolder(*this, u"WorkFolder", WorkFolder);
  } catch (const Os::EGuardedPath& error) {
    return Fail(error.Message());
  }
  const std::optional<String> password = TryExpandExpression(u"password", Password, TIfBlank::Allow);
  const std::optional<String> user = TryExpandExpression(u"username", Username, TIfBlank::Allow);
  // The fields are assigned only after each expansion has given a value, so a failure leaves none
  // of them half set.
  if (!source || !folder || !password || !user) return false;
  FSource = *source;
  FWorkFolder = *folder;
  FPassword = Trim(*password);
  FUser = Trim(*user);
  return true;
}

std::optional<std::vector<TSVNExternal>> TCZSubversionPinExternal::ReadExternals() {
  // With "--non-interactive" svn fails instead of waiting for an answer that nobody would give.
  // The depth covers Source and its direct children; externals set on deeper folders are not read
  // and so not pinned.
  const Ref<TCommandLine> propget = Svn({u"propget", u"--xml", u"--non-interactive", u"--depth=immediates"});
  AddCredentials(*propget);
  propget->AddArgument({}, u"svn:externals", TQuoted::qtNone);
  propget->AddArgument({}, FSource, TQuoted::qtAutoDouble);
  const std::optional<String> listing = Run(*propget);
  if (!listing) return std::nullopt;

  SendMessage(u"Extracting externals and folders from xml...");
  std::vector<TSVNExternal> targets;
  try {
    for (const Xml::TNode& node : Xml::TDocument::Parse(*listing).SelectNodes(u"//target")) {
      const Xml::TNode property = node.SelectSingleNode(u"property[@name='svn:externals']");
      // A target without the property has nothing to pin and must not be written back.
      if (!property) continue;
      // A run of line ends of any kind becomes one, so "a\r\n\r\nb" gives two lines and not three.
      // Empty lines between definitions are therefore gone after the write.
      const String text = RegEx::Replace(Trim(property.Text()), uR"((\r\n|\r|\n)+)", LineBreak);
      targets.push_back({node.Attribute(u"path"), SplitLines(text)});
    }
  } catch (const Xml::EXmlError&) {
    Fail(u"Failed to load externals output as XML: " + *listing);
    return std::nullopt;
  }
  return targets;
}

bool TCZSubversionPinExternal::PinAll(std::vector<TSVNExternal>& targets) {
  for (TSVNExternal& target : targets) {
    // Shared by the lines of one target, so svn is asked about the folder at most once for it, and
    // only if a line has a relative URL. It must not outlive the target, because "../" depends on
    // the folder.
    std::optional<TFolderInfo> info;
    for (String& line : target.Lines) {
      if (!PinLine(line, target, info)) return false;
    }
  }
  return true;
}

bool TCZSubversionPinExternal::WriteAllBack(const std::vector<TSVNExternal>& targets) {
  const Os::TGuardedPath temporary = Os::TGuardedPath::Own(Os::NewTemporaryFolder(u"CZEXTMP"));
  try {
    SendMessage(u"Adding externals back with revisions...");
    const bool written =
        std::ranges::all_of(targets, [&](const TSVNExternal& target) { return WriteBack(target, temporary); });
    Os::DeleteTree(temporary);
    return written;
  } catch (...) {
    Os::DeleteTree(temporary);
    throw;
  }
}

bool TCZSubversionPinExternal::PinLine(String& line, const TSVNExternal& target, std::optional<TFolderInfo>& folder) {
  // A comment, or what svn would not read either, stays as it is.
  if (line.starts_with(u"#")) return true;
  std::optional<TSVNExternalPropertyEntry> external = ParseLine(line);
  if (!external) return true;
  // The test for "/" also covers "//". The URL has to be resolved before the revision is looked
  // up, since svn info gets it without the folder that it is relative to.
  if (external->Url.starts_with(u"/") || external->Url.starts_with(u"^") || external->Url.starts_with(u"..")) {
    if (!folder) folder = FolderInfo(target.FolderPath);
    if (!folder) return false;
    external->Url = Resolve(external->Url, *folder);
  }
  // A revision that the line gave, by "-r" or by a peg, is kept, and svn is not asked.
  if (external->Revision == -1) {
    const std::optional<int> revision = LastChangedRevision(external->Url);
    if (!revision) return false;
    external->Revision = *revision;
  }
  // Whatever form the line had, it is written in this one: "lib -r 7 URL" becomes "-r7 URL lib". A
  // relative URL has become absolute by now.
  line = Format(u"-r%d %s %s", external->Revision, external->Url, external->LocalPath);
  return true;
}

// Asks svn for info on one target and lets `read` take its value from the parsed answer.
// FolderInfo and LastChangedRevision differ only in what they read.
template <class T>
std::optional<T> TCZSubversionPinExternal::ReadInfo(StringView target,
                                                    const std::function<T(const Xml::TDocument&)>& read) {
  const Ref<TCommandLine> info = Svn({u"info", u"--xml", u"--non-interactive"});
  AddCredentials(*info);
  info->AddArgument({}, target, TQuoted::qtAutoDouble);
  const std::optional<String> output = Run(*info);
  if (!output) return std::nullopt;
  try {
    // `read` runs inside the try, so an XML error raised while it picks out its nodes is reported
    // like an answer that does not parse.
    return read(Xml::TDocument::Parse(*output));
  } catch (const Xml::EXmlError&) {
    Fail(u"Failed to load externals output as XML: " + *output);
    return std::nullopt;
  }
}

std::optional<TFolderInfo> TCZSubversionPinExternal::FolderInfo(StringView target) {
  return ReadInfo<TFolderInfo>(target, [](const Xml::TDocument& document) {
    // Resolve uses the root for "^/" and the folder's own URL for the other relative forms.
    return TFolderInfo{document.SelectSingleNode(u"/info/entry/url").Text(),
                       document.SelectSingleNode(u"/info/entry/repository/root").Text()};
  });
}

std::optional<int> TCZSubversionPinExternal::LastChangedRevision(StringView url) {
  return ReadInfo<int>(url, [](const Xml::TDocument& document) {
    // The commit element carries the revision in which the URL last changed. The revision on the
    // entry itself would be the one that was looked at, which can be higher although nothing
    // changed there.
    const String revision = document.SelectSingleNode(u"/info/entry/commit[@revision]").Attribute(u"revision");
    return TryStrToInt(revision).value_or(-1);
  });
}

String TCZSubversionPinExternal::LocalPathOf(StringView folderPath) const {
  String source = Trim(FSource);
  // Without this, a Source ending in a slash would turn the target "lib" below it into ".lib" and
  // not "./lib".
  EnsureLastCharNot(source, u'/');
  // A path without a scheme, or a URL that does not begin with Source, is passed on as it is. The
  // URL of Source itself becomes ".", the folder where svn starts.
  if (folderPath.find(u"://") == StringView::npos || !folderPath.starts_with(source)) return String(folderPath);
  return u"." + folderPath.substr(source.size());
}

bool TCZSubversionPinExternal::WriteBack(const TSVNExternal& target, const Os::TGuardedPath& folder) {
  // The targets share this one file name, so they have to be written one after the other.
  const Os::TGuardedPath file = folder.Below(u"externals.tmp");
  String text;
  // Each definition ends with a line feed, the last one too. Passing them in a file spares the
  // command line from quoting a value of several lines.
  for (const String& line : target.Lines) text.append(line).append(u"\n");
  Os::TFileWriter::SaveToFile(file, text, TEncoding::Utf8);
  const Ref<TCommandLine> propset = Svn({u"propset", u"svn:externals", u"-F"});
  propset->AddArgument({}, file, TQuoted::qtDouble);
  propset->AddArgument({}, LocalPathOf(target.FolderPath), TQuoted::qtAutoDouble);
  AddCredentials(*propset);
  return Run(*propset).has_value();
}

std::optional<String> TCZSubversionPinExternal::Run(const TCommandLine& commandLine) {
  // Checked before the start so that a missing folder gets its own message; the current folder
  // needs no test.
  if (!FWorkFolder.IsCurrent() && !Os::DirectoryExists(FWorkFolder.Path())) {
    Fail(u"Error: The specified starting directory does not exist.");
    return std::nullopt;
  }
  // The search path alone: a file "svn" in the working copy may have come with the repository.
  const std::optional<String> program = Os::FindProgram(u"svn", Os::TEnvironment::Current());
  if (!program) {
    Fail(u"Error executing svn - file does not exist!");
    return std::nullopt;
  }
  try {
    const Ref<IProcess> process = NewActionProcess();
    process->SetExecutable(*program);
    process->StartDir = FWorkFolder;
    process->Params = commandLine.GetAsString();
    process->TerminateEvent = &GetExecuteEvent();
    // The locale makes svn write UTF-8, and the next line decodes it as such. They have to change
    // together, or names outside ASCII would be misread.
    process->EnvironmentVariables = {u"LC_ALL=C.UTF-8"};
    process->Encoding = TEncoding::Utf8;
    if (LogProcessParameters) {
      if (!FWorkFolder.IsCurrent()) SendMessage(u"Starting Directory: " + FWorkFolder.Path());
      SendMessage(u"Parameters: " + commandLine.GetAsLogString());
      if (ImpersonateUser) SendMessage(u"Impersonating User: " + ExpandExpression(ImpersonateUserName));
    }
    TStringList lines;
    const int exitCode = process->Execute(lines);
    // How the process ended is checked first, because the exit code means something only after a
    // normal end.
    if (!CheckProcessCleanExit(*process)) return std::nullopt;
    if (exitCode != SvnSucceeded) {
      // The collected output goes into the message, so svn's own error text comes before the exit
      // code.
      Fail(lines.GetText() + Format(u"svn returned : %d", exitCode));
      return std::nullopt;
    }
    return lines.GetText();
  } catch (const Exception& error) {
    Fail(error.Message());
    return std::nullopt;
  }
}

}  // namespace

const TClassInfo& PinExternalsAction() { return TCZSubversionPinExternal::Class(); }

}  // namespace Norvik::SubversionPackage
