// The rebuild of the springs placed in a document: arguments, the library's batch export in edit mode, the
// written file.
#include "spring_rebuild.h"

#include "export.h"
#include "host_control.h"
#include "library_loader.h"

#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

namespace tvhost::app {

namespace {

const QString kUsage = QStringLiteral(
    "использование: tvhost --rebuild ДОКУМЕНТ.tvd [--spring ФАЙЛ.dat_crs [--variant K]] "
    "ФАЙЛ(.tvd|.dxf|.svg|.pdf)");

using BatchEntry = std::int32_t (*)(const char* const*, std::int32_t, char*, std::int32_t);

// The library's macros of a document in drawing order (a macro of another library is not handed to it).
std::vector<Ref> PlacedSprings(const Document& doc, std::int32_t library) {
  std::vector<Ref> found;
  std::vector<Ref> stack(doc.members().rbegin(), doc.members().rend());
  while (!stack.empty()) {
    const Ref r = stack.back();
    stack.pop_back();
    const Object* o = doc.Find(r);
    if (!o) continue;
    if (const auto* m = std::get_if<MacroData>(&o->data)) {
      if (m->library == 0 || library == 0 || m->library == library) found.push_back(r);
      continue;  // what a macro holds is its own
    }
    if (const auto* members = doc.MembersOf(r)) stack.insert(stack.end(), members->rbegin(), members->rend());
  }
  return found;
}

}  // namespace

void ParseRebuildArguments(const QStringList& arguments, int i, CommandLine& line) {
  line.springBatch = true;
  line.springRebuild = true;
  line.springItems << QStringLiteral("kind=rebuild");
  bool haveSpring = false, haveVariant = false;
  for (++i; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool last = i + 1 >= arguments.size();
    if (a == QLatin1String("--spring") || a == QLatin1String("--variant") || a == QLatin1String("--library")) {
      if (last) {
        line.error = QStringLiteral("не указано значение ключа %1").arg(a);
        return;
      }
      const QString value = arguments[++i];
      if (a == QLatin1String("--library")) {
        line.library = value;
      } else if (a == QLatin1String("--spring")) {
        haveSpring = true;
        line.springItems << QStringLiteral("input=") + value;
      } else {
        haveVariant = true;
        line.springItems << QStringLiteral("variant=") + value;
      }
      continue;
    }
    if (a.startsWith(QLatin1String("--"))) {
      line.error = QStringLiteral("неизвестный ключ: %1").arg(a);
      return;
    }
    if (line.document.isEmpty()) line.document = a;
    else if (line.springOutput.isEmpty()) line.springOutput = a;
    else {
      line.error = kUsage;
      return;
    }
  }
  if (line.document.isEmpty() || line.springOutput.isEmpty() || (haveVariant && !haveSpring)) {
    line.error = kUsage;
    return;
  }
  const QString suffix = QFileInfo(line.springOutput).suffix().toLower();
  if (!QStringList{QStringLiteral("tvd"), QStringLiteral("dxf"), QStringLiteral("svg"), QStringLiteral("pdf")}.contains(suffix))
    line.error = QStringLiteral("неизвестный тип выходного файла: %1").arg(line.springOutput);
}

int RunSpringRebuild(const CommandLine& line, const QString& libraryPath) {
  ApplicationLibrary library;
  QString loadError;
  if (!library.Load(libraryPath, loadError)) {
    std::fprintf(stderr, "tvhost: %s\n", qPrintable(loadError));
    return 3;
  }
  auto entry = reinterpret_cast<BatchEntry>(library.Symbol("SPRINGBATCH"));
  if (!entry) {
    std::fprintf(stderr, "tvhost: библиотека не умеет строить пружину без окна: %s\n", qPrintable(libraryPath));
    return 3;
  }
  std::string error;
  Document* doc = control::OpenDocument(line.document.toStdString(), error);
  if (!doc) {
    std::fprintf(stderr, "tvhost: %s\n", error.c_str());
    return 2;
  }
  const std::vector<Ref> springs = PlacedSprings(*doc, library.id());
  if (springs.empty()) {
    std::fprintf(stderr, "tvhost: в документе нет пружин, размещённых библиотекой: %s\n",
                 qPrintable(line.document));
    return 2;
  }
  std::vector<std::string> items;
  for (const QString& item : line.springItems) items.push_back(item.toStdString());
  std::vector<const char*> pointers;
  for (const std::string& item : items) pointers.push_back(item.c_str());

  // A bill-of-materials entry re-opened by the rebuild is accepted as it stands.
  ScriptedInputSource input;
  for (std::size_t i = 0; i < springs.size(); ++i) input.PushSpecificationAnswer(true);
  control::SetInputSource(&input);
  int exitCode = 0;
  for (Ref spring : springs) {
    if (!control::BeginEditMacro(spring)) {
      std::fprintf(stderr, "tvhost: пружина не может быть перестроена\n");
      exitCode = 3;
      break;
    }
    control::SetRunningLibrary(library.id());
    char message[1024] = {};
    const std::int32_t result = entry(pointers.data(), static_cast<std::int32_t>(pointers.size()), message,
                                      static_cast<std::int32_t>(sizeof message));
    control::SetRunningLibrary(0);
    control::CloseOpenObjects();
    const Ref rebuilt = control::EndEditMacro(result == 0);
    control::DiscardTemporaryGroups(doc->ref());
    if (result != 0 || rebuilt == 0) {
      std::fprintf(stderr, "tvhost: %s\n", result != 0 ? message : "пружина не перестроена");
      exitCode = result == 2 ? 2 : 3;
      break;
    }
  }
  control::SetInputSource(nullptr);
  if (exitCode != 0) return exitCode;
  const std::string path = line.springOutput.toStdString();
  const bool written = QFileInfo(line.springOutput).suffix().toLower() == QLatin1String("tvd")
                           ? control::SaveDocument(doc->ref(), path, error)
                           : exporting::ExportDocument(*doc, path, error);
  if (!written) {
    std::fprintf(stderr, "tvhost: %s\n", error.c_str());
    return 3;
  }
  return 0;
}

}  // namespace tvhost::app
