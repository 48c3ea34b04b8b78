// The template reader: XML elements to blocks, with the line of the first fault in every error.
#include "ReportTemplate.h"

#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace spr::report {
namespace {

struct ParseError {
  QString text;
};

[[noreturn]] void Fail(const QXmlStreamReader& xml, const QString& text) {
  throw ParseError{QStringLiteral("строка %1: %2").arg(xml.lineNumber()).arg(text)};
}

// Runs of the template's layout blanks (space, tab, line ends) become one space; a no-break space stays, so
// that a template can keep "N = 300000" together on one line.
QString CollapseBlanks(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool blank = false;
  for (const QChar ch : text) {
    const bool layoutBlank = ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') ||
                             ch == QLatin1Char('\r');
    if (layoutBlank) {
      blank = !out.isEmpty();
      continue;
    }
    if (blank) out += QLatin1Char(' ');
    blank = false;
    out += ch;
  }
  return out;
}

// A syntax fault of the XML itself is reported as such, before any check of the template's content.
void ThrowIfBroken(const QXmlStreamReader& xml) {
  if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
    throw ParseError{QStringLiteral("строка %1: %2").arg(xml.lineNumber()).arg(xml.errorString())};
  if (xml.hasError()) throw ParseError{QStringLiteral("строка %1: файл оборван").arg(xml.lineNumber())};
}

double ReadMm(const QXmlStreamReader& xml, const QString& value, const char* what) {
  bool ok = false;
  const double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || number < 0 || number > 2000)
    Fail(xml, QStringLiteral("недопустимое значение \"%1\" атрибута %2").arg(value, QLatin1String(what)));
  return number;
}

int ReadAlign(const QXmlStreamReader& xml, QStringView word) {
  const QString w = word.trimmed().toString().toLower();
  if (w == u"l" || w == u"left") return Qt::AlignLeft;
  if (w == u"c" || w == u"center") return Qt::AlignHCenter;
  if (w == u"r" || w == u"right") return Qt::AlignRight;
  Fail(xml, QStringLiteral("неизвестное выравнивание \"%1\"").arg(w));
}

bool ReadFlag(const QXmlStreamReader& xml, const QString& value) {
  if (value == u"1" || value == u"yes" || value == u"true") return true;
  if (value == u"0" || value == u"no" || value == u"false") return false;
  Fail(xml, QStringLiteral("ожидалось 1 или 0 вместо \"%1\"").arg(value));
}

void CheckAttributes(const QXmlStreamReader& xml, std::initializer_list<const char*> allowed) {
  for (const auto& attribute : xml.attributes()) {
    bool known = false;
    for (const char* name : allowed) known = known || attribute.name() == QLatin1String(name);
    if (!known)
      Fail(xml, QStringLiteral("неизвестный атрибут \"%1\" элемента <%2>")
                    .arg(attribute.name().toString(), xml.name().toString()));
  }
}

QString ReadCondition(const QXmlStreamReader& xml, const QString& condition) {
  QString reason;
  if (!CheckCondition(condition, &reason)) Fail(xml, QStringLiteral("условие \"%1\": %2").arg(condition, reason));
  return condition;
}

struct Term {
  bool negated = false;
  QString left, op, right;  // op empty: a name alone
};

std::optional<double> AsNumber(const QString& text) {
  bool ok = false;
  QString t = text;
  t.remove(QLatin1Char(' '));
  const double x = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || t.isEmpty()) return std::nullopt;
  return x;
}

