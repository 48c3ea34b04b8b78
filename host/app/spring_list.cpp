// Reading a spring list: fields split without a shell, each line checked as a "--spring" command line.
#include "spring_list.h"

#include "command_line.h"
#include "spring_batch.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace tvhost::app {

bool SplitListLine(const QString& line, QStringList& fields, QString& error) {
  fields.clear();
  QString field;
  bool inField = false;  // a field has begun (an empty "" is a field too)
  enum class Quote { None, Single, Double } quote = Quote::None;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quote == Quote::Single) {
      if (c == QLatin1Char('\'')) quote = Quote::None;
      else field += c;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 >= line.size()) {
        error = QStringLiteral("обратная косая черта в конце строки");
        return false;
      }
      const QChar next = line[i + 1];
      // Inside "..." a backslash before anything else stands for itself, so "C:\dir" reads as written.
      if (quote == Quote::Double && next != QLatin1Char('"') && next != QLatin1Char('\\')) {
        field += c;
      } else {
        field += next;
        ++i;
      }
      inField = true;
      continue;
    }
    if (quote == Quote::Double) {
      if (c == QLatin1Char('"')) quote = Quote::None;
      else field += c;
      continue;
    }
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (inField) fields << field;
      field.clear();
      inField = false;
    } else if (c == QLatin1Char('"')) {
      quote = Quote::Double;
      inField = true;
    } else if (c == QLatin1Char('\'')) {
      quote = Quote::Single;
      inField = true;
    } else {
      field += c;
      inField = true;
    }
  }
  if (quote != Quote::None) {
    error = QStringLiteral("не закрыта кавычка");
    return false;
  }
  if (inField) fields << field;
  return true;
}

namespace {

const QString kLineUsage = QStringLiteral("строка списка: ФАЙЛ.dat_crs detail|assembly|report|model ФАЙЛ [ключи]");

// The line's fields as the single command's arguments; the reason in `entry.error` when they are not.
void ReadEntry(const QString& text, SpringListEntry& entry) {
  QStringList fields;
  QString error;
  if (!SplitListLine(text, fields, error)) {
    entry.error = error;
    return;
  }
  if (fields.size() < 3) {
    entry.error = kLineUsage;
    return;
  }
  const QString& kind = fields[1];
  if (kind != QLatin1String("detail") && kind != QLatin1String("assembly") && kind != QLatin1String("report") &&
      kind != QLatin1String("model")) {
    entry.error = QStringLiteral("неизвестный вид построения: %1 (detail, assembly, report, model)").arg(kind);
    return;
  }
  entry.output = fields[2];
  entry.arguments = QStringList{QStringLiteral("--spring"), fields[0], QStringLiteral("--") + kind, fields[2]} +
                    fields.mid(3);
  // The same parser as "tvhost --spring", so that every option of the single command works in a line.
  CommandLine parsed;
  ParseSpringArguments(QStringList{QStringLiteral("tvhost")} + entry.arguments, 1, parsed);
  if (!parsed.error.isEmpty()) entry.error = parsed.error;
  // The library is the whole list's; a line of its own would not be built with it.
  else if (!parsed.library.isEmpty()) entry.error = QStringLiteral("ключ --library не допускается в строке списка");
}

}  // namespace

QList<SpringListEntry> ParseSpringList(const QByteArray& text) {
  QList<SpringListEntry> entries;
  QHash<QString, int> outputs;  // cleaned absolute path -> line number
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QByteArray bytes = lines[n];
    if (bytes.endsWith('\r')) bytes.chop(1);
    const QString line = QString::fromUtf8(bytes);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    SpringListEntry entry;
    entry.lineNumber = static_cast<int>(n + 1);
    if (bytes.contains('\0')) entry.error = QStringLiteral("строка содержит нулевой байт");
    else ReadEntry(line, entry);
    if (entry.error.isEmpty()) {
      const QString key = QDir::cleanPath(QFileInfo(entry.output).absoluteFilePath());
      if (const auto seen = outputs.constFind(key); seen != outputs.constEnd())
        entry.error = QStringLiteral("файл %1 уже строится в строке %2").arg(entry.output).arg(*seen);
      else outputs.insert(key, entry.lineNumber);
    }
    entries << entry;
  }
  return entries;
}

}  // namespace tvhost::app
