#include "Core/Bridge/Session.h"

#include <charconv>

#include "Core/Bridge/Description.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Libraries/Yaml/Yaml.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using namespace Yaml;

/// The shortest text that reads back as the same number.
String ExactText(double number) {
  std::array<char, 32> text{};
  return FromUtf8({text.data(), std::to_chars(text.data(), text.data() + text.size(), number).ptr});
}

template <class Number>
Number ReadNumber(StringView text) {
  const TBytes digits = ToUtf8(text);
  Number number{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) throw EBridgeProtocolError(u"Bad number: " + text);
  return number;
}

/// The answer's values, after "ok".
TBridgeMessage Perform(const TBridgeMessage& request) {
  const String& verb = request[0].Text();
  const Ref<IDispatch> object = FieldOf(request, 1).AsObject().As<IDispatch>();
  if (!object) throw EDispatchError(E_INVALIDARG);
  if (verb == u"describe")
    return {request.size() == 2 ? DescribeObject(*object) : DescribeMember(*object, request[2].AsString())};

  const String name = FieldOf(request, 2).AsString();
  if (verb == u"get") return {object->Call(name, {request.begin() + 3, request.end()})};
  if (verb == u"call") {
    // Each argument goes by reference, and comes back, so that a peer can fill its own by-reference arguments.
    TBridgeMessage values(request.begin() + 3, request.end());
    std::vector<Variant> arguments;
    for (Variant& value : values) arguments.push_back(Variant::ReferenceTo(value));
    values.insert(values.begin(), object->Call(name, std::move(arguments)));
    return values;
  }
  const Variant& value = FieldOf(request, 3);
  object->Put(name, value, {request.begin() + 4, request.end()});
  return {Variant()};
}

}  // namespace

class TBridgeSession::TWriter {
 public:
  explicit TWriter(TBridgeSession& session) : FSession(session) {}

  void Add(TYAMLSequence& list, const Variant& given) {
    const Variant& value = given.Target();
    if (value.IsText()) {
      list.AddValue(value.Text());
    } else if (value.Type() == TVarType::Boolean) {
      list.AddValue(value.AsBoolean());
    } else if (value.IsInteger()) {
      AddTyped(list, u"int", IntToStr(value.AsInt64()));
    } else if (value.IsFloat() || value.Type() == TVarType::Date) {
      AddTyped(list, value.IsFloat() ? u"float" : u"date", ExactText(value.AsDouble()));
    } else if (value.IsArray()) {
      const Ref<TYAMLSequence> items = list.AddSequence();
      items->AddValue(u"list");
      for (const Variant& item : value.Array().Items) Add(*items, item);
    } else if (const Ref<IDispatch> object = ScriptObjectOf(value)) {
      AddTyped(list, u"object", IntToStr(HandleOf(object)));
    } else {
      list.AddItem(TYAMLValue::CreateNull());
    }
  }

  static Ref<IDispatch> ScriptObjectOf(const Variant& value) {
    if (!value.IsObject()) return nullptr;
    return CoreScriptingService().GetDispatchWrapper(value.AsObject(), TOwnership::Owned).AsObject().As<IDispatch>();
  }

 private:
  static void AddTyped(TYAMLSequence& list, StringView type, StringView text) {
    const Ref<TYAMLSequence> pair = list.AddSequence();
    pair->AddValue(type);
    pair->AddValue(text);
  }

  int64_t HandleOf(const Ref<IDispatch>& object) {
    const std::lock_guard lock(FSession.FLock);
    int64_t& handle = FSession.FHandles[object];
    if (handle == 0) FSession.FObjects[handle = NextNumber()] = object;
    return handle;
  }

  TBridgeSession& FSession;
};

class TBridgeSession::TReader {
 public:
  explicit TReader(const TBridgeSession& session) : FSession(session) {}

  std::vector<Variant> Items(std::span<const Ref<TYAMLValue>> nodes) const {
    std::vector<Variant> items;
    for (const Ref<TYAMLValue>& node : nodes) items.push_back(Value(*node));
    return items;
  }

 private:
  Variant Value(TYAMLValue& node) const {
    if (node.IsNull()) return {};
    if (node.IsBoolean()) return node.AsBoolean();
    if (node.IsScalar()) return node.AsString();

    TYAMLSequence& typed = node.AsSequence();
    const String type = typed.Get<String>(0);
    if (type == u"list") return ListOf(Items(std::span(typed.Children()).subspan(1)));
    const String text = typed.Get<String>(1);
    if (type == u"float") return ReadNumber<double>(text);
    if (type == u"date") return TDateTime{ReadNumber<double>(text)};
    if (type == u"object") return ObjectOf(ReadNumber<int64_t>(text));
    if (type != u"int") throw EBridgeProtocolError(u"Unknown type: " + type);
    const auto number = ReadNumber<int64_t>(text);
    return std::in_range<int32_t>(number) ? Variant(static_cast<int32_t>(number)) : Variant(number);
  }

  Ref<IDispatch> ObjectOf(int64_t handle) const {
    const std::lock_guard lock(FSession.FLock);
    const auto found = FSession.FObjects.find(handle);
    if (found == FSession.FObjects.end()) throw EDispatchError(E_INVALIDARG, u"The object is no longer available.");
    return found->second;
  }

  const TBridgeSession& FSession;
};

int64_t TBridgeSession::NextNumber() {
  static std::atomic<int64_t> last = 0;
  return ++last;
}

String TBridgeSession::Write(const TBridgeMessage& message) {
  const Ref<TYAMLSequence> list = New<TYAMLSequence>();
  for (const Variant& value : message) TWriter(*this).Add(*list, value);
  TYAMLEmitOptions options;
  options.PrettyPrint = false;
  return TrimRight(TYAML::WriteToJSONString({*list, options}));
}

TBridgeMessage TBridgeSession::Read(StringView line) const {
  try {
    TBridgeMessage message =
        TReader(*this).Items(TYAML::LoadFromString(line, {.JSONMode = true})->AsSequence().Children());
    if (!FieldOf(message, 0).IsText()) throw EBridgeProtocolError(u"The message has no verb.");
    return message;
  } catch (const EDispatchError&) {
    throw;
  } catch (const Exception& error) {
    throw EBridgeProtocolError(error.Message());
  }
}

String TBridgeSession::Serve(const TBridgeMessage& request) {
  const String& verb = FieldOf(request, 0).Text();
  if (verb != u"get" && verb != u"put" && verb != u"call" && verb != u"describe")
    throw EBridgeProtocolError(u"Unknown message: " + verb);
  try {
    TBridgeMessage answer = Perform(request);
    answer.insert(answer.begin(), u"ok");
    return Write(answer);
  } catch (const std::exception& error) {
    return Failure(error);
  }
}

void TBridgeSession::Forget(const Variant& value) {
  const Ref<IDispatch> object = TWriter::ScriptObjectOf(value);
  const std::lock_guard lock(FLock);
  if (const auto found = FHandles.find(object); found != FHandles.end()) {
    FObjects.erase(found->second);
    FHandles.erase(found);
  }
}

const Variant& FieldOf(const TBridgeMessage& message, size_t index) {
  if (index >= message.size()) throw EBridgeProtocolError(u"The message is too short.");
  return message[index];
}

}  // namespace Norvik::Core