std::optional<Term> ParseTerm(const QString& text, QString* error) {
  const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  Term term;
  if (words.size() == 1) {
    term.left = words[0];
    if (term.left.startsWith(QLatin1Char('!'))) {
      term.negated = true;
      term.left.remove(0, 1);
    }
    if (term.left.isEmpty() || AsNumber(term.left)) {
      if (error) *error = QStringLiteral("ожидалось имя переменной");
      return std::nullopt;
    }
    return term;
  }
  static const QStringList ops = {QStringLiteral("lt"), QStringLiteral("le"), QStringLiteral("gt"),
                                  QStringLiteral("ge"), QStringLiteral("eq"), QStringLiteral("ne"),
                                  QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                  QStringLiteral(">="), QStringLiteral("="),  QStringLiteral("!=")};
  if (words.size() != 3 || !ops.contains(words[1])) {
    if (error) *error = QStringLiteral("ожидалось \"имя\" или \"a le b\"");
    return std::nullopt;
  }
  term.left = words[0];
  term.op = words[1];
  term.right = words[2];
  return term;
}

std::vector<Term> ParseTerms(const QString& condition, QString* error) {
  std::vector<Term> terms;
  for (const QString& part : condition.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    auto term = ParseTerm(part, error);
    if (!term) return {};
    terms.push_back(*term);
  }
  return terms;
}

bool IsName(const QString& text) {
  if (text.isEmpty() || !(text[0].isLetter() || text[0] == QLatin1Char('_'))) return false;
  for (const QChar c : text)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_'))) return false;
  return true;
}

// What stands between the brackets before the colon: a name, the difference "A-B" of two names (the angle
// reached, α2 − α1) or a name times a positive number "A*1.015" (a limit of a toleranced value). The sheet
// needs no more arithmetic than that, so nothing else is an expression.
struct Reference {
  QString first, second;  // second set: first − second
  double factor = 0;      // above 0: first × factor
};

std::optional<Reference> ParseReference(const QString& inner, QString* error) {
  static const QString operators = QStringLiteral("+-*/()");
  bool expression = false;
  for (const QChar c : inner) expression = expression || operators.contains(c);
  if (!expression) return Reference{inner, {}};
  const qsizetype times = inner.indexOf(QLatin1Char('*'));
  if (times >= 0) {
    const QString first = inner.left(times).trimmed(), number = inner.mid(times + 1).trimmed();
    bool ok = false;
    const double factor = number.toDouble(&ok);  // C locale: a decimal point
    if (IsName(first) && ok && std::isfinite(factor) && factor > 0) return Reference{first, {}, factor};
    if (error)
      *error = QStringLiteral("выражение \"[%1]\": множитель должен быть положительным числом, например [M2*1.015:1]")
                   .arg(inner);
    return std::nullopt;
  }
  const qsizetype minus = inner.indexOf(QLatin1Char('-'));
  const QString first = inner.left(minus).trimmed(), second = inner.mid(minus + 1).trimmed();
  if (minus < 0 || !IsName(first) || !IsName(second)) {
    if (error)
      *error = QStringLiteral("выражение \"[%1]\": допускается только разность двух переменных, например [Alpha2-Alpha1:2]")
                   .arg(inner);
    return std::nullopt;
  }
  return Reference{first, second};
}

// Calls `each` with the inner text of every reference of `text` ("[[" and an unclosed bracket are text).
template <typename Each>
void ForEachReference(const QString& text, Each each) {
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] != QLatin1Char('[')) {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
      i += 2;
      continue;
    }
    const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0) break;
    QString inner = text.mid(i + 1, close - i - 1);
    const qsizetype colon = inner.indexOf(QLatin1Char(':'));
    if (colon >= 0) inner.truncate(colon);
    each(inner);
    i = close + 1;
  }
}

void CheckReferences(const QXmlStreamReader& xml, const QString& text) {
  ForEachReference(text, [&](const QString& inner) {
    QString reason;
    if (!ParseReference(inner, &reason)) Fail(xml, reason);
  });
}

// The text of a simple element: characters with blanks collapsed, <br/> as a line break.
QString ReadText(QXmlStreamReader& xml) {
  QString text;
  QString run;
  const auto flush = [&] {
    text += CollapseBlanks(run);
    run.clear();
  };
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isCharacters()) {
      run += xml.text();
    } else if (xml.isStartElement()) {
      if (xml.name() != u"br") Fail(xml, QStringLiteral("элемент <%1> внутри текста").arg(xml.name()));
      flush();
      text += QLatin1Char('\n');
      xml.skipCurrentElement();
    } else if (xml.isEndElement()) {
      break;
    }
  }
  flush();
  ThrowIfBroken(xml);
  CheckReferences(xml, text);
  return text;
}

