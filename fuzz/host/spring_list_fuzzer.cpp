// libFuzzer target of the spring list's reader: any bytes as "tvhost --spring-list" reads them, no spring
// built. Every line it keeps is numbered within the list and in order; a line it takes is the single
// command's arguments for its fields ("--spring INPUT --KIND OUTPUT options") with an OUTPUT no line
// before it names, and its fields, quoted again, split back to the same fields.
#include "spring_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cstdint>
#include <cstdlib>

using tvhost::app::ParseSpringList;
using tvhost::app::SplitListLine;

namespace {

// A field as a list line writes it so that nothing in it is read: in '...', a quote of its own as '\''.
QString Quoted(const QString& field) {
  QString out = field;
  out.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + out + QLatin1Char('\'');
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype lines = text.count('\n') + 1;
  const QList<tvhost::app::SpringListEntry> entries = ParseSpringList(text);
  int previous = 0;
  QSet<QString> outputs;
  for (const auto& entry : entries) {
    Check(entry.lineNumber > previous && entry.lineNumber <= lines);
    previous = entry.lineNumber;
    if (!entry.error.isEmpty()) continue;
    const QStringList& a = entry.arguments;
    Check(a.size() >= 4 && a[0] == QLatin1String("--spring") && a[3] == entry.output && !entry.output.isEmpty());
    Check(a[2] == QLatin1String("--detail") || a[2] == QLatin1String("--assembly") ||
          a[2] == QLatin1String("--report") || a[2] == QLatin1String("--model"));
    const QString key = QDir::cleanPath(QFileInfo(entry.output).absoluteFilePath());
    Check(!outputs.contains(key));
    outputs.insert(key);
    // The fields once more as a line: INPUT KIND OUTPUT options, each quoted.
    QStringList fields{a[1], a[2].mid(2), a[3]};
    fields += a.mid(4);
    QStringList quoted;
    for (const QString& f : fields) quoted << Quoted(f);
    QStringList again;
    QString error;
    Check(SplitListLine(quoted.join(QLatin1Char(' ')), again, error));
    Check(again == fields);
  }
  // Any single line, split on its own: a refusal always says why; fields never hold an unquoted blank.
  const qsizetype end = text.indexOf('\n');
  const QString first = QString::fromUtf8(end < 0 ? text : text.left(end));
  QStringList fields;
  QString error;
  if (!SplitListLine(first, fields, error)) Check(!error.isEmpty());
  else if (!first.contains(QLatin1Char('"')) && !first.contains(QLatin1Char('\'')) && !first.contains(QLatin1Char('\\')))
    for (const QString& f : fields) Check(!f.contains(QLatin1Char(' ')) && !f.contains(QLatin1Char('\t')) && !f.isEmpty());
  return 0;
}
