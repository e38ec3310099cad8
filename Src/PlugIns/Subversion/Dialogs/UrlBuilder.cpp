/*
 * Takes a Subversion URL apart into form fields and composes it again while the user edits. FURL
 * holds the state: Show fills the fields from it, and the handlers that Connect adds write each
 * edit back into it through Changed, which ends by refreshing the connection string. The
 * constructor has to call Show before Connect, or filling the fields would already run those
 * handlers. GetSubversionURL runs the form and returns the composed text.
 */
#include "Core/Pages/DesignUtils.h"
#include "Platform/Ui/Form.h"
#include "PlugIns/Subversion/Common/SubversionUrl.h"
#include "PlugIns/Subversion/Dialogs/Dialogs.h"

namespace Norvik::SubversionPackage {
namespace {

using namespace Ui;

/// One URL from its parts, shown live as a connection string.
class TSubversionRepositoryBuilder final : public TForm {
 public:
  TSubversionRepositoryBuilder(const Core::TCZAction* action, StringView text) {
    Caption = u" Subversion URL Builder";
    FURL.SetURL(text);
    TGroup& server = Add<TGroup>();
    FMethod = &server.Add<TChoice>(u"Method");
    FMethod->SetItems({u"file", u"http", u"https", u"svn"});
    FHost = &server.Add<TEdit>(u"Host name");
    TGroup& port = server.AddRow();
    FPort = &port.Add<TNumber>(u"Port");
    FPort->Min = 0;
    FPort->Max = 1000000;
    port.Add<TLabel>(u"0 = use default port").Color = Gray;
    FPath = &server.Add<TEdit>(u"Path");
    FBrowse = &FPath->AddButton(u"Browse...", u"Select Repository Path", [this, action] {
      // The folder starts as the current path, and the field changes only when the browse call
      // reports success.
      String folder = FPath->GetText();
      if (Core::TUIFunctions::ActionBrowseForDirectory(action, FPath->GetText(), folder, u"Select Repository Path")) {
        FPath->Type(folder);
      }
    });
    TGroup& tunnels = server.AddRow();
    FSSH = &tunnels.Add<TCheck>(u"Use SSH tunnel");
    FCustom = &tunnels.Add<TCheck>(u"Use custom tunnel");
    FTunnel = &tunnels.Add<TEdit>();
    FTunnel->Name = u"Tunnel";
    FConnection = &Add<TLabel>();
    FConnection->Name = u"Connection";
    FConnection->Bold = true;
    AddDialogButtons();
    Show();
    Connect();
  }

  bool IsValid() const { return FURL.IsValid(); }
  String GetConnectionString() const { return FURL.GetConnectionString(); }

 private:
  /// The fields from the URL, without the handlers that write them back.
  void Show() {
    const String& protocol = FURL.GetAccessProtocol();
    // Both "svn+ssh" and "svn+" with another name appear as the method svn; the part after the
    // plus sign decides which box is checked.
    const bool tunnel = FURL.IsValid() && protocol.starts_with(u"svn+");
    FMethod->SetText(tunnel ? u"svn" : protocol);
    if (tunnel) {
      FSSH->SetChecked(protocol == u"svn+ssh");
      FCustom->SetChecked(protocol != u"svn+ssh");
      // Dropping the four characters of "svn+" turns "svn+plink" into "plink". SSH has its own box
      // and leaves the name field alone.
      if (protocol != u"svn+ssh") FTunnel->SetText(StringView(protocol).substr(4));
    }
    FHost->SetText(FURL.GetHost());
    FPort->SetValue(FURL.GetPort());
    FPath->SetText(FURL.GetPath());
    Refresh();
  }