QStringList SplitCells(const QString& text) {
  QStringList cells = text.split(QLatin1Char('|'));
  for (QString& cell : cells) cell = CollapseBlanks(cell);
  return cells;
}

void ReadTable(QXmlStreamReader& xml, TemplateBlock& block) {
  const bool fields = block.kind == TemplateBlock::Kind::Fields;
  CheckAttributes(xml, {"widths", "align", "if", "size", "numbering"});
  const auto attributes = xml.attributes();
  if (attributes.hasAttribute(QLatin1String("widths"))) {
    for (const auto& part : attributes.value(QLatin1String("widths")).split(u',')) {
      const double width = ReadMm(xml, part.toString().trimmed(), "widths");
      if (width <= 0) Fail(xml, QStringLiteral("ширина столбца должна быть больше нуля"));
      block.widths.push_back(width);
    }
  }
  if (attributes.hasAttribute(QLatin1String("align")))
    for (const auto& part : attributes.value(QLatin1String("align")).split(u','))
      block.aligns.push_back(ReadAlign(xml, part));
  block.condition = ReadCondition(xml, attributes.value(QLatin1String("if")).toString());
  if (attributes.hasAttribute(QLatin1String("size")))
    block.fontSize = ReadMm(xml, attributes.value(QLatin1String("size")).toString(), "size");
  if (!fields) block.numbering = attributes.value(QLatin1String("numbering")).toString();
  while (xml.readNextStartElement()) {
    const auto name = xml.name();
    if (name == u"head" && !fields) {
      CheckAttributes(xml, {});
      block.header = SplitCells(ReadText(xml));
    } else if (name == u"row") {
      CheckAttributes(xml, {"if"});
      TemplateRow row;
      row.condition = ReadCondition(xml, xml.attributes().value(QLatin1String("if")).toString());
      row.cells = SplitCells(ReadText(xml));
      block.rows.push_back(std::move(row));
    } else if (name == u"group" && !fields) {
      CheckAttributes(xml, {"if"});
      TemplateRow row;
      row.kind = TemplateRow::Kind::Group;
      row.condition = ReadCondition(xml, xml.attributes().value(QLatin1String("if")).toString());
      row.cells = QStringList{CollapseBlanks(ReadText(xml))};
      block.rows.push_back(std::move(row));
    } else {
      Fail(xml, QStringLiteral("неизвестный элемент <%1> в таблице").arg(name));
    }
  }
  ThrowIfBroken(xml);
  if (block.widths.empty()) Fail(xml, QStringLiteral("у таблицы не заданы ширины столбцов (widths)"));
  const auto columns = static_cast<qsizetype>(block.widths.size());
  if (!block.aligns.empty() && static_cast<qsizetype>(block.aligns.size()) != columns)
    Fail(xml, QStringLiteral("число выравниваний (align) не равно числу столбцов"));
  if (!block.header.isEmpty() && block.header.size() != columns)
    Fail(xml, QStringLiteral("в заголовке таблицы %1 ячеек вместо %2").arg(block.header.size()).arg(columns));
  const qsizetype rowCells = block.numbering.isEmpty() ? columns : columns - 1;
  if (rowCells < 1) Fail(xml, QStringLiteral("нумерованной таблице нужно больше одного столбца"));
  for (const TemplateRow& row : block.rows)
    if (row.kind == TemplateRow::Kind::Cells && row.cells.size() != rowCells)
      Fail(xml, QStringLiteral("в строке таблицы \"%1\" %2 ячеек вместо %3")
                    .arg(row.cells.join(QLatin1Char('|')), QString::number(row.cells.size()),
                         QString::number(rowCells)));
}

