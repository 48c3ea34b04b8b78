// The list of "tvhost --spring-list LIST": one spring a line, "INPUT.dat_crs KIND OUTPUT [options]" with KIND
// detail, assembly, report or model and the options of "tvhost --spring". Blank lines and lines that begin
// with "#" are skipped.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvhost::app {

// Splits a line into its fields as a shell would split words, but expands nothing and runs nothing: blanks
// and tabs separate, "..." and '...' keep blanks in a field, a backslash takes the next character as it is
// (inside "..." only before " and \). False with `error` for an open quote or a trailing backslash.
bool SplitListLine(const QString& line, QStringList& fields, QString& error);

struct SpringListEntry {
  int lineNumber = 0;     // 1-based, in the list
  QString output;         // the line's OUTPUT (empty when the line could not be read)
  QStringList arguments;  // "--spring INPUT --KIND OUTPUT options...", as the single command takes them
  QString error;          // non-empty: the line is refused with this reason (code 2)
};

// Reads the list (UTF-8); every line is checked with the parser of the single command, and a line that
// names the OUTPUT of a line before it is refused (both would write the same file).
QList<SpringListEntry> ParseSpringList(const QByteArray& text);

}  // namespace tvhost::app
