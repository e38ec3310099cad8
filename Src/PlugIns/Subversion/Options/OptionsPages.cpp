/*
 * Builds the three option pages of the Subversion plug-in. Two of them simply tie controls to
 * options by name. The repository page composes several fields into one connect string, so it
 * keeps its controls in a TRepositoryControls that is part of the page's state. Read fills those
 * controls from the options, handlers refresh the connect string after edits, and Write stores
 * both the composed URL and its parts.
 */
#include "PlugIns/Subversion/Common/SubversionUrl.h"
#include "PlugIns/Subversion/Options/Encodings.h"
#include "PlugIns/Subversion/Options/SubversionOptions.h"
#include "PlugIns/Subversion/Pages.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

// Filled in as the host of a file URL. MethodChanged compares the field with this exact text to
// recognize its own entry.
constexpr StringView FileHost = u"localhost/";
constexpr StringView Executables = u"Executable Files (*.exe)|*.exe";

/// The controls of the Repository Defaults page, which compose DefaultRepository.
struct TRepositoryControls {
  // AddRepositoryControls sets these pointers, so it has to run before any other member is used.
  TChoice* Method;
  TEdit *Host, *Path, *Tunnel;
  TNumber* Port;
  TCheck *SSH, *Custom;
  TLabel* Connection;

  std::optional<TSVNAccessMethod> ChosenMethod() const {
    if (Method->GetIndex() < 0) return std::nullopt;
    // The position in the list is cast to the enum, so the names that AddRepositoryControls passes
    // must stay in the order of TSVNAccessMethod. A negative index means that nothing is chosen.
    return static_cast<TSVNAccessMethod>(Method->GetIndex());
  }

  /// A full URL typed as the host still works.
  String ConnectionString() const {
    TSubversionURL typed;
    typed.SetURL(Host->GetText());
    std::optional<TSVNAccessMethod> method = ChosenMethod();
    // The scheme typed with the host counts only while no method is chosen; a chosen method wins
    // over it.
    if (!method && !typed.GetAccessProtocol().empty()) method = MethodOf(typed.GetAccessProtocol());
    if (!method) return {};
    String host = Host->GetText();
    if (const size_t scheme = host.find(u"://"); scheme != String::npos) host.erase(0, scheme + 3);
    return CZSVNBuildConnectionString(*method, SSH->IsChecked(), Tunnel->GetText(), host, Port->GetValue(),
                                      Path->GetText());
  }

  static std::optional<TSVNAccessMethod> MethodOf(StringView protocol) {
    if (protocol.starts_with(u"svn")) return TSVNAccessMethod::amSvn;
    // Has to come before the test for "http", which "https" would pass as well. The test for "svn"
    // above also takes in each tunnel, such as "svn+ssh".
    if (protocol.starts_with(u"https")) return TSVNAccessMethod::amHttps;
    if (protocol.starts_with(u"http")) return TSVNAccessMethod::amHttp;
    if (protocol == u"file") return TSVNAccessMethod::amFile;
    return std::nullopt;
  }

  String Protocol() const {
    // With no method chosen the protocol is "file".
    switch (ChosenMethod().value_or(TSVNAccessMethod::amFile)) {
      case TSVNAccessMethod::amFile: return u"file";
      case TSVNAccessMethod::amHttp: return u"http";
      case TSVNAccessMethod::amHttps: return u"https";
      case TSVNAccessMethod::amSvn: break;
    }
    // A custom name takes precedence over the SSH box.
    if (!Tunnel->GetText().empty()) return u"svn+" + Tunnel->GetText();
    return SSH->IsChecked() ? u"svn+ssh" : u"svn";
  }

  void MethodChanged() {
    const bool file = Method->GetText() == u"file";
    if (file) {
      Host->SetText(FileHost);
      // Only the entry made for file is removed; a host that the user typed survives a change of
      // method.
      Port->SetValue(0);
    } else if (Host->GetText() == FileHost) {
      Host->SetText({});
    }
    // Tunnels belong to svn alone. Unchecking Custom also disables the Tunnel field, whose
    // condition looks at that box only.
    if (Method->GetText() != u"svn") {
      SSH->SetChecked(false);
      Custom->SetChecked(false);
      Tunnel->SetText({});
    }
    Refresh();
  }

  void Refresh() const { Connection->Caption = ConnectionString(); }
};

