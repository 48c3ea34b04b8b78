// Fixture of the wizard tests: the real wizard form offscreen over an installation folder of its own (with
// the real engine or the stand-in whose answers the test sets), message boxes recorded, file dialogs
// scripted, widgets found by their object names.
#pragma once

#include "TfrMaster.h"
#include "file_dialog_service.h"
#include "message_service.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TfrResulTable;

namespace wizard_test {

enum class Engine { Real, Stand_in, Missing };

// The installation folder of one engine kind: a copy of the build's installation folder.
const std::string& InstallationFolder(Engine engine);

// Runs posted events and deferred deletes until nothing is left.
void Settle();

class WizardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  void Use(Engine engine);
  // A new wizard form, shown (FormShow runs) and settled.
  TfrMaster* Open();
  void Close();

  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = master->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // A mouse click on a visible button, then settle.
  void Click(const char* name);
  void Click(QAbstractButton* button);
  // Replaces an edit's text by typing: select all, Backspace, then the keys.
  void Type(const char* name, const QString& keys);
  void Next() { Click(master->sbnbNext); }
  // On the class page: D 20, then M1 300 and M2 900 N*mm over the angle list's second entry; the variants
  // table the engine's answer opens, or null (the message says why).
  TfrResulTable* DesignFromClassPage();
  void Back() { Click(master->sbnbBack); }
  void CloseButton() { Click(master->btnCancel); }
  QWidget* Page() const { return master->flags.CurrentPage.data(); }
  std::string LastText() const { return messages.shown.empty() ? std::string() : messages.shown.back().text; }
  // Saves a picture of the widget under /tmp/wizard_<name>.png.
  static void Grab(QWidget* widget, const std::string& name);
  // Sets the stand-in engine's answers.
  static void EngineSays(const char* variable, const std::string& value);

  spr::RecordingMessageService messages;
  spr::ScriptedFileDialogService dialogs;
  std::unique_ptr<TfrMaster> master;
  std::string folder;
};

}  // namespace wizard_test
