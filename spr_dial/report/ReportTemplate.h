// Calculation-sheet templates: a small XML format in UTF-8 (see docs/report.md) describing the page, its
// running header and footer and the flow of titles, headings, texts, tables and the spring picture. Texts
// name the report's variables in square brackets: [Name] or [Name:3] (a number with 3 decimals).
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace spr::report {

struct TemplateRow {
  enum class Kind { Cells, Group };  // a group row is one shaded cell across the table
  Kind kind = Kind::Cells;
  QStringList cells;
  QString condition;  // variables that must all have a value for the row to be shown
};

struct TemplateBlock {
  enum class Kind { Title, Subtitle, Heading, Text, Table, Fields, Spring, Diagram, Space, PageBreak };
  Kind kind = Kind::Text;
  QString text;
  QString condition;
  double fontSize = 0;  // points; 0: the kind's default
  bool bold = false;
  int align = 0;        // Qt::Alignment bits; 0: the kind's default
  double height = 0;    // Space, Spring and Diagram: millimetres
  // Table and Fields: relative column widths, column alignments, the header row, the rows.
  std::vector<double> widths;
  std::vector<int> aligns;
  QStringList header;
  std::vector<TemplateRow> rows;
  // Table: when set, the first column numbers the shown rows ("1." gives 1.1, 1.2, ...), and the rows
  // hold one cell fewer than the header.
  QString numbering;
  // Spring: the picture's values as texts with variables (outer, wire, turns, body, leg1, leg2,
  // alpha1, alpha2, alpha3). Diagram: the torques m1, m2, m3 and the angles alpha1, alpha2, alpha3.
  QMap<QString, QString> values;
};

struct ReportTemplate {
  QString name;
  QString title;
  double pageWidth = 210;   // mm
  double pageHeight = 297;
  double marginLeft = 20, marginTop = 10, marginRight = 10, marginBottom = 10;
  QString fontFamily = QStringLiteral("DejaVu Sans");
  double fontSize = 9;
  std::vector<TemplateBlock> header;
  std::vector<TemplateBlock> footer;
  std::vector<TemplateBlock> body;
  // The separator of the numbers laid out ([Name:n] and the diagram's values): the interface's, a comma in
  // Russian and a point in English.
  QChar decimalSeparator = QLatin1Char(',');

  // The names of the variables the template uses, each once, in order of first use (page values such as
  // [#page] excluded).
  QStringList Variables() const;
};

// Parses a template; nullptr with a message naming the line in `error` when it is not a valid template.
std::unique_ptr<ReportTemplate> ParseTemplate(const QByteArray& data, QString* error);

// Replaces the template's fixed texts by `translate`'s: its title, every text and title block, the cells of
// every table header and row, and each part of a running text ("left|right" translated part by part).
// Variables stay in the texts as they are written, so a translation may move them; a translation whose
// references are not valid ones is not taken (the text stays as written).
void TranslateTemplate(ReportTemplate& t, const std::function<QString(const QString&)>& translate);

// Replaces every [Name] and [Name:n] of `text` by its value; "[[" stands for "[". `value` answers a name.
// A [Name:n] number is written with `decimalSeparator`.
QString ExpandText(const QString& text, const std::function<QString(const QString&)>& value,
                   QChar decimalSeparator = QLatin1Char(','));
// `x` with `decimals` decimals and a point, rounded half away from zero as its shortest decimal text reads
// (12.075 gives 12.08, though the double is a hair below): a value read from the exchange file rounds
// alike in the sheet's tables, its pictures and the drawing that writes it with three decimals.
QString RoundedNumber(double x, int decimals);
// The variable names a text uses, in order.
QStringList VariablesOf(const QString& text);

// A condition ("if" of a block or a row): terms separated by commas, all of which must hold. A term is
// a name (the variable has a value: not empty and not the number 0), "!name" (it has none), or a comparison
// "a op b" of two numbers, each a variable name or a literal, op one of lt le gt ge eq ne (or < <= > >= = !=).
// A comparison with a side that is not a number does not hold.
bool EvaluateCondition(const QString& condition, const std::function<QString(const QString&)>& value);
// The variable names a condition uses.
QStringList ConditionNames(const QString& condition);
// False with a reason when a condition is not well formed.
bool CheckCondition(const QString& condition, QString* error);

}  // namespace spr::report
