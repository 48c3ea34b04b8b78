// Parsing of tvhost's arguments and the batch export.
#include "command_line.h"

#include "export.h"
#include "spring_batch.h"
#include "spring_rebuild.h"
#include "host_control.h"

#include <cstdio>

namespace tvhost::app {

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--export")) {
      if (i + 2 >= arguments.size()) {
        line.error = QStringLiteral("использование: tvhost --export ДОКУМЕНТ ФАЙЛ(.dxf|.svg|.pdf)");
        return line;
      }
      line.exportOnly = true;
      line.document = arguments[++i];
      line.output = arguments[++i];
    } else if (a == QLatin1String("--version")) {
      line.version = true;
    } else if (a == QLatin1String("--library")) {
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral("использование: tvhost --library ФАЙЛ_БИБЛИОТЕКИ");
        return line;
      }
      line.library = arguments[++i];
    } else if (a == QLatin1String("--spring-list")) {
      line.springListRun = true;  // a fault of the list's own arguments is bad input (exit code 2) too
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral("использование: tvhost --spring-list СПИСОК|- [--jobs N] [--library ФАЙЛ]");
        return line;
      }
      line.springList = arguments[++i];
    } else if (a == QLatin1String("--jobs")) {
      line.springListRun = true;
      bool ok = false;
      const int jobs = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
      if (!ok || jobs < 1 || jobs > kMaxSpringJobs) {
        line.error = QStringLiteral("число процессов --jobs: целое от 1 до %1").arg(kMaxSpringJobs);
        return line;
      }
      line.jobs = jobs;
      ++i;
    } else if (a == QLatin1String("--spring")) {
      ParseSpringArguments(arguments, i, line);  // takes the rest of the line
      return line;
    } else if (a == QLatin1String("--rebuild")) {
      ParseRebuildArguments(arguments, i, line);  // takes the rest of the line
      return line;
    } else if (a.startsWith(QLatin1String("--"))) {
      line.error = QStringLiteral("неизвестный ключ: %1").arg(a);
      return line;
    } else if (line.document.isEmpty()) {
      line.document = a;
    }
  }
  if (line.springListRun && line.springList.isEmpty() && line.error.isEmpty())
    line.error = QStringLiteral("ключ --jobs действует только со списком --spring-list");
  return line;
}

int RunExport(const CommandLine& line) {
  std::string error;
  Document* doc = control::OpenDocument(line.document.toStdString(), error);
  if (!doc) {
    std::fprintf(stderr, "tvhost: %s\n", error.c_str());
    return 2;
  }
  if (!exporting::ExportDocument(*doc, line.output.toStdString(), error)) {
    std::fprintf(stderr, "tvhost: %s\n", error.c_str());
    return 3;
  }
  return 0;
}

}  // namespace tvhost::app
