// Parsing of tvhost's arguments and the batch export.
#include "command_line.h"

#include "export.h"
#include "host_control.h"
#include "host_language.h"
#include "spring_batch.h"
#include "spring_rebuild.h"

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
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      line.help = true;
      return line;
    } else if (a == QLatin1String("--library")) {
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral("использование: tvhost --library ФАЙЛ_БИБЛИОТЕКИ");
        return line;
      }
      line.library = arguments[++i];
    } else if (a == QLatin1String("--spring-list")) {
      line.springListRun = true;  // a fault of the list's own arguments is bad input (exit code 2) too
      if (i + 1 >= arguments.size()) {
        line.error = QStringLiteral(
            "использование: tvhost --spring-list СПИСОК|- [--jobs N] [--line-timeout СЕКУНДЫ] [--library ФАЙЛ]");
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
    } else if (a == QLatin1String("--line-timeout")) {
      line.springListRun = true;
      bool ok = false;
      const double seconds = i + 1 < arguments.size() ? arguments[i + 1].toDouble(&ok) : 0;
      // The comparisons also refuse a NaN.
      if (!ok || !(seconds > 0) || !(seconds <= kMaxLineTimeout)) {
        line.error = QStringLiteral("время строки --line-timeout: число секунд больше 0 и не больше %1").arg(kMaxLineTimeout);
        return line;
      }
      line.lineTimeout = seconds;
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
    line.error = QStringLiteral("ключи --jobs и --line-timeout действуют только со списком --spring-list");
  return line;
}

QString UsageText() {
  const QStringList lines = {
      QStringLiteral("Использование: tvhost [ДОКУМЕНТ.tvd]"),
      QStringLiteral("  или: tvhost --export ДОКУМЕНТ.tvd ФАЙЛ(.dxf|.svg|.pdf)"),
      QStringLiteral("  или: tvhost --spring ФАЙЛ.dat_crs ВИД ВЫХОД [КЛЮЧИ]"),
      QStringLiteral("  или: tvhost --rebuild ДОКУМЕНТ.tvd [--spring ФАЙЛ.dat_crs [--variant K]] ВЫХОД"),
      QStringLiteral("  или: tvhost --spring-list СПИСОК|- [--jobs N] [--line-timeout СЕКУНДЫ]"),
      QString(),
      QStringLiteral("Без ключей открывает окно хоста, с документом — и этот документ."),
      QString(),
      QStringLiteral("Вид и выход построения пружины без окна:"),
      QStringLiteral("  --detail ФАЙЛ(.tvd|.dxf|.svg|.pdf)    чертёж детали"),
      QStringLiteral("  --assembly ФАЙЛ(.tvd|.dxf|.svg|.pdf)  пружина на сборочном чертеже"),
      QStringLiteral("  --model ФАЙЛ(.step|.stl|.tvd)         модель детали"),
      QStringLiteral("  --report ФАЙЛ.pdf                     расчётный отчёт"),
      QStringLiteral("Ключи построения:"),
      QStringLiteral("  --variant K          вариант проектного расчёта (1 — первый)"),
      QStringLiteral("  --hook-left S        вид левого зацепа"),
      QStringLiteral("  --hook-right S       вид правого зацепа"),
      QStringLiteral("  --orientation O      ориентация зацепов"),
      QStringLiteral("  --scale M:N          масштаб чертежа"),
      QStringLiteral("  --no-stamp           без основной надписи"),
      QStringLiteral("  --no-requirements    без технических требований"),
      QStringLiteral("  --no-diagram         без диаграммы нагружения"),
      QStringLiteral("  --bom                с объектом спецификации"),
      QStringLiteral("Список пружин, по строке ФАЙЛ.dat_crs detail|assembly|report|model ВЫХОД [КЛЮЧИ]:"),
      QStringLiteral("  --jobs N             рабочих процессов (по умолчанию по числу процессоров)"),
      QStringLiteral("  --line-timeout С     предел времени строки в секундах (по умолчанию 600)"),
      QStringLiteral("Общие ключи:"),
      QStringLiteral("  --library ФАЙЛ       библиотека пружин вместо установленной"),
      QStringLiteral("  -h, --help           эта справка"),
      QStringLiteral("  --version            версия программы"),
  };
  QStringList shown;
  for (const QString& line : lines) shown << (line.isEmpty() ? line : HostText(line));
  return shown.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int RunExport(const CommandLine& line) {
  std::string error;
  Document* doc = control::OpenDocument(line.document.toStdString(), error);
  if (!doc) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(QString::fromStdString(error))));
    return 2;
  }
  if (!exporting::ExportDocument(*doc, line.output.toStdString(), error)) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(QString::fromStdString(error))));
    return 3;
  }
  return 0;
}

}  // namespace tvhost::app
