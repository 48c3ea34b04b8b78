// The arguments of "tvhost --spring", read alike by the single command and by every line of a spring list.
#include "spring_batch.h"

#include <QFileInfo>

namespace tvhost::app {

namespace {

const QString kUsage = QStringLiteral(
    "использование: tvhost --spring ФАЙЛ.dat_crs --detail|--assembly ФАЙЛ(.tvd|.dxf|.svg|.pdf) | --report ФАЙЛ.pdf "
    "| --model ФАЙЛ(.step|.stl|.tvd) "
    "[--variant K] [--hook-left S] [--hook-right S] [--leg-left L] [--leg-right L] [--orientation O] "
    "[--hand left|right] [--scale M:N] [--accuracy 1..3] [--tolerance torque|angle] [--no-stamp] "
    "[--no-requirements] [--no-diagram] [--bom]");

}  // namespace

void ParseSpringArguments(const QStringList& arguments, int i, CommandLine& line) {
  line.springBatch = true;
  if (i + 1 >= arguments.size()) {
    line.error = kUsage;
    return;
  }
  line.springItems << QStringLiteral("input=") + arguments[++i];
  bool haveOutput = false;
  // Options with a value and the library's key for them.
  const QList<std::pair<QString, QString>> valued = {
      {QStringLiteral("--variant"), QStringLiteral("variant")},
      {QStringLiteral("--hook-left"), QStringLiteral("hook-left")},
      {QStringLiteral("--hook-right"), QStringLiteral("hook-right")},
      {QStringLiteral("--orientation"), QStringLiteral("orientation")},
      {QStringLiteral("--scale"), QStringLiteral("scale")},
      {QStringLiteral("--hand"), QStringLiteral("hand")},
      {QStringLiteral("--leg-left"), QStringLiteral("leg-left")},
      {QStringLiteral("--leg-right"), QStringLiteral("leg-right")},
      {QStringLiteral("--accuracy"), QStringLiteral("accuracy")},
      {QStringLiteral("--tolerance"), QStringLiteral("tolerance")}};
  for (++i; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool last = i + 1 >= arguments.size();
    if (a == QLatin1String("--detail") || a == QLatin1String("--assembly") || a == QLatin1String("--report") ||
        a == QLatin1String("--model")) {
      if (last || haveOutput) {
        line.error = kUsage;
        return;
      }
      haveOutput = true;
      line.springOutput = arguments[++i];
      line.springItems << QStringLiteral("kind=") + a.mid(2);
      if (a == QLatin1String("--report")) line.springItems << QStringLiteral("output=") + line.springOutput;
      const QString suffix = QFileInfo(line.springOutput).suffix().toLower();
      const QStringList allowed =
          a == QLatin1String("--report") ? QStringList{QStringLiteral("pdf")}
          : a == QLatin1String("--model")
              ? QStringList{QStringLiteral("step"), QStringLiteral("stp"), QStringLiteral("stl"), QStringLiteral("tvd")}
              : QStringList{QStringLiteral("tvd"), QStringLiteral("dxf"), QStringLiteral("svg"), QStringLiteral("pdf")};
      if (!allowed.contains(suffix)) {
        line.error = QStringLiteral("неизвестный тип выходного файла: %1").arg(line.springOutput);
        return;
      }
      continue;
    }
    if (a == QLatin1String("--library")) {
      if (last) {
        line.error = QStringLiteral("использование: tvhost --library ФАЙЛ_БИБЛИОТЕКИ");
        return;
      }
      line.library = arguments[++i];
      continue;
    }
    bool known = false;
    for (const auto& [option, key] : valued) {
      if (a != option) continue;
      known = true;
      if (last) {
        line.error = QStringLiteral("не указано значение ключа %1").arg(a);
        return;
      }
      line.springItems << key + QLatin1Char('=') + arguments[++i];
    }
    if (known) continue;
    if (a == QLatin1String("--no-stamp")) line.springItems << QStringLiteral("stamp=0");
    else if (a == QLatin1String("--no-requirements")) line.springItems << QStringLiteral("requirements=0");
    else if (a == QLatin1String("--no-diagram")) line.springItems << QStringLiteral("diagram=0");
    else if (a == QLatin1String("--bom")) line.springItems << QStringLiteral("bom=1");
    else {
      line.error = QStringLiteral("неизвестный ключ: %1").arg(a);
      return;
    }
  }
  if (!haveOutput) line.error = kUsage;
}

}  // namespace tvhost::app
