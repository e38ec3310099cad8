/*
 * Writes the log as plain text, line by line, straight to the output of the context. A row's first
 * line carries its start time and title, and the messages that follow are aligned under it.
 * `BeginRow` therefore has to come before the messages of its row, since it sets the indent they
 * use. Groups get no nesting here: their opening and closing texts are written like messages.
 */
#include "Core/Logging/ExportSink.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

class TTextSink final : public IExportSink {
 public:
  explicit TTextSink(const TExportContext& context) : FContext(context) {}

  void Header() override {
    WriteLine(u"Corzelle Project : " + FContext.Request.ProjectFileName);
    WriteLine(u"Start Time : " + FormatDateTime(u"ddddd t", FContext.Build.StartTime));
  }

  void Footer() override {
    const TDateTimeParts elapsed = DecodeDateTime(FContext.Build.GetRunTime());
    WriteLine({});
    WriteLine(Format(u"Elapsed Time : %d hrs, %d min, %d sec.", elapsed.Hour, elapsed.Minute, elapsed.Second));
  }

  void BeginRow(const TExportRow& row, int indent) override {
    const String lead = FormatDateTime(u"[hh:nn:ss]", row.StartTime) + String(indent, u' ');
    // As wide as the time and the indent together: "[09:05:07]" has 10 characters, so at indent 2
    // the messages start after 12 blanks.
    FMessageIndent.assign(lead.size(), u' ');
    if (row.Type == TLogType::ActionList) {
      WriteLine(lead + u"Target : " + row.Title);
    } else {
      WriteLine(lead + u"Action : " + row.Title + u" [" + ExportedStatusText(row.Status) + u"]");
    }
  }

  void Message(StringView text, TStatusTag) override {
    for (const String& line : SplitLines(text)) WriteLine(FMessageIndent + line);
  }
  void BeginGroup(StringView name, TStatusTag tag) override { Message(name, tag); }
  void EndGroup(StringView rest) override { Message(rest, {}); }

 private:
  void WriteLine(StringView line) { FContext.Output.AppendLine(line); }

  const TExportContext FContext;
  String FMessageIndent;
};

}  // namespace

std::unique_ptr<IExportSink> NewTextSink(const TExportContext& context) { return std::make_unique<TTextSink>(context); }

}  // namespace Norvik::Core
