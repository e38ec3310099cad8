#include "Core/Project/DebuggingInfo.h"

#include "Platform/Rtl/Convert.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

constexpr TSideFile::TKind BreakPointFile{.Extension = u".czpbrk",
                                          .LoadError = u"Error loading project debugging information file (",
                                          .SaveError = u"Error saving project debugging info file : "};

Ref<IActionBreakPoint> ReadBreakPoint(const Xml::TNode& element) {
  const auto textOf = [&](StringView name) { return element.Element(name).Text(); };
  auto breakPoint = New<TActionBreakPoint>();
  breakPoint->ActionID = Trim(textOf(u"actionid"));
  breakPoint->Enabled = TryStrToBool(Trim(textOf(u"enabled"))).value_or(true);
  breakPoint->SetCondition(Xml::UnEscapeForXML(textOf(u"condition")));
  breakPoint->SetConditionLang(Xml::UnEscapeForXML(textOf(u"language")));
  breakPoint->PassCount = TryStrToInt(Trim(textOf(u"passcount"))).value_or(0);
  return breakPoint;
}

void WriteBreakPoint(const IActionBreakPoint& breakPoint, const Xml::TNode& element) {
  element.AppendElement(u"actionid", breakPoint.ActionID);
  element.AppendElement(u"enabled", breakPoint.Enabled ? u"-1" : u"0");
  element.AppendElement(u"condition", Xml::EscapeForXML(breakPoint.GetCondition()));
  element.AppendElement(u"language", Xml::EscapeForXML(breakPoint.GetConditionLang()));
  element.AppendElement(u"passcount", IntToStr(breakPoint.PassCount));
}

}  // namespace

TProjectDebuggingInfo::TProjectDebuggingInfo(StringView projectFileName) : FFile(BreakPointFile) {
  FFile.SetProjectFilename(projectFileName);
}

void TProjectDebuggingInfo::Load() {
  const std::optional<Xml::TNode> root = FFile.Load();
  if (!root) return;
  FBreakPoints->Clear();
  for (const Xml::TNode& element : root->Element(u"breakpoints").Elements(u"breakpoint")) {
    FBreakPoints->Add(ReadBreakPoint(element));
  }
  FModified = false;
}

void TProjectDebuggingInfo::Save() {
  const bool saved = FFile.Save([this](const Xml::TNode& root) {
    const Xml::TNode list = root.AppendElement(u"breakpoints");
    for (const auto& breakPoint : *FBreakPoints) WriteBreakPoint(*breakPoint, list.AppendElement(u"breakpoint"));
  });
  if (saved) FModified = false;
}

void TProjectDebuggingInfo::SetBreakpoints(const IActionBreakPointList& breakPoints) {
  FModified = true;
  if (&breakPoints == FBreakPoints) return;  // emptying it first would lose them all
  FBreakPoints->Clear();
  FBreakPoints->AddList(breakPoints);
}

}  // namespace Norvik::Core
