// One spring after another through the library's batch export, each into an empty host.
#include "spring_builder.h"

#include "export.h"
#include "host_control.h"
#include "part_control.h"

#include <QFileInfo>

#include <string>
#include <vector>

namespace tvhost::app {

bool SpringBuilder::Load(const QString& libraryPath, QString& error) {
  if (!library_.Load(libraryPath, error)) return false;
  entry_ = reinterpret_cast<BatchEntry>(library_.Symbol("SPRINGBATCH"));
  if (!entry_) {
    error = QStringLiteral("библиотека не умеет строить пружину без окна: %1").arg(libraryPath);
    library_.Unload();
    return false;
  }
  return true;
}

SpringBuildOutcome SpringBuilder::Build(const CommandLine& line) {
  SpringBuildOutcome outcome;
  if (!entry_) {
    outcome.code = kSpringNotWritten;
    outcome.message = QStringLiteral("библиотека не загружена");
    return outcome;
  }
  // Document and object references start over, as they do in a new process.
  control::Reset();
  // The scripted input places at the origin, unturned, and accepts a bill-of-materials entry as it stands.
  ScriptedInputSource input;
  input.PushPlacement(0, 0, 0);
  input.PushSpecificationAnswer(true);
  control::SetInputSource(&input);
  control::SetRunningLibrary(library_.id());
  std::vector<std::string> items;
  for (const QString& item : line.springItems) items.push_back(item.toStdString());
  std::vector<const char*> pointers;
  for (const std::string& item : items) pointers.push_back(item.c_str());
  char message[1024] = {};
  const std::int32_t result =
      entry_(pointers.data(), static_cast<std::int32_t>(pointers.size()), message, static_cast<std::int32_t>(sizeof message));
  control::SetRunningLibrary(0);
  control::CloseOpenObjects();
  control::SetInputSource(nullptr);
  auto fail = [&](int code, const QString& why) {
    control::Reset();
    outcome.code = code;
    outcome.message = why;
    return outcome;
  };
  if (result != 0) return fail(result == 2 ? kSpringBadInput : kSpringNotWritten, QString::fromUtf8(message));
  if (line.springItems.contains(QStringLiteral("kind=report"))) return outcome;
  Document* doc = control::CurrentDocument();
  if (!doc) return fail(kSpringNotWritten, QStringLiteral("чертеж пружины не построен"));
  control::DiscardTemporaryGroups(doc->ref());
  std::string error;
  const std::string path = line.springOutput.toStdString();
  const bool written = QFileInfo(line.springOutput).suffix().toLower() == QLatin1String("tvd")
                           ? control::SaveDocument(doc->ref(), path, error)
                           : exporting::ExportDocument(*doc, path, error);
  if (!written) return fail(kSpringNotWritten, QString::fromStdString(error));
  // A model is written even when its coils touch; the host says so.
  if (doc->kind() == DocumentKind::Part)
    for (const std::string& note : part::Notes(doc->ref())) outcome.notes << QString::fromStdString(note);
  control::Reset();
  return outcome;
}

}  // namespace tvhost::app
