#include "Platform/Ui/Dialogs.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/Console.h"
#include "Platform/Os/SharedLibrary.h"

namespace Norvik::Ui {
namespace {

std::mutex backEndLock;
/// Never destroyed: a toolkit cannot be shut down while the process ends.
Ref<IBackEnd>& currentBackEnd = *new Ref<IBackEnd>;

String BareExtension(StringView extension) {
  if (extension.starts_with(u'*')) extension.remove_prefix(1);
  if (extension.starts_with(u'.')) extension.remove_prefix(1);
  return Os::HasWildcards(extension) ? String() : String(extension);
}

}  // namespace

TModalResult TMessageBox::DefaultResult() const {
  if (Buttons.empty()) return TModalResult::Ok;
  return Buttons[DefaultButton >= 0 && DefaultButton < std::ssize(Buttons) ? DefaultButton : 0];
}

String TFilterEntry::Extension() const {
  const String extension = BareExtension(Os::ExtractFileExt(Patterns.front()));
  return extension.empty() ? extension : u"." + extension;
}

std::vector<TFilterEntry> ParseFilter(StringView filter) {
  const std::vector<String> pieces = SplitAt(filter, u'|');
  std::vector<TFilterEntry> entries;
  for (size_t index = 0; index + 1 < pieces.size(); index += 2) {
    TFilterEntry& entry = entries.emplace_back(TFilterEntry{pieces[index]});
    for (const String& piece : SplitAt(pieces[index + 1], u';')) {
      const String pattern = Trim(piece);
      if (!pattern.empty()) entry.Patterns.push_back(pattern == u"*.*" ? u"*" : pattern);
    }
    if (entry.Patterns.empty()) entry.Patterns = {u"*"};
  }
  if (entries.empty()) entries.push_back({filter.empty() ? u"All files" : String(filter), {u"*"}});
  return entries;
}

String CompleteFileName(StringView name, StringView extension) {
  return Os::ExtractFileExt(name).empty() && !Os::PathExists(name) ? name + extension : String(name);
}

void SetBackEnd(Ref<IBackEnd> backEnd) {
  const std::lock_guard lock(backEndLock);
  std::swap(currentBackEnd, backEnd);
}

Ref<IBackEnd> GetBackEnd() {
  const std::lock_guard lock(backEndLock);
  return currentBackEnd;
}

void LoadQtBackEnd() {
  Os::TSharedLibrary(Os::TPathUtils::GetAppPath() + u"libCZQt.so").Get<void()>("CZInstallBackEnd")();
}

TModalResult ShowMessage(const TMessageBox& box) {
  if (const Ref<IBackEnd> backEnd = GetBackEnd()) return backEnd->ShowMessage(box);
  Os::WriteToConsole(Os::TConsoleStream::Error, ToUtf8(AdjustLineBreaks(box.Text, u"\n")) + "\n");
  return box.DefaultResult();
}

void ShowInformation(StringView text) { ShowMessage({String(text), u"Information", TMessageKind::Information}); }
void ShowError(StringView text) { ShowMessage({String(text), u"Error", TMessageKind::Error}); }

bool Confirm(StringView question) {
  using enum TModalResult;
  return ShowMessage({String(question), u"Confirm", TMessageKind::Confirmation, {Yes, No}, 1}) == Yes;
}

std::optional<String> InputQuery(StringView title, StringView prompt, StringView text) {
  const Ref<IBackEnd> backEnd = GetBackEnd();
  return backEnd ? backEnd->AskText(title, prompt, text) : std::nullopt;
}

std::optional<TFileChoice> ChooseFiles(TFileDialog dialog) {
  const Ref<IBackEnd> backEnd = GetBackEnd();
  dialog.DefaultExt = BareExtension(dialog.DefaultExt);
  std::optional<TFileChoice> choice = backEnd ? backEnd->ChooseFiles(dialog) : std::nullopt;
  if (!choice || choice->Files.empty()) return std::nullopt;
  if (choice->FilterIndex == 0 && !dialog.DefaultExt.empty()) {
    for (String& file : choice->Files) file = CompleteFileName(file, u"." + dialog.DefaultExt);
  }
  return choice;
}

std::optional<String> ChooseFile(TFileDialog dialog) {
  const std::optional<TFileChoice> choice = ChooseFiles(std::move(dialog));
  return choice ? std::optional(choice->Files.front()) : std::nullopt;
}

std::optional<String> ChooseFolder(StringView title, StringView folder) {
  const Ref<IBackEnd> backEnd = GetBackEnd();
  return backEnd ? backEnd->ChooseFolder(title, folder) : std::nullopt;
}

void ShowHelp(int context) {
  if (const Ref<IBackEnd> backEnd = GetBackEnd()) backEnd->ShowHelp(context);
}

}  // namespace Norvik::Ui
