// Test fixture of the report suite: a library folder of its own with the shipped templates and an exchange
// file, the message and file-dialog seams replaced, and the Qt application the widgets need.
#pragma once

#include "exchange_file.h"
#include "file_dialog_service.h"
#include "library_state.h"
#include "message_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace report_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "report_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

inline QString Data(const char* relative) { return QStringLiteral(SPRING_TEST_DATA) + QString::fromUtf8(relative); }

inline void Copy(const QString& from, const QString& to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

// Writes bytes (Windows-1251 where the text needs it) to a file.
inline void Write(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(folder.isValid());
    spr::ResetLibraryState();
    spr::LibraryFolder = (folder.path() + QLatin1Char('/')).toStdString();
    const QString source = QStringLiteral(SPRING_SOURCE_DIR) + QStringLiteral("install/Forms/Report/");
    for (const char* name : {"spr_crs_pr.frf", "spr_crs_ts.frf"})
      Copy(source + QLatin1String(name), Library("Forms/Report/") + QLatin1String(name));
    spr::SetMessageService(&messages);
    spr::SetFileDialogService(&dialogs);
  }
  void TearDown() override {
    spr::SetMessageService(nullptr);
    spr::SetFileDialogService(nullptr);
    spr::ResetLibraryState();
  }

  QString Library(const char* relative) const { return folder.path() + QLatin1Char('/') + QString::fromUtf8(relative); }

  // The state of a wizard run that reached the results view of a design (variant `wire`) or a verification.
  void Design(double wire = 2.0) {
    Copy(Data("design/spr_crs.tmp"), Library("spr_crs.tmp"));
    spr::LoadExchangeFile();
    spr::SpringKind = spr::kTorsionKind;
    spr::Input.CalcKindCopy = spr::kCalcDesign;
    spr::SelectedVariant = 0;
    spr::DesignVariants[0].WireDiameter = wire;
    spr::DesignVariants[0].OuterDiameter = 20;
    spr::CurrentSpring = spr::DesignVariants[0];
  }
  void Verification(double wire = 3.0) {
    Copy(Data("verify/spr_crs.tmp"), Library("spr_crs.tmp"));
    spr::LoadExchangeFile();
    spr::SpringKind = spr::kTorsionKind;
    spr::Input.CalcKindCopy = spr::kCalcVerify;
    spr::CurrentSpring.WireDiameter = wire;
    spr::CurrentSpring.OuterDiameter = 25;
  }

  QTemporaryDir folder;
  spr::RecordingMessageService messages;
  spr::ScriptedFileDialogService dialogs;
};

}  // namespace report_test
