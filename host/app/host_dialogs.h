// The host application's message boxes and file dialogs behind one seam, so tests answer them without
// blocking (a scripted implementation is installed with SetHostDialogs).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace tvhost::app {

class HostDialogs {
 public:
  virtual ~HostDialogs();
  virtual void Message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) = 0;
  virtual QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons) = 0;
  // Empty when the user cancels.
  virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                           const QString& filter) = 0;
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
  QString OpenFile(QWidget*, const QString& title, const QString& filter) override;
  QString SaveFile(QWidget*, const QString& title, const QString& suggested, const QString& filter) override;

  QStringList messages;  // "title: text"
  QStringList files;     // answers of OpenFile / SaveFile, in order
  QList<QMessageBox::StandardButton> answers;  // answers of Question; empty: No
};

}  // namespace tvhost::app
