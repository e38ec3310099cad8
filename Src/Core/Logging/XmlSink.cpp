/*
 * Writes the log as XML piece by piece, without building a document in memory. `Header` opens the
 * root element and `Footer` closes it; rows become nested elements between them. A message element
 * stays open after `Message`, so that the next text can join it. The group methods and
 * `EndMessages` close it, but `BeginRow` and `EndRow` do not, so `EndMessages` has to be called
 * before a row's end tag or a child row is written.
 */
#include "Core/Logging/ExportSink.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Guid.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

// In this pattern "mm" is the month and "nn" the minute: 5 March 2024, 14:07:09 becomes
// 20240305140709.
String Stamp(TDateTime time) { return FormatDateTime(u"yyyymmddhhnnss", time); }

/// Every attribute is followed by a blank, the last one too.
String Attribute(StringView name, StringView value) { return name + u"=\"" + Xml::EscapeForXML(value) + u"\" "; }
String FlagAttribute(StringView name, bool value) { return Attribute(name, value ? u"1" : u"0"); }

String StatusAttributes(int ordinal, StringView text) {
  return Attribute(u"status", IntToStr(ordinal)) + Attribute(u"statusText", text);
}

// A tag without a name still gets its number as the status, with "Unknown" as the text.
String TagAttributes(TStatusTag tag) {
  const StringView name = EnumName(tag);
  return StatusAttributes(static_cast<int>(tag), name.empty() ? u"Unknown" : name);
}

constexpr TCZLogExportOptions AllTimes{TCZLogExportOption::eoIncludeActionStartTime,
                                       TCZLogExportOption::eoIncludeActionEndTime,
                                       TCZLogExportOption::eoIncludeActionRunTime};

// "datetime" holds the day alone, with zeros for the time, as in 20240305000000, and is written
// whatever is wanted. The root and the action lists ask for all three other times; for actions the
// export options decide.
String TimeAttributes(TDateTime start, TDateTime end, TCZLogExportOptions wanted) {
  using enum TCZLogExportOption;
  String text = Attribute(u"datetime", Stamp(DateOf(start)));
  if (wanted.Contains(eoIncludeActionStartTime)) text += Attribute(u"starttime", Stamp(start));
  if (wanted.Contains(eoIncludeActionEndTime)) text += Attribute(u"endtime", Stamp(end));
  if (wanted.Contains(eoIncludeActionRunTime)) text += Attribute(u"runtime", Stamp(RunTimeBetween(start, end)));
  return text;
}

String ListAttributes(const TExportRow& row) {
  return TimeAttributes(row.StartTime, EndTimeOrNow(row.EndTime), AllTimes);
}

String ActionAttributes(const TExportRow& row, TCZLogExportOptions options) {
  String text = Attribute(u"actionname", row.ActionName);
  if (options.Contains(TCZLogExportOption::eoIncludeActionType)) text += Attribute(u"actiontype", row.ActionType);
  return text + TimeAttributes(row.StartTime, EndTimeOrNow(row.EndTime), options) +
         StatusAttributes(static_cast<int>(row.Status), ExportedStatusText(row.Status)) +
         Attribute(u"actionid", row.ActionID) + Attribute(u"originalactionid", row.OriginalActionID);
}

StringView ElementOf(TLogType type) { return type == TLogType::ActionList ? u"actionlist" : u"action"; }

class TXmlSink final : public IExportSink {
 public:
  explicit TXmlSink(const TExportContext& context) : FContext(context) {}

