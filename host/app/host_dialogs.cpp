// Qt's message boxes and file dialogs, and the scripted stand-in of the tests.
#include "host_dialogs.h"

#include "host_language.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

namespace tvhost::app {

namespace {

class QtHostDialogs : public HostDialogs {
 public:
  // The host's texts reach the user in the interface language here, at the one place they are shown.
  void Message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) override {
    QMessageBox box(icon, HostText(title), HostText(text), QMessageBox::Ok, parent);
    box.exec();
  }
  QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons) override {
    return QMessageBox::question(parent, HostText(title), HostText(text), buttons);
  }
  QString OpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) override {
    return QFileDialog::getOpenFileName(parent, HostText(title), folder, HostText(filter));
  }
  QString SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                   const QString& filter) override {
    return QFileDialog::getSaveFileName(parent, HostText(title), HostText(suggested), HostText(filter));
  }
  QString SaveFileOfType(QWidget* parent, const TypedSaveRequest& asked, int& chosenType) override {
    TypedSaveRequest request = asked;
    request.title = HostText(request.title);
    request.baseName = HostText(request.baseName);
    QPointer<QFileDialog> dialog = CreateTypedSaveDialog(parent, request);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return QString();  // the parent went away meanwhile
    QString path = accepted ? dialog->selectedFiles().value(0) : QString();
    int type = static_cast<int>(request.types.indexOf(dialog->selectedNameFilter()));
    chosenType = type >= 0 ? type : request.type;
    delete dialog;
    return path;
  }
};

QtHostDialogs& QtDialogs() {
  static QtHostDialogs d;
  return d;
}

HostDialogs* current = nullptr;

}  // namespace

QString SuffixOfType(const QString& type) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s)]+)"));
  QRegularExpressionMatch m = pattern.match(type);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString WithTypeSuffix(const QString& name, const QString& suffix, const QStringList& replaceable) {
  QString base = name;
  QString current = QFileInfo(name).suffix();
  if (!current.isEmpty() && replaceable.contains(current, Qt::CaseInsensitive)) base.chop(current.size() + 1);
  while (base.endsWith(QLatin1Char('.'))) base.chop(1);
  return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}

QFileDialog* CreateTypedSaveDialog(QWidget* parent, const TypedSaveRequest& request) {
  auto* dialog = new QFileDialog(parent, request.title, request.folder);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(request.types);
  const QString selected = request.types.value(request.type);
  QStringList suffixes;
  for (const QString& t : request.types) suffixes << SuffixOfType(t);
  dialog->selectNameFilter(selected);
  dialog->setDefaultSuffix(SuffixOfType(selected));
  dialog->selectFile(WithTypeSuffix(request.baseName, SuffixOfType(selected), suffixes));
  // The proposed name follows the type: "name.pdf" becomes "name.dxf" when DXF is chosen.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, suffixes](const QString& type) {
    const QString suffix = SuffixOfType(type);
    dialog->setDefaultSuffix(suffix);
    QFileInfo typed(dialog->selectedFiles().value(0));
    if (typed.fileName().isEmpty() || typed.isDir()) return;
    dialog->selectFile(WithTypeSuffix(typed.fileName(), suffix, suffixes));
  });
  return dialog;
}

HostDialogs::~HostDialogs() = default;

HostDialogs& Dialogs() { return current ? *current : QtDialogs(); }
void SetHostDialogs(HostDialogs* dialogs) { current = dialogs; }

void ScriptedHostDialogs::Message(QWidget*, QMessageBox::Icon, const QString& title, const QString& text) {
  messages << title + ": " + text;
}

QMessageBox::StandardButton ScriptedHostDialogs::Question(QWidget*, const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons) {
  messages << title + ": " + text;
  return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
}

QString ScriptedHostDialogs::OpenFile(QWidget*, const QString&, const QString&, const QString& folder) {
  folders << folder;
  return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedHostDialogs::SaveFile(QWidget*, const QString&, const QString& suggested, const QString&) {
  folders << suggested;
  return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedHostDialogs::SaveFileOfType(QWidget*, const TypedSaveRequest& request, int& chosenType) {
  typedRequests << request;
  chosenType = types.isEmpty() ? request.type : types.takeFirst();
  return files.isEmpty() ? QString() : files.takeFirst();
}

}  // namespace tvhost::app