  void Connect() {
    // Both lambdas are copied into the conditions below, so they remain usable after Connect
    // returns.
    const auto isFile = [this] { return FMethod->GetText() == u"file"; };
    const auto isSvn = [this] { return FMethod->GetText() == u"svn"; };
    FHost->EnableWhen([=] { return !isFile(); });
    FPort->EnableWhen([=] { return !isFile(); });
    FBrowse->EnableWhen(isFile);
    FSSH->EnableWhen(isSvn);
    FCustom->EnableWhen(isSvn);
    FTunnel->EnableWhen([this, isSvn] { return isSvn() && FCustom->IsChecked(); });

    FHost->OnChange += [this] { Changed([this] { FURL.SetHost(FHost->GetText()); }); };
    FPort->OnChange += [this] { Changed([this] { FURL.SetPort(static_cast<uint32_t>(FPort->GetValue())); }); };
    FPath->OnChange += [this] { Changed([this] { FURL.SetPath(FPath->GetText()); }); };
    FTunnel->OnChange += [this] { Changed([this] { SetTunnelProtocol(); }); };
    FMethod->OnChange += [this] { Changed([this] { MethodChanged(); }); };
    FSSH->OnChange += [this] {
      Changed([this] {
        if (FSSH->IsChecked()) FCustom->SetChecked(false);
        // The custom name goes in both cases, since neither "svn+ssh" nor plain "svn" uses it.
        FTunnel->SetText({});
        FURL.SetAccessProtocol(FSSH->IsChecked() ? u"svn+ssh" : u"svn");
      });
    };
    FCustom->OnChange += [this] {
      Changed([this] {
        // Checking the box alone gives plain "svn"; the name joins the protocol once it is typed,
        // through SetTunnelProtocol.
        FURL.SetAccessProtocol(u"svn");
        if (FCustom->IsChecked()) {
          FSSH->SetChecked(false);
        } else {
          FTunnel->SetText({});
        }
      });
    };
  }

  /// Runs a handler that may change other fields, whose handlers then wait for it.
  void Changed(const std::function<void()>& work) {
    // A field that is set inside `work` may raise its own OnChange, which returns here at once. So
    // `work` has to bring FURL up to date itself for each field that it changes.
    if (FBusy) return;
    FBusy = true;
    work();
    FBusy = false;
    Refresh();
  }

  void MethodChanged() {
    const String method = FMethod->GetText();
    FURL.SetAccessProtocol(method);
    if (method == u"file") {
      FHost->SetText(u"localhost");
      // The "localhost" filled in here is removed when the method changes again: going from file
      // to https empties the host, while another host name stays.
      FPort->SetValue(0);
    } else if (FHost->GetText() == u"localhost") {
      FHost->SetText({});
    }
    if (method != u"svn") {
      FSSH->SetChecked(false);
      FCustom->SetChecked(false);
      FTunnel->SetText({});
    }
    // The handlers of the host and the port were held back by FBusy, so their new values are
    // copied into FURL here.
    FURL.SetHost(FHost->GetText());
    FURL.SetPort(static_cast<uint32_t>(FPort->GetValue()));
  }

  /// An empty name is no tunnel.
  void SetTunnelProtocol() {
    // " plink " gives "svn+plink", and a name of blanks falls back to "svn".
    const String name = Trim(FTunnel->GetText());
    FURL.SetAccessProtocol(name.empty() ? u"svn" : u"svn+" + name);
  }

  void Refresh() { FConnection->Caption = FURL.GetConnectionString(); }

  TSubversionURL FURL;
  // True while a handler runs; Changed sets and tests it.
  bool FBusy{false};
  TChoice* FMethod;
  TEdit *FHost, *FPath, *FTunnel;
  TNumber* FPort;
  TButton* FBrowse;
  TCheck *FSSH, *FCustom;
  TLabel* FConnection;
};

}  // namespace

std::optional<String> GetSubversionURL(const Core::TCZAction* action, StringView url) {
  const auto form = New<TSubversionRepositoryBuilder>(action, url);
  // A cancelled form and an invalid URL both give nothing, so the caller cannot tell them apart.
  if (form->ShowModal() != TModalResult::Ok || !form->IsValid()) return std::nullopt;
  return form->GetConnectionString();
}

}  // namespace Norvik::SubversionPackage
