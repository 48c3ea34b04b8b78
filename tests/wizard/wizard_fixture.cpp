// The wizard test fixture.
#include "wizard_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include "TfrCreate.h"
#include "TfrResulTable.h"
#include "library_state.h"

namespace wizard_test {
namespace {

std::string currentFolder;
std::string FolderSource() { return currentFolder; }

QApplication& Application() {
  static int argc = 1;
  static char name[] = "wizard_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    return new QApplication(argc, argv);
  }();
  return *app;
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
    const auto relative = std::filesystem::relative(entry.path(), from);
    if (relative.string().rfind("spr_", 0) == 0 && entry.path().extension() == ".so") continue;
    // The dictionary a host's language menu may have laid into the build's folder is no part of it.
    if (relative == "spring.dic") continue;
    if (entry.is_directory())
      std::filesystem::create_directories(to / relative);
    else
      std::filesystem::copy_file(entry.path(), to / relative, std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace

const std::string& InstallationFolder(Engine engine) {
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/wizard_tests_XXXXXX"));
  static std::string folders[3];
  std::string& folder = folders[static_cast<int>(engine)];
  if (folder.empty()) {
    const char* names[] = {"real", "stand_in", "missing"};
    folder = root.path().toStdString() + "/" + names[static_cast<int>(engine)] + "/";
    CopyTree(SPRING_LIBRARY_FOLDER, folder);
    if (engine == Engine::Real)
      std::filesystem::copy_file(std::string(SPRING_LIBRARY_FOLDER) + "spr_crs.so", folder + "spr_crs.so");
    if (engine == Engine::Stand_in)
      std::filesystem::copy_file(TEST_ENGINE_FILE, folder + "spr_crs.so");
  }
  return folder;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void WizardTest::SetUpTestSuite() { Application(); }

void WizardTest::SetUp() {
  spr::ResetLibraryState();
  WizardState() = WizardFlags{};
  spr::wizard::DataLoaded = 0;
  spr::SetMessageService(&messages);
  spr::SetFileDialogService(&dialogs);
  for (const char* variable : {"SPR_TEST_CODE", "SPR_TEST_VARIANTS", "SPR_TEST_M3", "SPR_TEST_TURNS",
                               "SPR_TEST_TWIST3", "SPR_TEST_TURNS_NEEDED", "SPR_TEST_SAVETMP", "SPR_TEST_WIRE_MIN",
                               "SPR_TEST_WIRE_MAX"})
    unsetenv(variable);
  Use(Engine::Stand_in);
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"), QStringLiteral("spr_dial"))
      .clear();
  TfrMaster::SetLibraryFolderSource(&FolderSource);
}

void WizardTest::TearDown() {
  Close();
  Settle();
  spr::SetMessageService(nullptr);
  spr::SetFileDialogService(nullptr);
  TfrMaster::SetLibraryFolderSource(nullptr);
}

void WizardTest::Use(Engine engine) {
  folder = InstallationFolder(engine);
  currentFolder = folder;
  if (master) spr::LibraryFolder = folder;
}

TfrMaster* WizardTest::Open() {
  master = std::make_unique<TfrMaster>();
  master->show();
  Settle();
  return master.get();
}

void WizardTest::Close() {
  master.reset();
  Settle();
}

void WizardTest::Click(const char* name) { Click(Find<QAbstractButton>(name)); }

void WizardTest::Click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
}

TfrResulTable* WizardTest::DesignFromClassPage() {
  Type("EditDiam1", QStringLiteral("20"));
  Next();
  Type("EditF1", QStringLiteral("300"));
  Type("EditF2", QStringLiteral("900"));
  if (auto* angle = Find<QComboBox>("cmbAngleH")) angle->setCurrentIndex(1);
  Next();
  return qobject_cast<TfrResulTable*>(Page());
}

void WizardTest::Type(const char* name, const QString& keys) {
  auto* edit = Find<QLineEdit>(name);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  while (!edit->text().isEmpty()) {
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  QTest::keyClicks(edit, keys);
  Settle();
}

void WizardTest::Grab(QWidget* widget, const std::string& name) {
  widget->grab().save(QString::fromStdString("/tmp/wizard_" + name + ".png"));
}

void WizardTest::EngineSays(const char* variable, const std::string& value) { setenv(variable, value.c_str(), 1); }

}  // namespace wizard_test