TemplateBlock ReadBlock(QXmlStreamReader& xml) {
  TemplateBlock block;
  const auto name = xml.name();
  const auto attributes = xml.attributes();
  const auto textBlock = [&](TemplateBlock::Kind kind) {
    CheckAttributes(xml, {"if", "size", "bold", "align"});
    block.kind = kind;
    block.condition = ReadCondition(xml, attributes.value(QLatin1String("if")).toString());
    if (attributes.hasAttribute(QLatin1String("size")))
      block.fontSize = ReadMm(xml, attributes.value(QLatin1String("size")).toString(), "size");
    if (attributes.hasAttribute(QLatin1String("bold")))
      block.bold = ReadFlag(xml, attributes.value(QLatin1String("bold")).toString());
    if (attributes.hasAttribute(QLatin1String("align")))
      block.align = ReadAlign(xml, attributes.value(QLatin1String("align")));
    block.text = ReadText(xml);
  };
  if (name == u"title") {
    textBlock(TemplateBlock::Kind::Title);
  } else if (name == u"subtitle") {
    textBlock(TemplateBlock::Kind::Subtitle);
  } else if (name == u"heading") {
    textBlock(TemplateBlock::Kind::Heading);
  } else if (name == u"text") {
    textBlock(TemplateBlock::Kind::Text);
  } else if (name == u"table") {
    block.kind = TemplateBlock::Kind::Table;
    ReadTable(xml, block);
  } else if (name == u"fields") {
    block.kind = TemplateBlock::Kind::Fields;
    ReadTable(xml, block);
  } else if (name == u"spring") {
    CheckAttributes(xml, {"if", "height", "outer", "wire", "turns", "body", "leg1", "leg2", "alpha1", "alpha2", "alpha3"});
    block.kind = TemplateBlock::Kind::Spring;
    block.condition = ReadCondition(xml, attributes.value(QLatin1String("if")).toString());
    block.height = ReadMm(xml, attributes.value(QLatin1String("height")).toString(), "height");
    if (block.height < 20) Fail(xml, QStringLiteral("рисунок пружины ниже 20 мм"));
    for (const char* key : {"outer", "wire", "turns", "body", "leg1", "leg2", "alpha1", "alpha2", "alpha3"}) {
      const QString value = attributes.value(QLatin1String(key)).toString();
      CheckReferences(xml, value);
      block.values.insert(QLatin1String(key), value);
    }
    xml.skipCurrentElement();
  } else if (name == u"diagram") {
    // The torque-angle characteristic with its points 1, 2, 3, drawn in lines and texts.
    CheckAttributes(xml, {"if", "height", "m1", "m2", "m3", "alpha1", "alpha2", "alpha3", "xlabel", "ylabel"});
    block.kind = TemplateBlock::Kind::Diagram;
    // The axis captions travel as a header row, so that the dictionary translates them like any caption.
    block.header = QStringList{CollapseBlanks(attributes.value(QLatin1String("xlabel")).toString()),
                               CollapseBlanks(attributes.value(QLatin1String("ylabel")).toString())};
    block.condition = ReadCondition(xml, attributes.value(QLatin1String("if")).toString());
    block.height = ReadMm(xml, attributes.value(QLatin1String("height")).toString(), "height");
    if (block.height < 30) Fail(xml, QStringLiteral("диаграмма ниже 30 мм"));
    for (const char* key : {"m1", "m2", "m3", "alpha1", "alpha2", "alpha3"}) {
      const QString value = attributes.value(QLatin1String(key)).toString();
      CheckReferences(xml, value);
      block.values.insert(QLatin1String(key), value);
    }
    xml.skipCurrentElement();
  } else if (name == u"space") {
    CheckAttributes(xml, {"height"});
    block.kind = TemplateBlock::Kind::Space;
    block.height = ReadMm(xml, attributes.value(QLatin1String("height")).toString(), "height");
    xml.skipCurrentElement();
  } else if (name == u"pagebreak") {
    CheckAttributes(xml, {});
    block.kind = TemplateBlock::Kind::PageBreak;
    xml.skipCurrentElement();
  } else {
    Fail(xml, QStringLiteral("неизвестный элемент <%1>").arg(name));
  }
  return block;
}

