// The views of the controls that show one value.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Platform/Rtl/Convert.h"
#include "Platform/Ui/Qt/Window.h"

namespace Norvik::Ui {
namespace {

/// A longer label may be wrapped.
constexpr size_t LongestUnbrokenLabel = 60;

class TLabelView final : public TView {
 public:
  TLabelView(TWindow& window, TLabel& label) : TView(window, label), FModel(label) {
    FField->setTextFormat(Qt::PlainText);
    FField->setBuddy(FField);  // Only a label with a buddy takes "&&" for "&".
  }

 private:
  void SyncField() override {
    FField->setText(ToQt(AdjustLineBreaks(FModel.Caption, u"\n")));
    FField->setWordWrap(FModel.Caption.size() > LongestUnbrokenLabel);
    QFont labelFont = font();
    labelFont.setBold(FModel.Bold);
    FField->setFont(labelFont);
    QPalette colors = palette();
    for (const QPalette::ColorGroup state : {QPalette::Active, QPalette::Inactive}) {
      if (FModel.Color) colors.setColor(state, QPalette::WindowText, ToQtColor(*FModel.Color));
    }
    FField->setPalette(colors);
  }

  TLabel& FModel;
  QLabel* const FField{SetField(new QLabel, TCaption::Own)};
};

class TButtonView final : public TView {
 public:
  TButtonView(TWindow& window, TButton& button) : TView(window, button), FModel(button) {
    FField->setFocusPolicy(Qt::TabFocus);
    FField->setAutoDefault(false);
    On(FField, &QPushButton::clicked, [this](bool) {
      FModel.Click();
      PopUpMenu(FWindow, FModel, FField->mapToGlobal(FField->rect().bottomLeft()));
    });
  }

 private:
  void SyncField() override {
    FField->setText(ToQt(FModel.Caption));
    FField->setDefault(FModel.Result == TModalResult::Ok);
    FField->setCheckable(FModel.IsToggle);
    FField->setChecked(FModel.Down);
  }

  TButton& FModel;
  QPushButton* const FField{SetField(new QPushButton, TCaption::Own)};
};

/// What all styles of edit share. The text is written only when the model's is not what the user typed, which would
/// move the cursor.
class TEditView : public TView {
 protected:
  TEditView(TWindow& window, TEdit& edit) : TView(window, edit), FModel(edit) {}

  void Typed(const QString& text) { FModel.Type(FShown.emplace(AdjustLineBreaks(FromQt(text)))); }
  virtual void ShowText(const QString& text) = 0;

  void SyncField() override {
    if (FShown != FModel.GetText()) ShowText(ToQt(FShown.emplace(FModel.GetText())));
    while (FButtons.size() < FModel.Children().size()) {
      FLayout->addWidget(
          FButtons.emplace_back(new TButtonView(FWindow, *FModel.Children()[FButtons.size()].As<TButton>())));
    }
    for (TView* button : FButtons) {
      button->setVisible(button->Control().Visible && button->Control().GetParent());
      button->Sync();
    }
  }

  TEdit& FModel;

 private:
  std::optional<String> FShown;
  std::vector<TView*> FButtons;
};

class TLineView final : public TEditView {
 public:
  TLineView(TWindow& window, TEdit& edit) : TEditView(window, edit) {
    FField->setMaxLength(INT_MAX);
    On(FField, &QLineEdit::textEdited, [this](const QString& text) { Typed(text); });
  }

 private:
  void ShowText(const QString& text) override { FField->setText(text); }
  void SyncField() override {
    TEditView::SyncField();
    FField->setReadOnly(FModel.ReadOnly);
    FField->setEchoMode(FModel.Style == TEdit::TStyle::Password ? QLineEdit::Password : QLineEdit::Normal);
  }

  QLineEdit* const FField{SetField(new QLineEdit, TCaption::Beside)};
};

class TLinesView final : public TEditView {
 public:
  TLinesView(TWindow& window, TEdit& edit) : TEditView(window, edit) {
    FField->setTabChangesFocus(true);
    On(FField, &QPlainTextEdit::textChanged, [this] { Typed(FField->toPlainText()); });
  }

 private:
  void ShowText(const QString& text) override { FField->setPlainText(text); }
  void SyncField() override {
    TEditView::SyncField();
    if (FField->isReadOnly() != FModel.ReadOnly) FField->setReadOnly(FModel.ReadOnly);
  }

  QPlainTextEdit* const FField{SetField(new QPlainTextEdit, TCaption::Above)};
};

class TMomentView final : public TEditView {
 public:
  TMomentView(TWindow& window, TEdit& edit) : TEditView(window, edit) {
    FField->setMinimumDate({100, 1, 1});
    FField->setDisplayFormat(IsDate() ? "yyyy-MM-dd" : "HH:mm:ss");
    FField->setCalendarPopup(IsDate());
    On(FField, &QDateTimeEdit::dateTimeChanged,
       [this](const QDateTime& moment) { Typed(moment.toString(FField->displayFormat())); });
  }

 private:
  bool IsDate() const { return FModel.Style == TEdit::TStyle::Date; }
  void ShowText(const QString& text) override {
    IsDate() ? FField->setDate(QDate::fromString(text, Qt::ISODate))
             : FField->setTime(QTime::fromString(text, Qt::ISODate));
  }
  void SyncField() override {
    TEditView::SyncField();
    FField->setReadOnly(FModel.ReadOnly);
  }

  QDateTimeEdit* const FField{SetField(new QDateTimeEdit, TCaption::Beside)};
};

/// Qt's own spin box has only 32 bits.
class TSpinBox final : public QAbstractSpinBox {
 public:
  using QAbstractSpinBox::lineEdit;
  std::function<void(int steps)> OnStep;

