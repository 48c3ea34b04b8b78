// Qt's message boxes and file dialogs, and the scripted stand-in of the tests.
#include "host_dialogs.h"

#include <QFileDialog>

namespace tvhost::app {

namespace {

class QtHostDialogs : public HostDialogs {
 public:
  void Message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) override {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
  }
  QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons) override {
    return QMessageBox::question(parent, title, text, buttons);
  }
  QString OpenFile(QWidget* parent, const QString& title, const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
  }
  QString SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                   const QString& filter) override {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
  }
};

QtHostDialogs& QtDialogs() {
  static QtHostDialogs d;
  return d;
}

HostDialogs* current = nullptr;

}  // namespace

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

QString ScriptedHostDialogs::OpenFile(QWidget*, const QString&, const QString&) {
  return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedHostDialogs::SaveFile(QWidget*, const QString&, const QString&, const QString&) {
  return files.isEmpty() ? QString() : files.takeFirst();
}

}  // namespace tvhost::app