void ReadBlocks(QXmlStreamReader& xml, std::vector<TemplateBlock>& into) {
  while (xml.readNextStartElement()) into.push_back(ReadBlock(xml));
  ThrowIfBroken(xml);
}

void ReadPage(QXmlStreamReader& xml, ReportTemplate& report) {
  const auto attributes = xml.attributes();
  const QString size = attributes.value(QLatin1String("page")).toString();
  if (!size.isEmpty() && size.compare(QLatin1String("A4"), Qt::CaseInsensitive) != 0)
    Fail(xml, QStringLiteral("поддерживается только формат листа A4, а не \"%1\"").arg(size));
  const QString orientation = attributes.value(QLatin1String("orientation")).toString();
  if (orientation == u"landscape") {
    report.pageWidth = 297;
    report.pageHeight = 210;
  } else if (!orientation.isEmpty() && orientation != u"portrait") {
    Fail(xml, QStringLiteral("неизвестная ориентация листа \"%1\"").arg(orientation));
  }
  if (attributes.hasAttribute(QLatin1String("margins"))) {
    const auto parts = attributes.value(QLatin1String("margins")).split(u',');
    if (parts.size() != 4) Fail(xml, QStringLiteral("поля листа (margins) задаются четырьмя числами"));
    report.marginLeft = ReadMm(xml, parts[0].toString().trimmed(), "margins");
    report.marginTop = ReadMm(xml, parts[1].toString().trimmed(), "margins");
    report.marginRight = ReadMm(xml, parts[2].toString().trimmed(), "margins");
    report.marginBottom = ReadMm(xml, parts[3].toString().trimmed(), "margins");
    if (report.marginLeft + report.marginRight > report.pageWidth - 50 ||
        report.marginTop + report.marginBottom > report.pageHeight - 50)
      Fail(xml, QStringLiteral("поля листа не оставляют места для текста"));
  }
}

void CollectVariables(const QString& text, QStringList& names) {
  for (const QString& name : VariablesOf(text))
    if (!name.startsWith(QLatin1Char('#')) && !names.contains(name)) names.push_back(name);
}

void CollectConditions(const QString& condition, QStringList& names) {
  for (const QString& name : ConditionNames(condition))
    if (!names.contains(name)) names.push_back(name);
}


}  // namespace

std::unique_ptr<ReportTemplate> ParseTemplate(const QByteArray& data, QString* error) {
  QXmlStreamReader xml(data);
  auto report = std::make_unique<ReportTemplate>();
  try {
    if (data.trimmed().isEmpty()) throw ParseError{QStringLiteral("файл пуст")};
    if (!xml.readNextStartElement()) {
      ThrowIfBroken(xml);
      throw ParseError{QStringLiteral("в файле нет элементов")};
    }
    if (xml.name() != u"report") Fail(xml, QStringLiteral("шаблон должен начинаться элементом <report>"));
    CheckAttributes(xml, {"name", "title", "page", "orientation", "margins", "font", "font-size"});
    const auto attributes = xml.attributes();
    report->name = attributes.value(QLatin1String("name")).toString();
    report->title = attributes.value(QLatin1String("title")).toString();
    if (attributes.hasAttribute(QLatin1String("font")))
      report->fontFamily = attributes.value(QLatin1String("font")).toString();
    if (attributes.hasAttribute(QLatin1String("font-size"))) {
      report->fontSize = ReadMm(xml, attributes.value(QLatin1String("font-size")).toString(), "font-size");
      if (report->fontSize < 5 || report->fontSize > 20) Fail(xml, QStringLiteral("размер шрифта вне 5..20"));
    }
    ReadPage(xml, *report);
    while (xml.readNextStartElement()) {
      if (xml.name() == u"header") {
        CheckAttributes(xml, {});
        ReadBlocks(xml, report->header);
      } else if (xml.name() == u"footer") {
        CheckAttributes(xml, {});
        ReadBlocks(xml, report->footer);
      } else if (xml.name() == u"body") {
        CheckAttributes(xml, {});
        ReadBlocks(xml, report->body);
      } else {
        report->body.push_back(ReadBlock(xml));
      }
    }
    ThrowIfBroken(xml);
    for (const auto* part : {&report->header, &report->footer})
      for (const TemplateBlock& block : *part)
        if (block.kind == TemplateBlock::Kind::Table || block.kind == TemplateBlock::Kind::Fields ||
            block.kind == TemplateBlock::Kind::Spring || block.kind == TemplateBlock::Kind::Diagram ||
            block.kind == TemplateBlock::Kind::PageBreak)
          throw ParseError{QStringLiteral("в колонтитуле допускаются только тексты и пробелы")};
    if (report->body.empty()) throw ParseError{QStringLiteral("в шаблоне нет содержимого")};
  } catch (const ParseError& fault) {
    if (error) *error = fault.text;
    return nullptr;
  }
  return report;
}