  void Header() override {
    // These names bind by position, so they must follow the order of the members of
    // `TExportContext`.
    const auto& [build, request, output] = FContext;
    const TDateTime end = EndTimeOrNow(build.EndTime);
    const String attributes =
        Attribute(u"computerName", Os::TSystemUtils::GetComputerName()) +
        Attribute(u"ipAddress", Os::TSystemUtils::GetIPAddress()) + TimeAttributes(build.StartTime, end, AllTimes) +
        Attribute(u"elapsedtime", FormatDateTime(u"hh'h'nn'm'ss's'", RunTimeBetween(build.StartTime, end))) +
        FlagAttribute(u"result", build.Result) + Attribute(u"filename", request.ProjectFileName) +
        Attribute(u"projectname", request.LogTitle.empty() ? build.BuildTitle : request.LogTitle);
    WriteLine(0, uR"(<?xml version = "1.0" encoding="UTF-8"?>)");
    WriteLine(0, u"<cz6log " + TrimRight(attributes) + u">");
  }

  void Footer() override { WriteLine(0, u"</cz6log>"); }

  void BeginRow(const TExportRow& row, int indent) override {
    const String details =
        row.Type == TLogType::ActionList ? ListAttributes(row) : ActionAttributes(row, FContext.Request.Options);
    WriteLine(indent, u"<" + ElementOf(row.Type) + u" " + Attribute(u"name", row.Title) + details +
                          Attribute(u"instanceid", row.ActionID + IntToStr(row.Instance)) +
                          FlagAttribute(u"result", row.Result) + FlagAttribute(u"childerrors", row.HasChildErrors) +
                          u">");
    FIndent = indent;
  }

  void EndRow(TLogType type, int indent) override { WriteLine(indent, u"</" + ElementOf(type) + u">"); }

  /// Consecutive messages share one element, with the tag of the first.
  void Message(StringView text, TStatusTag tag) override {
    // The count is 0 only while no element is open. The first text opens the element and its CDATA
    // section; later ones are just set apart by a line break.
    if (FTextsInElement++ == 0) {
      FContext.Output.Append(Blanks(FIndent + 2) + u"<message " + TagAttributes(tag) + u" ><![CDATA[");
    } else {
      FContext.Output.Append(LineBreak);
    }
    // A "]]>" within the text would end the section early, hence the escape mode for CDATA.
    FContext.Output.Append(Xml::EscapeForXML(text, Xml::TEscape::CData));
  }

  void BeginGroup(StringView name, TStatusTag tag) override {
    CloseMessage();
    // In a row at indent 2, messages stand at 4. A group's tag stands at 4 as well, and its
    // messages at 6.
    FIndent += 2;
    ++FOpenGroups;
    WriteLine(FIndent, u"<messagegroup " + Attribute(u"title", name) + TagAttributes(tag) + u" " +
                           Attribute(u"id", NewGUIDString()) + u">");
  }

  void EndGroup(StringView) override {
    CloseMessage();
    // An end without an open group writes no tag, which would have no partner.
    if (FOpenGroups > 0) {
      --FOpenGroups;
      WriteLine(FIndent, u"</messagegroup>");
    }
    FIndent -= 2;
  }

  void EndMessages() override {
    CloseMessage();
    while (FOpenGroups > 0) EndGroup({});
  }

 private:
  static String Blanks(int count) { return String(std::max(count, 0), u' '); }
  void WriteLine(int indent, StringView text) { FContext.Output.Append(Blanks(indent) + text + LineBreak); }

  // The end of the CDATA section follows the last text directly, because blanks before it would
  // count as part of the message. After several texts the end tag gets a line of its own.
  // Resetting the count makes a second call write nothing.
  void CloseMessage() {
    const int64_t texts = std::exchange(FTextsInElement, 0);
    if (texts == 1) {
      WriteLine(0, u"]]></message>");
    } else if (texts > 1) {
      WriteLine(0, u"]]>");
      WriteLine(FIndent + 2, u"</message>");
    }
  }

  const TExportContext FContext;
  int FIndent = 0;  // of the row or group that the next message belongs to
  int FOpenGroups = 0;
  int64_t FTextsInElement = 0;
};

}  // namespace

std::unique_ptr<IExportSink> NewXmlSink(const TExportContext& context) { return std::make_unique<TXmlSink>(context); }

}  // namespace Norvik::Core
