#include "Platform/VBScript/Library.h"

namespace Norvik::VBScript {
namespace {

using enum TOnNull;

Variant Create(IScriptHost& host, StringView progID) {
  try {
    if (Ref<IDispatch> object = host.CreateObject(progID)) return object;
  } catch (const std::exception&) {
    // The language has one error for all the reasons.
  }
  Raise(TError::CannotCreateObject, progID);
}

Variant CreateObject(TCall& call) {
  if (!call.Text(1, {}).empty()) Raise(TError::CannotCreateObject, call.Text(0));
  return Create(call.Run.Host(), call.Text(0));
}

/// There are no running objects, and no files that stand for objects.
Variant GetObject(TCall& call) {
  if (!call.Has(0)) Raise(TError::CannotCreateObject, u"GetObject");
  if (!call.Text(0).empty()) Raise(TError::NameNotFound, u"GetObject");
  return Create(call.Run.Host(), call.Text(1, {}));
}

template <TExecuteIn Where>
Variant Execute(TCall& call) {
  call.Run.Execute(ToText(call[0]), Where);
  return {};
}

Variant InputBox(TCall& call) {
  const std::optional<String> answer = call.Run.Host().InputBox(call.Text(0), call.Text(1, {}), call.Text(2, {}));
  return answer ? *answer : Variant();
}

constexpr TBuiltIn Functions[] = {
    {u"CreateObject", 1, 2, Raises, CreateObject},
    {u"GetObject", 0, 2, Raises, GetObject},
    {u"GetRef", 1, 1, Raises, [](TCall& call) { return call.Run.GetRef(call.Text(0)); }},
    {u"Eval", 1, 1, First, [](TCall& call) { return call.Run.Eval(ToText(call[0])); }},
    {u"Execute", 1, 1, Raises, Execute<TExecuteIn::CallersScope>},
    {u"ExecuteGlobal", 1, 1, Raises, Execute<TExecuteIn::GlobalScope>},
    {u"InputBox", 1, 7, Raises, InputBox},
    {u"MsgBox", 1, 5, Raises,
     [](TCall& call) -> Variant {
       return call.Run.Host().MessageBox(call.Text(0), call.Text(2, {}), call.Long(1, 0));
     }},
    {u"LoadPicture", 1, 1, Raises, [](TCall& call) { return LoadPicture(call.Text(0)); }},
    {u"ScriptEngine", 0, 0, Raises, [](TCall&) -> Variant { return u"VBScript"; }},
    {u"ScriptEngineMajorVersion", 0, 0, Raises, [](TCall&) -> Variant { return 5; }},
    {u"ScriptEngineMinorVersion", 0, 0, Raises, [](TCall&) -> Variant { return 8; }},
    {u"ScriptEngineBuildVersion", 0, 0, Raises, [](TCall&) -> Variant { return 0; }},
};

}  // namespace

std::span<const TBuiltIn> SystemFunctions() { return Functions; }

}  // namespace Norvik::VBScript
