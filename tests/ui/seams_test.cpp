// The Qt message box and file dialog behind the library's seams, driven as a user would answer them.
#include "QtFileDialogService.h"
#include "library_state.h"
#include "QtMessageService.h"
#include "modal_answer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace spr {
namespace {

using testing::AnswerNextModal;

TEST(QtMessageService, ShowsTheRequestOwnedByTheHostWindow) {
  QWidget host;
  QtMessageService service;
  service.setOwner(&host);
  struct Case {
    MessageIcon icon;
    MessageButtons buttons;
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButton click;
    MessageAnswer answer;
  };
  const Case cases[] = {
      {MessageIcon::Stop, MessageButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageIcon::Exclamation, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok, MessageAnswer::Ok},
      {MessageIcon::Information, MessageButtons::YesNo, QMessageBox::Information, QMessageBox::Yes,
       MessageAnswer::Yes},
      {MessageIcon::Information, MessageButtons::YesNo, QMessageBox::Information, QMessageBox::No,
       MessageAnswer::No},
  };
  for (const Case& c : cases) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      parent = box->parentWidget();
      box->button(c.click)->click();
    });
    const MessageAnswer answer = service.show(
        {"TORVAL-SPRING 3", "Внимание!\r\nСтрока <b>два</b>\n\rтри", c.icon, c.buttons});
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(caption, QStringLiteral("TORVAL-SPRING 3"));
    EXPECT_EQ(text, QStringLiteral("Внимание!\nСтрока <b>два</b>\nтри"));
    EXPECT_EQ(icon, c.shownIcon);
    EXPECT_EQ(buttons, c.buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                          : QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(parent, &host);
  }
  // Esc on a question is No.
  AnswerNextModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(service.show({"c", "?", MessageIcon::Information, MessageButtons::YesNo}), MessageAnswer::No);
}

TEST(QtMessageService, LineEnds) {
  EXPECT_EQ(DisplayText("a\r\nb\n\rc\rd\ne\r\n\r\nf"), QStringLiteral("a\nb\nc\nd\ne\n\nf"));
  EXPECT_EQ(DisplayText("\n\r\n\r"), QStringLiteral("\n\n"));  // LF CR LF CR: an empty line
}

TEST(QtFileDialogService, FiltersInQtsForm) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  const Case cases[] = {
      {"Сохранить исходные данные (*.dat_crs)|*.dat_crs", "Сохранить исходные данные (*.dat_crs)"},
      {"Texts|*.txt;*.log|All files (*.*)|*.*", "Texts (*.txt *.log);;All files (*.*)"},
      {"Data (readme)|*.dat", "Data (*.dat)"},  // the patterns are the pattern half's
      {"|*.frp", "*.frp"},
      {"Lonely description", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilter(c.filter), QString::fromUtf8(c.qt)) << c.filter;
}

TEST(QtFileDialogService, OpenSaveAndCancel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("Пружина.dat_crs"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QWidget host;
  QtFileDialogService service;
  service.setOwner(&host);

  FileDialogRequest open;
  open.kind = FileDialogKind::Open;
  open.initialFolder = (dir.path() + u'/').toStdString();
  open.filter = "Загрузить исходные данные (*.dat_crs)|*.dat_crs";
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  QString folder, title;
  QStringList filters;
  AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
    mode = dialog->acceptMode();
    folder = dialog->directory().absolutePath();
    filters = dialog->nameFilters();
    title = dialog->windowTitle();
    dialog->selectFile(existing);
    QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
  });
  EXPECT_EQ(service.choose(open), existing.toStdString());
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(filters, QStringList{QStringLiteral("Загрузить исходные данные (*.dat_crs)")});
  EXPECT_EQ(title, QStringLiteral("Загрузить исходные данные"));

  // Save: the pattern is proposed as the name; Save with the pattern keeps the dialog open, and the default
  // extension completes the name typed over it.
  FileDialogRequest save = open;
  save.kind = FileDialogKind::Save;
  save.fileName = "*.dat_crs";
  save.defaultExtension = "*.dat_crs";
  QString proposed = QStringLiteral("unset");
  bool openAfterPattern = false;
  AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
    mode = dialog->acceptMode();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    proposed = name->text();
    QTest::keyClick(name, Qt::Key_Return);
    openAfterPattern = dialog->isVisible();
    QTest::keyClicks(name, QStringLiteral("spring"));  // the pattern stays selected: typing replaces it
    QTest::keyClick(name, Qt::Key_Return);
  });
  EXPECT_EQ(service.choose(save), dir.filePath(QStringLiteral("spring.dat_crs")).toStdString());
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  EXPECT_EQ(proposed, QStringLiteral("*.dat_crs"));
  EXPECT_TRUE(openAfterPattern);

  AnswerNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(service.choose(open), std::nullopt);
}

// A dialog asked to start in the library's folder (the installation's) starts where the user chose a file
// last, else at home; another folder asked for is taken as it is.
TEST(QtFileDialogService, TheLibrarysFolderIsNoStartingPlace) {
  QTemporaryDir library, chosenDir, settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  struct Restore {
    std::string folder = spr::LibraryFolder;
    ~Restore() {
      spr::LibraryFolder = folder;
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SPRING_TEST_CONFIG_HOME);
    }
  } restore;
  spr::LibraryFolder = (library.path() + u'/').toStdString();
  EXPECT_EQ(UserStartFolder(spr::LibraryFolder), QDir::homePath());
  EXPECT_EQ(UserStartFolder(""), QDir::homePath());
  EXPECT_EQ(UserStartFolder((chosenDir.path() + u'/').toStdString()), chosenDir.path() + u'/');

  // The folder a file was chosen in last (the service keeps it after every choice).
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"), QStringLiteral("spr_dial"))
      .setValue(QStringLiteral("FileDialogs/lastFolder"), chosenDir.path());
  EXPECT_EQ(UserStartFolder(spr::LibraryFolder), chosenDir.path()) << "the folder chosen last";
}

// The chosen type decides the suffix of a name typed without one, and the caption names that type.
TEST(QtFileDialogService, TheChosenTypeGivesTheSuffixAndTheCaption) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QtFileDialogService service;
  FileDialogRequest save;
  save.kind = FileDialogKind::Save;
  save.initialFolder = (dir.path() + u'/').toStdString();
  save.fileName = "*.pdf";
  save.defaultExtension = "*.pdf";
  save.filter = "Документ PDF (*.pdf)|*.pdf|Подготовленный отчет (*.rep_crs)|*.rep_crs";
  for (const int type : {0, 1}) {
    QString before, after;
    AnswerNextModal<QFileDialog>([&](QFileDialog* dialog) {
      before = dialog->windowTitle();
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      types->setCurrentIndex(1 - type);
      QTest::keyClick(types, type == 0 ? Qt::Key_Up : Qt::Key_Down);  // as the user picks it
      after = dialog->windowTitle();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("report"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    const auto chosen = service.choose(save);
    EXPECT_EQ(before, QStringLiteral("Документ PDF"));
    EXPECT_EQ(chosen, dir.filePath(type == 0 ? QStringLiteral("report.pdf") : QStringLiteral("report.rep_crs"))
                          .toStdString());
    EXPECT_EQ(after, type == 0 ? QStringLiteral("Документ PDF") : QStringLiteral("Подготовленный отчет"));
  }
}

}  // namespace
}  // namespace spr