  void stepBy(int steps) override { OnStep(steps); }
  QSize sizeHint() const override {
    return {fontMetrics().horizontalAdvance("-000000000000000"), QAbstractSpinBox::sizeHint().height()};
  }
  QValidator::State validate(QString& text, int&) const override {
    if (text.isEmpty() || text == "-") return QValidator::Intermediate;
    return TryStrToInt64(FromQt(text)) ? QValidator::Acceptable : QValidator::Invalid;
  }

 private:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class TNumberView final : public TView {
 public:
  TNumberView(TWindow& window, TNumber& number) : TView(window, number), FModel(number) {
    FLayout->setStretchFactor(FField, 0);
    FLayout->addStretch(1);
    FField->OnStep = [this](int steps) { FWindow.Deliver([&] { Step(steps); }); };
    // "1" may be on its way to "15", so a number outside the range is corrected only when the typing ends.
    On(FField->lineEdit(), &QLineEdit::textEdited, [this](const QString& text) {
      if (const auto value = TryStrToInt64(FromQt(text))) FModel.Type(*value);
      FShown = FModel.GetValue();
    });
    On(FField, &QAbstractSpinBox::editingFinished, [this] { FShown.reset(); });
  }

 private:
  void Step(int steps) {
    if (int64_t value; !__builtin_add_overflow(FModel.GetValue(), steps, &value)) FModel.Type(value);
  }
  void SyncField() override {
    if (FShown != FModel.GetValue()) FField->lineEdit()->setText(ToQt(IntToStr(FShown.emplace(FModel.GetValue()))));
  }

  TNumber& FModel;
  TSpinBox* const FField{SetField(new TSpinBox, TCaption::Beside)};
  std::optional<int64_t> FShown;
};

class TCheckView final : public TView {
 public:
  TCheckView(TWindow& window, TCheck& check) : TView(window, check), FModel(check) {
    FField = SetField<QAbstractButton>(
        check.Style == TCheck::TStyle::Radio ? static_cast<QAbstractButton*>(new QRadioButton) : new QCheckBox,
        TCaption::Own);
    FField->setAutoExclusive(false);
    On(FField, &QAbstractButton::clicked, [this](bool) { FModel.Click(); });
  }

 private:
  void SyncField() override {
    FField->setText(ToQt(FModel.Caption));
    auto* box = qobject_cast<QCheckBox*>(FField);
    if (!box) return FField->setChecked(FModel.IsChecked());
    constexpr std::array states = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    box->setCheckState(states[static_cast<int>(FModel.GetState())]);
  }

  TCheck& FModel;
  QAbstractButton* FField;
};

class TChoiceView final : public TView {
 public:
  TChoiceView(TWindow& window, TChoice& choice) : TView(window, choice), FModel(choice) {
    FField->setEditable(choice.Editable);
    FField->setInsertPolicy(QComboBox::NoInsert);
    On(FField, &QComboBox::activated, [this](int index) { FModel.Choose(index); });
    if (!choice.Editable) return;
    FField->setCompleter(nullptr);
    On(FField->lineEdit(), &QLineEdit::textEdited, [this](const QString& text) { FModel.Type(FromQt(text)); });
  }

 private:
  void SyncField() override {
    if (FItems != FModel.Items()) {
      FItems = FModel.Items();
      FField->clear();
      for (const TItem& item : FItems) FField->addItem(ToQt(item.Text));
    }
    const QString text = ToQt(FModel.GetText());
    if (FModel.Editable && FField->currentText() == text) return;
    FField->setCurrentIndex(FModel.GetIndex());
    FField->setEditText(text);
  }

  TChoice& FModel;
  QComboBox* const FField{SetField(new QComboBox, TCaption::Beside)};
  std::vector<TItem> FItems;
};

class TImageView final : public TView {
 public:
  TImageView(TWindow& window, TImage& image) : TView(window, image), FModel(image) {}

 private:
  void SyncField() override {
    if (FShown == FModel.Picture) return;
    FShown = FModel.Picture;
    QPixmap picture;
    picture.loadFromData(QByteArray::fromStdString(FShown));
    FField->setPixmap(picture);
  }

  TImage& FModel;
  QLabel* const FField{SetField(new QLabel, TCaption::Beside)};
  TBytes FShown;
};

TView* NewEditView(TWindow& window, TEdit& edit) {
  switch (edit.Style) {
    case TEdit::TStyle::Lines: return new TLinesView(window, edit);
    case TEdit::TStyle::Date:
    case TEdit::TStyle::Time: return new TMomentView(window, edit);
    default: return new TLineView(window, edit);
  }
}

}  // namespace

TView* NewView(TWindow& window, TControl& control, TLabelColumn& labels) {
  if (auto* group = dynamic_cast<TGroup*>(&control)) return NewGroupView(window, *group, labels);
  if (auto* label = dynamic_cast<TLabel*>(&control)) return new TLabelView(window, *label);
  if (auto* edit = dynamic_cast<TEdit*>(&control)) return NewEditView(window, *edit);
  if (auto* number = dynamic_cast<TNumber*>(&control)) return new TNumberView(window, *number);
  if (auto* check = dynamic_cast<TCheck*>(&control)) return new TCheckView(window, *check);
  if (auto* choice = dynamic_cast<TChoice*>(&control)) return new TChoiceView(window, *choice);
  if (auto* table = dynamic_cast<TTable*>(&control)) return NewTableView(window, *table);
  if (auto* button = dynamic_cast<TButton*>(&control)) return new TButtonView(window, *button);
  if (auto* image = dynamic_cast<TImage*>(&control)) return new TImageView(window, *image);
  return NewFilesView(window, dynamic_cast<TFiles&>(control));
}

}  // namespace Norvik::Ui
