// QFileDialog in front of the library's file dialog seam.
#include "QtFileDialogService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace spr {
namespace {

// The description of a filter pair without a parenthesised pattern list at its end.
QString BareDescription(QString description) {
  description = description.trimmed();
  if (description.endsWith(u')')) {
    const qsizetype open = description.lastIndexOf(u'(');
    if (open >= 0) description = description.left(open).trimmed();
  }
  return description;
}

}  // namespace

QString QtNameFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
    QString description = BareDescription(parts[i]);
    if (patterns.isEmpty()) continue;
    filters << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + u')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileDialogService::choose(const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogKind::Save;
  QFileDialog dialog(owner_, QString(), QString::fromStdString(request.initialFolder));
  dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QString filter = QtNameFilter(request.filter);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  const QString description = BareDescription(QString::fromStdString(request.filter).section(u'|', 0, 0));
  if (!description.isEmpty()) dialog.setWindowTitle(description);
  // "*.dat_crs" as the default extension is the suffix "dat_crs".
  QString suffix = QString::fromStdString(request.defaultExtension);
  while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) suffix.remove(0, 1);
  if (!suffix.isEmpty() && !suffix.contains(u'*')) dialog.setDefaultSuffix(suffix);
  // A pattern as the initial name only repeats the filter; a real name is proposed.
  const QString name = QString::fromStdString(request.fileName);
  if (!name.isEmpty() && !name.contains(u'*') && !name.contains(u'?')) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  QString file = chosen.front();
  // A name typed without an extension gets the default one, as the system's save dialog does.
  if (save && !suffix.isEmpty() && !suffix.contains(u'*') && !QFileInfo(file).fileName().contains(u'.'))
    file += u'.' + suffix;
  return file.toStdString();
}

}  // namespace spr