void Read(TRepositoryControls& controls, const TSubversionOptions& options) {
  TSubversionURL url;
  url.SetURL(options.DefaultRepository);
  // A valid DefaultRepository decides all the fields. The separately stored parts are used only
  // when it does not parse.
  if (url.IsValid()) {
    const String& protocol = url.GetAccessProtocol();
    if (const auto method = TRepositoryControls::MethodOf(protocol)) {
      controls.Method->SetIndex(static_cast<int>(*method));
    }
    controls.SSH->SetChecked(protocol.starts_with(u"svn+ssh"));
    const bool custom = protocol.starts_with(u"svn+") && !protocol.starts_with(u"svn+ssh");
    controls.Custom->SetChecked(custom);
    // For "svn+plink" the four characters "svn+" are dropped and "plink" is shown; SSH and plain
    // protocols leave the field empty.
    controls.Tunnel->SetText(custom ? StringView(protocol).substr(4) : StringView());
    controls.Host->SetText(url.GetHost());
    controls.Port->SetValue(url.GetPort());
    controls.Path->SetText(url.GetPath());
  } else {
    controls.Method->SetIndex(static_cast<int>(options.AccessMethod));
    controls.SSH->SetChecked(options.UseSSHTunnel);
    controls.Custom->SetChecked(!options.CustomTunnel.empty());
    controls.Tunnel->SetText(options.CustomTunnel);
    controls.Host->SetText(options.Host);
    controls.Port->SetValue(options.Port);
    controls.Path->SetText(options.Path);
  }
  // Has to come last: it adjusts the host, port and tunnel just loaded to the method, and then
  // shows the connect string.
  controls.MethodChanged();
}

void Write(const TRepositoryControls& controls, TSubversionOptions& options) {
  TSubversionURL url;
  url.SetAccessProtocol(controls.Protocol());
  url.SetHost(controls.Host->GetText());
  url.SetPort(static_cast<uint32_t>(controls.Port->GetValue()));
  url.SetPath(controls.Path->GetText());
  // If the single fields give no valid URL, the string that the page shows is parsed instead; it
  // copes with a full URL typed as the host.
  if (!url.IsValid()) url.SetURL(controls.ConnectionString());
  options.DefaultRepository = url.GetConnectionString();
  // With no method chosen, the stored one stays.
  if (const auto method = controls.ChosenMethod()) options.AccessMethod = *method;
  options.UseSSHTunnel = controls.SSH->IsChecked();
  options.CustomTunnel = controls.Tunnel->GetText();
  options.Host = controls.Host->GetText();
  options.Port = static_cast<int32_t>(controls.Port->GetValue());
  options.Path = controls.Path->GetText();
}

// Names a control and returns it, so that creating, naming and storing it fit in one expression.
template <class T>
T& Named(T& control, StringView name) {
  control.Name = name;
  return control;
}

/// The server settings, the login and the connect string that they compose, each in `controls`.
void AddRepositoryControls(TPageBuilder& page, TRepositoryControls& controls) {
  page.Group(u"Server settings", [&] {
    controls.Method = &Named(page.Choice(u"Method :", {}, {u"file", u"http", u"https", u"svn"}), u"Method");
    controls.Host = &Named(page.Text(u"Host name :", {}), u"Host");
    page.Row([&] {
      controls.Port = &Named(page.Number(u"Port :", {}, 0, 1000000), u"Port");
      page.Note(u"0 = use default port");
    });
    controls.Path = &Named(page.Folder(u"Path :", {}, u"Select Repository Path"), u"Path");
    page.Row([&] {
      controls.SSH = &Named(page.Check(u"Use SSH tunnel", {}), u"UseSSHTunnel");
      controls.Custom = &Named(page.Check(u"Use custom tunnel", {}), u"UseCustomTunnel");
      controls.Tunnel = &Named(page.Text({}, {}), u"CustomTunnel");
    });
  });
  page.Group(u"Security", [&] {
    // The login fields carry their option names themselves; Read and Write do not handle them.
    page.Text(u"User name :", u"DefaultUser");
    page.Password(u"Password :", u"DefaultPassword");
  });
  page.Row([&] {
    page.Label(u"Connect string :");
    controls.Connection = &Named(page.Label({}), u"ConnectString");
    controls.Connection->Bold = true;
  });
}

