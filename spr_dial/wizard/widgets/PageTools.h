// Small helpers the input pages share: translated captions, number texts, the red font of invalid values
// and the common check message.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace spr::wizard {

class DropDownEdit;

// The red of invalid values and non-standard diameters (colour value 255).
inline constexpr unsigned kInvalidRgb = 0xFF0000;

// Translated text for a caption: line breaks of the translation become '\n'.
QString Caption(std::string_view text);
QString FromStd(const std::string& text);
std::string ToStd(const QString& text);
// FixedText(width, decimals, x) with the blanks trimmed (edits); with fewer decimals where the text would
// be longer than the edit takes typed (10 characters): 9999999999 rather than 9999999999.000.
QString FixedEditText(int width, int decimals, double x, int maxLength = 10);
// ReadNumber of a widget text.
double ReadEdit(const QString& text);
// The general floating-point text (up to 15 significant digits) for an edit. Always with a point: the key
// filter turns a typed comma into a point, so an edit shows one separator whatever the desktop's locale.
QString GeneralEditText(double x);

// Red (colour value 255) or black text in an edit.
void SetRedFont(QWidget* widget, bool red);
bool HasRedFont(const QWidget* widget);

// A label with its translated caption.
QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view caption);
// A numeric edit with the key filter (digits, one point, a comma as point, at most `maxLength`).
QLineEdit* MakeNumericEdit(QWidget* parent, const char* name, int maxLength = 10);
// A drop-down edit; its drop-down button is named after it ("<name>DropDown").
DropDownEdit* MakeDropDown(QWidget* parent, const char* name);
// A read-only edit in the button-face colour.
void MakeReadOnly(QLineEdit* edit);

// The working twist angle list "45" ... "360" (degrees), and the entry of a given angle (none when no entry
// equals it).
QComboBox* MakeAngleCombo(QWidget* parent);
void SelectAngle(QComboBox* combo, double angle);

// The required endurance belongs to grades 1 and 3 (300000 load cycles when none is given); other grades
// carry none.
bool GradeHasEndurance(int grade);
double EnduranceForGrade(int grade, double endurance);
inline constexpr double kDefaultEndurance = 300000;

// "Не задан или не корректно введен / один из необходимых параметров для расчета. / Проверьте ..."
void ShowCheckFailed();
// The same message followed by the field it is about: its caption and the values it allows
// ("Рабочий угол закручивания: больше 0"). The field gets the focus, its text selected, and is marked until
// it is edited.
void ShowCheckFailed(QWidget* field, const QString& caption, const std::string& allowed);
// A check's message `head` followed by the field's caption and what it allows, the field focused and marked.
void ShowFieldMessage(const std::string& head, QWidget* field, const QString& caption, const std::string& allowed);
// The mark of a field a check refused (a pale red background); cleared by its next edit.
void MarkFieldFaulty(QWidget* field, bool faulty);
bool FieldMarkedFaulty(const QWidget* field);

}  // namespace spr::wizard
