// The batch build of a spring: arguments, the library's batch export, the written file.
#include "spring_batch.h"

#include "export.h"
#include "host_control.h"
#include "host_language.h"
#include "library_loader.h"
#include "part_control.h"

#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

namespace tvhost::app {

namespace {

const QString kUsage = QStringLiteral(
    "использование: tvhost --spring ФАЙЛ.dat_crs --detail|--assembly ФАЙЛ(.tvd|.dxf|.svg|.pdf) | --report ФАЙЛ.pdf "
    "| --model ФАЙЛ(.step|.stl|.tvd) "
    "[--variant K] [--hook-left S] [--hook-right S] [--leg-left L] [--leg-right L] [--orientation O] "
    "[--hand left|right] [--scale M:N] [--accuracy 1..3] [--tolerance torque|angle] [--no-stamp] "
    "[--no-requirements] [--no-diagram] [--bom]");

using BatchEntry = std::int32_t (*)(const char* const*, std::int32_t, char*, std::int32_t);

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

int RunSpringBatch(const CommandLine& line, const QString& libraryPath) {
  ApplicationLibrary library;
  QString loadError;
  if (!library.Load(libraryPath, loadError)) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(loadError)));
    return 3;
  }
  auto entry = reinterpret_cast<BatchEntry>(library.Symbol("SPRINGBATCH"));
  if (!entry) {
    std::fprintf(stderr, "tvhost: %s\n",
                 qPrintable(HostText(QStringLiteral("библиотека не умеет строить пружину без окна: %1").arg(libraryPath))));
    return 3;
  }
  // The scripted input places at the origin, unturned, and accepts a bill-of-materials entry as it stands.
  ScriptedInputSource input;
  input.PushPlacement(0, 0, 0);
  input.PushSpecificationAnswer(true);
  control::SetInputSource(&input);
  control::SetRunningLibrary(library.id());
  std::vector<std::string> items;
  for (const QString& item : line.springItems) items.push_back(item.toStdString());
  std::vector<const char*> pointers;
  for (const std::string& item : items) pointers.push_back(item.c_str());
  char message[1024] = {};
  const std::int32_t result =
      entry(pointers.data(), static_cast<std::int32_t>(pointers.size()), message, static_cast<std::int32_t>(sizeof message));
  control::SetRunningLibrary(0);
  control::CloseOpenObjects();
  control::SetInputSource(nullptr);
  if (result != 0) {
    std::fprintf(stderr, "tvhost: %s\n", message);
    return result == 2 ? 2 : 3;
  }
  if (line.springItems.contains(QStringLiteral("kind=report"))) return 0;
  Document* doc = control::CurrentDocument();
  if (!doc) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(QStringLiteral("чертеж пружины не построен"))));
    return 3;
  }
  control::DiscardTemporaryGroups(doc->ref());
  std::string error;
  const std::string path = line.springOutput.toStdString();
  const bool written = QFileInfo(line.springOutput).suffix().toLower() == QLatin1String("tvd")
                           ? control::SaveDocument(doc->ref(), path, error)
                           : exporting::ExportDocument(*doc, path, error);
  if (!written) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(HostText(QString::fromStdString(error))));
    return 3;
  }
  // A model is written even when its coils touch; the host says so.
  if (doc->kind() == DocumentKind::Part)
    for (const std::string& note : part::Notes(doc->ref())) std::fprintf(stderr, "tvhost: %s\n", note.c_str());
  return 0;
}

}  // namespace tvhost::app
