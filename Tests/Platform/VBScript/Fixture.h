/*
 * Runs a script against an in-memory host and returns what it echoed as one line of text. Output
 * creates both host and engine for each call; tests that need to call in, stop a script or keep an
 * object use the host directly. The engine asks the host for names, objects and dialogs, and
 * watches its stop flag while running.
 */
#pragma once

#include "Platform/Automation/DispatchTable.h"
#include "Platform/Rtl/Format.h"
#include "Platform/VBScript/VBScript.h"
#include "Support/Test.h"

namespace Norvik::VBScript {

/// A host whose members are also bare names, and which is a collection of the texts that were echoed.
class TTestHost final : public TInterfacedDispatchWrapper, public IScriptHost {
  CZ_SCRIPT_OBJECT(TTestHost)

 public:
  // A member name resolves to this object plus the member's ID, which lets a script write Echo for
  // Host.Echo. An empty result says that the host does not know the name.
  std::optional<THostName> ResolveName(StringView name) override {
    if (SameText(name, u"Host")) return THostName{Ref<IDispatch>(this)};
    const TDispID id = GetIDOfName(name);
    return id == DISPID_UNKNOWN ? std::nullopt : std::optional(THostName{Ref<IDispatch>(this), id});
  }
  Ref<IDispatch> CreateObject(StringView progID) override {
    if (progID != u"VBScript.RegExp") throw Exception(u"Invalid class string");
    return CreateRegExp();
  }
  int MessageBox(StringView, StringView, int) override { return 1; }
  std::optional<String> InputBox(StringView, StringView, StringView) override { return std::nullopt; }
  const std::atomic<bool>& StopFlag() const override { return Stop; }

  // Atomic because a test sets it from another thread while the script runs.
  std::atomic<bool> Stop{false};
  std::vector<String> Echoed;
  Variant Kept;
};

inline void TTestHost::DescribeMembers(TDispatchBuilder<TTestHost>& self) {
  self.Method(u"Echo", [](TTestHost& host, String text) { host.Echoed.push_back(text); });
  self.Method(u"Fail", [](TTestHost&) { throw EConvertError(u"it broke"); });
  self.Method(u"Halt", [](TTestHost& host) { host.Stop = true; });
  // The reference parameter writes back to the script's variable.
  self.Method(u"Twice", [](TTestHost&, int& number) { number *= 2; });
  self.Method(u"Wide", [](TTestHost&, double number) { return static_cast<int64_t>(number); });
  self.Property(u"Kept", &TTestHost::Kept, &TTestHost::Kept);
  self.Property(u"Count", [](TTestHost& host) { return static_cast<int>(host.Echoed.size()); });
  // Counts from zero; `at` throws past the end.
  self.IndexedProperty(u"Item", [](TTestHost& host, int index) { return host.Echoed.at(index); });
}

/// What the script echoes, and then its error, joined by blanks.
inline String Output(StringView script) {
  const auto host = New<TTestHost>();
  // Close is inside the try, so errors while the script ends are reported as well. Texts echoed
  // before an error are kept, and the error follows them.
  try {
    const auto run = CreateBackEnd(*host);
    run->Start(script);
    run->Close();
  } catch (const EScriptError& error) {
    host->Echoed.push_back(Format(u"[%d:%d %s]", error.Line, error.Column, error.Message()));
  }
  return Join(host->Echoed, u" ");
}

}  // namespace Norvik::VBScript