QString RoundedNumber(double x, int decimals) {
  if (!std::isfinite(x)) return QString::number(x, 'f', decimals);
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed);
  if (ec != std::errc()) return QString::number(x, 'f', decimals);
  std::string digits(buffer, end);  // shortest text that reads back as |x|: "12.075"
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  digits.append(static_cast<std::size_t>(decimals + 1), '0');
  const bool up = digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  digits.resize(point + 1 + static_cast<std::size_t>(decimals));
  if (decimals == 0) digits.pop_back();
  if (up) {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  // A value that rounds to zero has no sign: "-0,00" means nothing to a reader.
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  if (std::signbit(x) && !zero) digits.insert(digits.begin(), '-');
  return QString::fromStdString(digits);
}

QStringList VariablesOf(const QString& text) {
  QStringList names;
  ForEachReference(text, [&](const QString& inner) {
    const auto reference = ParseReference(inner, nullptr);
    if (!reference) return;
    if (!reference->first.isEmpty()) names.push_back(reference->first);
    if (!reference->second.isEmpty()) names.push_back(reference->second);
  });
  return names;
}

namespace {

// A number with `decimals` decimals and `separator`, or the value unchanged when it is not a number.
QString FormatNumber(const QString& value, int decimals, QChar separator) {
  bool ok = false;
  const double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok || value.isEmpty()) return value;
  return RoundedNumber(number, decimals).replace(QLatin1Char('.'), separator);
}

}  // namespace

namespace {

QString TranslatedText(const QString& text, const std::function<QString(const QString&)>& translate) {
  if (text.trimmed().isEmpty()) return text;
  const QString translated = translate(text);
  bool valid = true;
  ForEachReference(translated, [&](const QString& inner) { valid = valid && ParseReference(inner, nullptr); });
  return valid ? translated : text;
}

void TranslateBlocks(std::vector<TemplateBlock>& blocks, bool running,
                     const std::function<QString(const QString&)>& translate) {
  for (TemplateBlock& block : blocks) {
    if (running) {
      QStringList parts = block.text.split(QLatin1Char('|'));
      for (QString& part : parts) part = TranslatedText(part, translate);
      block.text = parts.join(QLatin1Char('|'));
    } else {
      block.text = TranslatedText(block.text, translate);
    }
    for (QString& cell : block.header) cell = TranslatedText(cell, translate);
    for (TemplateRow& row : block.rows)
      for (QString& cell : row.cells) cell = TranslatedText(cell, translate);
  }
}

}  // namespace

void TranslateTemplate(ReportTemplate& t, const std::function<QString(const QString&)>& translate) {
  t.title = TranslatedText(t.title, translate);
  TranslateBlocks(t.header, true, translate);
  TranslateBlocks(t.footer, true, translate);
  TranslateBlocks(t.body, false, translate);
}

