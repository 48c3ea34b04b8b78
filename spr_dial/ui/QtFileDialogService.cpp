// QFileDialog in front of the library's file dialog seam.
#include "QtFileDialogService.h"

#include "library_state.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTreeView>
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

// The suffix a name typed without one gets from a filter: "pdf" for "Документ PDF (*.pdf)", "rep_crs" for
// "*.rep_crs"; empty when the first pattern is no plain "*.ext" (such as "*.*").
QString SuffixOfFilter(const QString& filter) {
  QString patterns = filter.trimmed();
  const qsizetype open = patterns.lastIndexOf(u'(');
  if (open >= 0 && patterns.endsWith(u')')) patterns = patterns.mid(open + 1, patterns.size() - open - 2);
  QString suffix = patterns.split(u' ', Qt::SkipEmptyParts).value(0).split(u';', Qt::SkipEmptyParts).value(0);
  while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) suffix.remove(0, 1);
  return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

bool IsPattern(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// A name field holding a pattern ("*.dat_crs", the name a save dialog proposes) names no file: Save keeps the
// dialog open with the pattern selected, so that typing replaces it. The date column fits its dates, which
// are wider in some languages than the column Qt starts with.
class LibraryQFileDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && IsPattern(name->text())) {
      name->setFocus();
      name->selectAll();
      return;
    }
    QFileDialog::accept();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    // The date column is the last one, which the view stretches into whatever room is left, a few pixels in
    // a small dialog: it takes the width of its dates instead, and a narrow dialog scrolls.
    if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
      tree->header()->setStretchLastSection(false);
      tree->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
    }
  }

 private:
  static constexpr int kDateColumn = 3;  // name, size, type, date modified
};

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

QString UserStartFolder(const std::string& asked) {
  // The library's own folder is the installation's, never the user's: the dialog starts where the user chose
  // a file last, else in the home folder. Any other folder asked for is taken.
  const QString folder = QString::fromStdString(asked);
  const bool library = folder.isEmpty() || QDir(folder) == QDir(QString::fromStdString(LibraryFolder));
  if (!library && QFileInfo(folder).isDir()) return folder;
  const QString last = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"),
                                 QStringLiteral("spr_dial"))
                           .value(QStringLiteral("FileDialogs/lastFolder"))
                           .toString();
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

std::optional<std::string> QtFileDialogService::choose(const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogKind::Save;
  LibraryQFileDialog dialog(owner_, QString(), UserStartFolder(request.initialFolder));
  dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QString filter = QtNameFilter(request.filter);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  // The caption names the chosen type, and a name typed without a suffix gets the chosen type's suffix:
  // the type decides what is written.
  const QString description = BareDescription(QString::fromStdString(request.filter).section(u'|', 0, 0));
  if (!description.isEmpty()) dialog.setWindowTitle(description);
  // "*.dat_crs" as the default extension is the suffix "dat_crs".
  QString suffix = QString::fromStdString(request.defaultExtension);
  while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) suffix.remove(0, 1);
  if (suffix.contains(u'*')) suffix.clear();
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &suffix](const QString& chosen) {
    const QString caption = BareDescription(chosen);
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    suffix = SuffixOfFilter(chosen);
    dialog.setDefaultSuffix(suffix);
  });
  // The proposed name, a pattern such as "*.dat_crs" included (it shows the type that will be written).
  const QString name = QString::fromStdString(request.fileName);
  if (!name.isEmpty()) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  QString file = chosen.front();
  // A platform's own dialog may hand the proposed pattern back as the name: it names no file.
  if (IsPattern(QFileInfo(file).fileName())) return std::nullopt;
  // A name typed without an extension gets the default one, as the system's save dialog does.
  if (save && !suffix.isEmpty() && !QFileInfo(file).fileName().contains(u'.'))
    file += u'.' + suffix;
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"), QStringLiteral("spr_dial"))
      .setValue(QStringLiteral("FileDialogs/lastFolder"), QFileInfo(file).absolutePath());
  return file.toStdString();
}

}  // namespace spr
