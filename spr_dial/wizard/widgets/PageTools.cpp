// Page helpers: translation to captions, number texts, red font, the check message.
#include "PageTools.h"

#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

#include "DropDownEdit.h"
#include "NumericKeyFilter.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace spr::wizard {

QString Caption(std::string_view text) {
  QString caption = QString::fromStdString(Translate(text));
  caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return caption;
}

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

QString FixedEditText(int width, int decimals, double x, int maxLength) {
  std::string text = TrimBlanks(FixedText(width, decimals, x));
  while (static_cast<int>(text.size()) > maxLength && decimals > 0) text = TrimBlanks(FixedText(width, --decimals, x));
  return FromStd(text);
}

double ReadEdit(const QString& text) { return ReadNumber(ToStd(text)); }

QString GeneralEditText(double x) { return FromStd(GeneralText(x, '.')); }

void SetRedFont(QWidget* widget, bool red) {
  QPalette palette = widget->palette();
  const QColor color = red ? QColor::fromRgb(kInvalidRgb) : QColor(Qt::black);
  palette.setColor(QPalette::Active, QPalette::Text, color);
  palette.setColor(QPalette::Inactive, QPalette::Text, color);
  widget->setPalette(palette);
}

bool HasRedFont(const QWidget* widget) {
  return widget->palette().color(QPalette::Active, QPalette::Text) == QColor::fromRgb(kInvalidRgb);
}

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view caption) {
  auto* label = new QLabel(Caption(caption), parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

QLineEdit* MakeNumericEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  NumericKeyFilter::Install(edit, maxLength);
  return edit;
}

DropDownEdit* MakeDropDown(QWidget* parent, const char* name) {
  auto* edit = new DropDownEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->DropDownAction()->setObjectName(QLatin1String(name) + QLatin1String("DropDown"));
  return edit;
}

void MakeReadOnly(QLineEdit* edit) {
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  edit->setPalette(palette);
}

QComboBox* MakeAngleCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("cmbAngleH"));
  for (const char* angle : {"45", "90", "135", "180", "225", "270", "315", "360"})
    combo->addItem(QLatin1String(angle));
  combo->setCurrentIndex(-1);
  return combo;
}

void SelectAngle(QComboBox* combo, double angle) {
  int found = -1;
  for (int index = 0; index < combo->count() && found < 0; ++index)
    if (std::fabs(ReadEdit(combo->itemText(index)) - angle) < 1e-9) found = index;
  combo->setCurrentIndex(found);
}

bool GradeHasEndurance(int grade) { return grade == 1 || grade == 3; }

double EnduranceForGrade(int grade, double endurance) {
  if (!GradeHasEndurance(grade)) return 0;
  return endurance > 0 ? endurance : kDefaultEndurance;
}

void ShowCheckFailed() {
  const std::string text = Translate("Не задан") + " " + Translate("или не корректно введен") + "\r\n" +
                           Translate("один из необходимых параметров для расчета.") + "\r\n" +
                           Translate("Проверьте правильность ввода исходных данных.");
  ShowMessage(text, MessageIcon::Exclamation);
}

namespace {
const char* const kFaultyProperty = "sprFaulty";
const char* const kFaultyBaseProperty = "sprFaultyBase";
const QColor kFaultyBase(255, 214, 214);
}  // namespace

void MarkFieldFaulty(QWidget* field, bool faulty) {
  if (!field || FieldMarkedFaulty(field) == faulty) return;
  QPalette palette = field->palette();
  if (faulty) {
    field->setProperty(kFaultyBaseProperty, palette.color(QPalette::Base));
    palette.setColor(QPalette::Base, kFaultyBase);
  } else {
    palette.setColor(QPalette::Base, field->property(kFaultyBaseProperty).value<QColor>());
  }
  field->setProperty(kFaultyProperty, faulty);
  field->setPalette(palette);
}

bool FieldMarkedFaulty(const QWidget* field) { return field && field->property(kFaultyProperty).toBool(); }

void ShowCheckFailed(QWidget* field, const QString& caption, const std::string& allowed) {
  ShowFieldMessage(Translate("Не задан") + " " + Translate("или не корректно введен") + "\r\n" +
                       Translate("один из необходимых параметров для расчета.") + "\r\n" +
                       Translate("Проверьте правильность ввода исходных данных."),
                   field, caption, allowed);
}

void ShowFieldMessage(const std::string& head, QWidget* field, const QString& caption, const std::string& allowed) {
  // The caption as the page shows it, on one line.
  const std::string name = QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QString())
                               .simplified().toStdString();
  const std::string text = head + "\r\n\r\n" + name + (allowed.empty() ? std::string() : ": " + allowed);
  if (field) {
    MarkFieldFaulty(field, true);
    // The mark goes with the next edit of the field.
    if (auto* line = qobject_cast<QLineEdit*>(field))
      QObject::connect(line, &QLineEdit::textEdited, line, [line] { MarkFieldFaulty(line, false); },
                       Qt::SingleShotConnection);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
      QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo] { MarkFieldFaulty(combo, false); },
                       Qt::SingleShotConnection);
  }
  ShowMessage(text, MessageIcon::Exclamation);
  if (field) {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
  }
}

}  // namespace spr::wizard