/// A file URL has no host, port or tunnel; only svn has tunnels, and only a custom one its text.
void EnableByMethod(TPageBuilder& page, TRepositoryControls& controls) {
  // The conditions refer to the controls long after this function has returned, which works
  // because the page's state holds them.
  const auto isSvn = [&controls] { return controls.Method->GetText() == u"svn"; };
  const auto isFile = [&controls] { return controls.Method->GetText() == u"file"; };
  page.EnabledWhen(*controls.Host, [isFile] { return !isFile(); });
  page.EnabledWhen(*controls.Port, [isFile] { return !isFile(); });
  // The path can be typed for each method, but the controls inside the field, such as its browse
  // button, work only for file.
  for (const Ref<TControl>& button : controls.Path->Children()) page.EnabledWhen(*button, isFile);
  page.EnabledWhen(*controls.SSH, isSvn);
  page.EnabledWhen(*controls.Custom, isSvn);
  page.EnabledWhen(*controls.Tunnel, [&controls] { return controls.Custom->IsChecked(); });
}

/// The connect string follows each edit, and the two kinds of tunnel exclude each other.
void RefreshOnEdits(TRepositoryControls& controls) {
  // No flag guards against nested calls here. A handler only ever unchecks the other box, and
  // unchecking never checks the first one again, so the two cannot call each other endlessly.
  controls.Method->OnChange += [&controls] { controls.MethodChanged(); };
  controls.SSH->OnChange += [&controls] {
    if (controls.SSH->IsChecked()) {
      controls.Custom->SetChecked(false);
      controls.Tunnel->SetText({});
    }
    controls.Refresh();
  };
  controls.Custom->OnChange += [&controls] {
    if (controls.Custom->IsChecked()) {
      controls.SSH->SetChecked(false);
    } else {
      // Without the box the name must go, because Protocol would still build "svn+" from it.
      controls.Tunnel->SetText({});
    }
    controls.Refresh();
  };
  // The casts give the pointers one common type, which the list in braces needs.
  for (TControl* field : {static_cast<TControl*>(controls.Host), static_cast<TControl*>(controls.Port),
                          static_cast<TControl*>(controls.Path), static_cast<TControl*>(controls.Tunnel)}) {
    field->OnChange += [&controls] { controls.Refresh(); };
  }
}

/// Opening and closing the page changes nothing; what the user edits is written whole.
void BindRepository(TPageBuilder& page, TRepositoryControls& controls) {
  page.OnRead += [&page, &controls] { Read(controls, page.Subject<TSubversionOptions>()); };
  page.OnWrite += [&page, &controls] {
    bool edited = false;
    // An edit to any control counts, the login fields included, and one is enough to write all the
    // repository options.
    page.Controls().ForEach([&edited](TControl& control) { edited = edited || control.Edited; });
    if (edited) Write(controls, page.Subject<TSubversionOptions>());
  };
}

}  // namespace

// The names passed to the controls, such as "Quiet", tie each one to its option, so renaming an
// option means changing it here too.
void SubversionOptionsFrame(TPageBuilder& page) {
  page.Name(u"Global Options");
  page.Section(u"Subversion binaries location");
  page.Folder({}, u"SubversionLocation", u"Select SVN Binaries Location");
  page.Section(u"Reporting/Logging options");
  page.Check(u"Include SVN command line in Corzelle build log", u"SubversionDebugLogging");
  page.Section(u"Options");
  page.Check(u"Quiet mode", u"Quiet");
  page.Choice(u"Encoding :", u"Encoding", EncodingItems());
  page.Section(u"Default work folder");
  page.Folder({}, u"DefaultWorkFolder", u"Select Default Work Folder");
}

void SubversionUtilityOptionsFrame(TPageBuilder& page) {
  page.Name(u"Utility Options");
  page.Section(u"Configuration directory");
  page.Folder({}, u"ConfigDir", u"Select SVN Configuration Directory");
  page.Section(u"Global arguments file");
  page.File({}, u"ArgsFile", {.Title = u"Select ArgsFile", .Filter = u"All Files (*.*)|*.*"});
  page.Section(u"Alternate commands");
  page.File(u"Optional Diff3 tool for merging", u"Diff3Command",
            {.Title = u"Select Diff3 Command", .Filter = Executables});
  page.File(u"Editor location if using interactive mode", u"EditorCommand",
            {.Title = u"Select Editor Command", .Filter = Executables});
}

void SubversionRepositoryOptionsFrame(TPageBuilder& page) {
  page.Name(u"Repository Defaults");
  // Taken from the page and not made as a local, because the conditions and handlers added below
  // keep references to it.
  TRepositoryControls& controls = page.State<TRepositoryControls>();
  // Comes first because the next two calls already use the pointers that it sets.
  AddRepositoryControls(page, controls);
  EnableByMethod(page, controls);
  RefreshOnEdits(controls);
  BindRepository(page, controls);
}

}  // namespace Norvik::SubversionPackage
