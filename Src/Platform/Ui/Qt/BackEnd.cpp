#include "Platform/Ui/Qt/BackEnd.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <future>

#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Ui/Dialogs.h"
#include "Platform/Ui/Qt/Window.h"

namespace Norvik::Ui {
namespace {

/// By `TModalResult`.
constexpr std::array StandardButtons = {QMessageBox::NoButton, QMessageBox::Ok,    QMessageBox::Cancel,
                                        QMessageBox::Abort,    QMessageBox::Retry, QMessageBox::Ignore,
                                        QMessageBox::Yes,      QMessageBox::No};
/// By `TMessageKind`.
constexpr std::array MessageIcons = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                     QMessageBox::Critical, QMessageBox::Question};

void StartApplication(bool offscreen) {
  if (QApplication::instance()) return;
  // Qt would abort the process.
  if (!offscreen &&
      std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, qEnvironmentVariableIsEmpty)) {
    throw EInvalidOperation(u"There is no display to show forms on");
  }
  static char program[] = "Corzelle", option[] = "-platform", platform[] = "offscreen";
  static char* arguments[] = {program, option, platform, nullptr};
  static int count = offscreen ? 3 : 1;
  new QApplication(count, arguments);  // Lives as long as the process.
  QApplication::setQuitOnLastWindowClosed(false);
  std::setlocale(LC_ALL, "C");  // Qt has just taken the user's locale.
}

/// Runs `work` on Qt's thread and waits for it; what it raises is raised here. A blocking connection would wait on a
/// semaphore of Qt's, which hides from the thread sanitizer that the result is written before it is read.
template <class Work>
auto OnQtThread(Work work) {
  if (QThread::currentThread() == qApp->thread()) return work();
  std::packaged_task<decltype(work())()> task(std::move(work));
  auto result = task.get_future();
  QMetaObject::invokeMethod(
      qApp, [&task] { task(); }, Qt::QueuedConnection);
  return result.get();
}

QStringList NameFilters(StringView filter) {
  QStringList filters;
  for (const TFilterEntry& entry : ParseFilter(filter)) {
    const String text = Trim(entry.Text.substr(0, entry.Text.rfind(u'(')));
    filters << ToQt(text + u" (" + Join(entry.Patterns, u" ") + u")");
  }
  return filters;
}

TModalResult RunMessageBox(const TMessageBox& box) {
  QMessageBox dialog(MessageIcons[static_cast<int>(box.Kind)], ToQt(box.Title), ToQt(AdjustLineBreaks(box.Text, u"\n")),
                     QMessageBox::NoButton, QApplication::activeWindow());
  dialog.setTextFormat(Qt::PlainText);
  for (const TModalResult button : box.Buttons) dialog.addButton(StandardButtons[static_cast<int>(button)]);
  dialog.setDefaultButton(StandardButtons[static_cast<int>(box.DefaultResult())]);
  const auto pressed = std::ranges::find(StandardButtons.begin() + 1, StandardButtons.end(), dialog.exec());
  return pressed == StandardButtons.end() ? box.DefaultResult() : TModalResult(pressed - StandardButtons.begin());
}

std::optional<TFileChoice> RunFileDialog(const TFileDialog& settings) {
  QFileDialog dialog(QApplication::activeWindow(), ToQt(settings.Title));
  dialog.setDirectory(ToQtPath(settings.InitialDir.empty() ? Os::GetCurrentDir() : settings.InitialDir));
  dialog.selectFile(ToQt(Os::ExtractFileName(settings.FileName)));
  dialog.setNameFilters(NameFilters(settings.Filter));
  if (settings.FilterIndex > 0 && settings.FilterIndex < dialog.nameFilters().size())
    dialog.selectNameFilter(dialog.nameFilters()[settings.FilterIndex]);
  if (settings.Kind == TFileDialog::TKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The name must be complete before the dialog asks about overwriting it.
    dialog.setDefaultSuffix(ToQt(settings.DefaultExt));
    QObject::connect(&dialog, &QFileDialog::filterSelected, [&](const QString& filter) {
      const auto entry = std::max<qsizetype>(0, dialog.nameFilters().indexOf(filter));
      dialog.setDefaultSuffix(ToQt(entry == 0 ? settings.DefaultExt : ParseFilter(settings.Filter)[entry].Extension()));
    });
  }
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.Options.Contains(TOpenOption::OverwritePrompt));
  if (settings.Options.Contains(TOpenOption::FileMustExist)) dialog.setFileMode(QFileDialog::ExistingFile);
  if (settings.Options.Contains(TOpenOption::AllowMultiSelect)) dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;

  TFileChoice choice{{}, std::max<int>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()))};
  for (const QString& file : dialog.selectedFiles()) choice.Files.push_back(FromQtPath(file));
  return choice;
}

class TQtBackEnd : public TWeakReferencedObject, public IBackEnd {
 public:
  TModalResult ShowMessage(const TMessageBox& box) override {
    return OnQtThread([&] { return RunMessageBox(box); });
  }

  std::optional<String> AskText(StringView title, StringView prompt, StringView text) override {
    return OnQtThread([&] {
      bool confirmed = false;
      const QString answer = QInputDialog::getText(QApplication::activeWindow(), ToQt(title), ToQt(prompt),
                                                   QLineEdit::Normal, ToQt(text), &confirmed);
      return confirmed ? std::optional(FromQt(answer)) : std::nullopt;
    });
  }

  std::optional<TFileChoice> ChooseFiles(const TFileDialog& dialog) override {
    return OnQtThread([&] { return RunFileDialog(dialog); });
  }

  std::optional<String> ChooseFolder(StringView title, StringView folder) override {
    return OnQtThread([&] {
      const QString start = ToQtPath(folder.empty() ? Os::GetCurrentDir() : folder);
      const QString chosen =
          QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(title), start,
                                            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
      return chosen.isEmpty() ? std::nullopt : std::optional(FromQtPath(chosen));
    });
  }

  void RunForm(TForm& form) override { TWindow(form).exec(); }

  void ShowHelp(int context) override { ShowInformation(u"Help topic " + IntToStr(context) + u" is not installed."); }
};

class TScreenshotBackEnd final : public TQtBackEnd {
 public:
  explicit TScreenshotBackEnd(StringView prefix) : FPrefix(prefix) {}

  /// Nobody could answer it.
  TModalResult ShowMessage(const TMessageBox& box) override { throw EInvalidOperation(box.Text); }

  void RunForm(TForm& form) override {
    TWindow window(form);
    window.show();
    TGroup* tabs = nullptr;
    form.ForEach([&](TControl& control) {
      auto* group = dynamic_cast<TGroup*>(&control);
      if (!tabs && group && group->Layout == TGroup::TLayout::Tabs) tabs = group;
    });
    if (!tabs) return Save(window, FPrefix);
    for (int index = 0; index < std::ssize(tabs->Children()); ++index) {
      tabs->SetActiveTab(index);
      Save(window, FPrefix + u"-" + IntToStr(index + 1));
    }
  }

 private:
  static void Save(TWindow& window, StringView name) {
    // Qt reads folders in the background, and has no sign for having drawn them all.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const String path = name + u".png";
    if (!window.grab().save(ToQtPath(path))) throw Exception(u"Cannot write " + path);
  }

  const String FPrefix;
};

}  // namespace

void CZInstallBackEnd() {
  StartApplication(false);
  SetBackEnd(New<TQtBackEnd>());
}

void InstallScreenshotBackEnd(StringView prefix) {
  StartApplication(true);
  SetBackEnd(New<TScreenshotBackEnd>(prefix));
}

}  // namespace Norvik::Ui
