#include "Core/Actions/Action.h"
#include "Core/Actions/ActionService.h"
#include "Core/BuiltInActions/Metrics.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

class TCZSetMetricsAction final : public TCZAction {
  CZ_CLASS(TCZSetMetricsAction, TCZAction)
 public:
  /// Each line is "category|metric|value|type", with compact names and the ordinal of a `TCZMetricsValueType`.
  TStringList MetricsList;

  String GetFormattedDescription() const override;

 protected:
  bool Execute() override {
    if (MetricsList.IsEmpty()) SendMessage(u"No Metrics to set!", Warning);
    return std::ranges::all_of(MetricsList, [this](const String& line) { return SendLine(line); });
  }

 private:
  bool SendLine(StringView line);
};

void TCZSetMetricsAction::Describe(TClassBuilder<TCZSetMetricsAction>& self) {
  self.StoredAs(u"action.metrics.record").Action({.Name = u"Set Metrics"});
  CZ_PROPERTY(self, MetricsList).Hidden();
}

String TCZSetMetricsAction::GetFormattedDescription() const {
  std::vector<String> names;
  for (const String& line : MetricsList) {
    TStringList fields;
    fields.SetDelimitedText(line, u'|');
    while (fields.Count() < 2) fields.Add({});
    const String name = fields[0] + u" - " + fields[1];
    names.push_back(MetricsList.Count() > 1 ? u"(" + name + u")" : name);
  }
  return GetActionName() + u" [" + Join(names, u",") + u"]";
}

bool TCZSetMetricsAction::SendLine(StringView line) {
  std::vector<String> fields = SplitAt(line, u'|');
  fields.resize(4);
  const String category = TCZMetricsRegistry::ExpandName(fields[0]);
  const String metric = TCZMetricsRegistry::ExpandName(fields[1]);
  const std::optional<String> value = TryExpandExpression(u"Value", fields[2]);
  if (!value) return false;

  constexpr int IntegerType = static_cast<int>(TCZMetricsValueType::vtInteger);
  constexpr int StringType = static_cast<int>(TCZMetricsValueType::vtString);
  const int type = TryStrToInt(fields[3]).value_or(StringType);
  try {
    if (type == IntegerType) SendMetricInt(category, metric, StrToInt(*value), TMetricKind::Series);
    if (type == StringType) SendMetricString(category, metric, *value, TMetricKind::Series);
    return true;
  } catch (const EConvertError& error) {
    return Fail({u"Error Sending Metric : " + category + u"," + metric + u"," + fields[2], error.Message()});
  }
}

}  // namespace

void RegisterSetMetricsAction() { ActionService()->RegisterAction<TCZSetMetricsAction>(u"Misc", u"HCOMMENT"); }

}  // namespace Norvik::Core