QString ExpandText(const QString& text, const std::function<QString(const QString&)>& value,
                   QChar decimalSeparator) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != QLatin1Char('[')) {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
      out += QLatin1Char('[');
      i += 2;
      continue;
    }
    const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0) {  // an unclosed bracket is text
      out += text.mid(i);
      break;
    }
    QString inner = text.mid(i + 1, close - i - 1);
    int decimals = -1;
    const qsizetype colon = inner.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
      bool ok = false;
      const int d = inner.mid(colon + 1).toInt(&ok);
      if (ok && d >= 0 && d <= 9) decimals = d;
      inner.truncate(colon);
    }
    const auto reference = ParseReference(inner, nullptr);
    QString answer;
    if (reference && (!reference->second.isEmpty() || reference->factor > 0)) {
      // A difference of two numbers or a product with the factor; empty when a side is not a number.
      const auto a = AsNumber(value(reference->first));
      const auto b = reference->factor > 0 ? std::optional<double>(0.0) : AsNumber(value(reference->second));
      if (a && b) {
        answer = QString::number(reference->factor > 0 ? *a * reference->factor : *a - *b, 'f', 9);
        while (answer.endsWith(QLatin1Char('0'))) answer.chop(1);
        if (answer.endsWith(QLatin1Char('.'))) answer.chop(1);
        if (answer == u"-0") answer = QStringLiteral("0");
      }
    } else if (reference) {
      answer = value(inner);
    }
    out += decimals >= 0 ? FormatNumber(answer, decimals, decimalSeparator) : answer;
    i = close + 1;
  }
  return out;
}

bool CheckCondition(const QString& condition, QString* error) {
  QString reason;
  ParseTerms(condition, &reason);
  if (!reason.isEmpty() && error) *error = reason;
  return reason.isEmpty();
}

QStringList ConditionNames(const QString& condition) {
  QStringList names;
  for (const Term& term : ParseTerms(condition, nullptr))
    for (const QString& side : {term.left, term.right})
      if (!side.isEmpty() && !AsNumber(side) && !side.startsWith(QLatin1Char('#')) && !names.contains(side))
        names.push_back(side);
  return names;
}

bool EvaluateCondition(const QString& condition, const std::function<QString(const QString&)>& value) {
  QString reason;
  const std::vector<Term> terms = ParseTerms(condition, &reason);
  if (!reason.isEmpty()) return false;
  const auto number = [&](const QString& side) { return AsNumber(side) ? AsNumber(side) : AsNumber(value(side)); };
  for (const Term& term : terms) {
    if (term.op.isEmpty()) {
      const QString v = value(term.left);
      const auto x = AsNumber(v);
      const bool has = !v.trimmed().isEmpty() && !(x && *x == 0);
      if (has == term.negated) return false;
      continue;
    }
    const auto a = number(term.left), b = number(term.right);
    if (!a || !b) return false;
    const QString& op = term.op;
    bool holds = false;
    if (op == u"lt" || op == u"<") holds = *a < *b;
    else if (op == u"le" || op == u"<=") holds = *a <= *b;
    else if (op == u"gt" || op == u">") holds = *a > *b;
    else if (op == u"ge" || op == u">=") holds = *a >= *b;
    else if (op == u"eq" || op == u"=") holds = *a == *b;
    else holds = *a != *b;
    if (!holds) return false;
  }
  return true;
}

QStringList ReportTemplate::Variables() const {
  QStringList names;
  for (const auto* part : {&header, &footer, &body}) {
    for (const TemplateBlock& block : *part) {
      CollectConditions(block.condition, names);
      CollectVariables(block.text, names);
      for (const QString& cell : block.header) CollectVariables(cell, names);
      for (const TemplateRow& row : block.rows) {
        CollectConditions(row.condition, names);
        for (const QString& cell : row.cells) CollectVariables(cell, names);
      }
      for (const QString& v : block.values) CollectVariables(v, names);
    }
  }
  return names;
}

}  // namespace spr::report
