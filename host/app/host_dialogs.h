// The host application's message boxes and file dialogs behind one seam, so tests answer them without
// blocking (a scripted implementation is installed with SetHostDialogs).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace tvhost::app {

// A save dialog offering several file types, each a name filter with one suffix ("DXF (*.dxf)"). It starts in
// `folder` and proposes `baseName` with the suffix of the selected type; choosing another type changes the
// proposed suffix with it.
struct TypedSaveRequest {
  QString title;
  QString folder;
  QString baseName;
  QStringList types;
  int type = 0;  // selected at the start
};

// "dxf" of "DXF (*.dxf)"; empty when the filter names no suffix.
QString SuffixOfType(const QString& type);
// `name` with `suffix`: a suffix of `replaceable` (compared without case) is replaced, anything else kept.
QString WithTypeSuffix(const QString& name, const QString& suffix, const QStringList& replaceable);
// Qt's dialog for a TypedSaveRequest, not yet shown (the Qt dialogs run it; tests drive it).
QFileDialog* CreateTypedSaveDialog(QWidget* parent, const TypedSaveRequest& request);

class HostDialogs {
 public:
  virtual ~HostDialogs();
  virtual void Message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) = 0;
  virtual QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons) = 0;
  // Empty when the user cancels. The dialog starts in `folder`; a save dialog in the folder of `suggested`.
  virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                           const QString& filter) = 0;
  // Empty when the user cancels; otherwise `chosenType` is the index of the type selected at the end.
  virtual QString SaveFileOfType(QWidget* parent, const TypedSaveRequest& request, int& chosenType) = 0;
};

// The dialogs in use (Qt's own unless replaced); not owned.
HostDialogs& Dialogs();
void SetHostDialogs(HostDialogs* dialogs);

// For tests: answers from queues, records every message.
class ScriptedHostDialogs : public HostDialogs {
 public:
  void Message(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) override;
  QMessageBox::StandardButton Question(QWidget*, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons) override;
  QString OpenFile(QWidget*, const QString& title, const QString& filter, const QString& folder) override;
  QString SaveFile(QWidget*, const QString& title, const QString& suggested, const QString& filter) override;
  // Answers from `files`, with the type from `types` (empty: the type the request selected).
  QString SaveFileOfType(QWidget*, const TypedSaveRequest& request, int& chosenType) override;

  QStringList messages;  // "title: text"
  QStringList files;     // answers of OpenFile / SaveFile, in order
  QStringList folders;   // where OpenFile started and what SaveFile suggested, in order
  QList<QMessageBox::StandardButton> answers;  // answers of Question; empty: No
  QList<int> types;                            // types chosen in SaveFileOfType
  QList<TypedSaveRequest> typedRequests;       // what SaveFileOfType was asked
};

}  // namespace tvhost::app
