// The interface language of the host: its menu lays the library's English dictionary into the library's
// folder or removes it, the host's own texts and Qt's translation follow; and the mirror through which a
// read-only installation of the library runs.
#include "host_dialogs.h"
#include "host_language.h"
#include "library_folder.h"
#include "main_window.h"
#include "bom_entry_dialog.h"
#include "bom_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <cstdlib>
#include <QProcess>
#include <QTemporaryDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <algorithm>

#include "host_control.h"
#include "scene.h"
#include "shown_texts.h"

using namespace tvhost;
using namespace tvhost::app;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HostLanguage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "host_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    // The language choice is kept in the settings: this process's own, neither the user's nor those of the
    // tests running beside it.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  }
  void SetUp() override {
    control::Reset();
    SetHostDialogs(&dialogs);
    SetCurrentLanguage(Language::Russian);
    library = QDir(folder.path()).filePath(QStringLiteral("spr_dial.so"));
    dictionary = QDir(folder.path()).filePath(QStringLiteral("spring.dic"));
  }
  void TearDown() override {
    window.reset();
    SetCurrentLanguage(Language::Russian);
    SetHostDialogs(nullptr);
    control::Reset();
  }
  void OpenWindow() {
    window = std::make_unique<MainWindow>(library);
    window->show();
    QApplication::processEvents();
  }
  void Trigger(const char* name) {
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
    QApplication::processEvents();
  }
  QString MenuTitle(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name))->title(); }
  QString ActionText(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name))->text(); }

  QTemporaryDir folder;
  QString library, dictionary;
  ScriptedHostDialogs dialogs;
  std::unique_ptr<MainWindow> window;
};

TEST_F(HostLanguage, TheMenuLaysAndRemovesTheLibrarysDictionaryAndTheHostFollows) {
  const QByteArray english("\"\xC4\xE0\xEB\xE5\xE5\"=\"Next\"\r\n");  // "Далее"="Next" in Windows-1251
  WriteFile(QDir(folder.path()).filePath(QStringLiteral("Lang/spring.en.dic")), english);
  OpenWindow();
  EXPECT_EQ(MenuTitle("mnuFile"), QStringLiteral("&Файл"));
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("actLanguageRussian"))->isChecked());

  Trigger("actLanguageEnglish");
  EXPECT_EQ(ReadFile(dictionary), english);
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_EQ(StoredLanguage(), Language::English);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("CAD Host"));
  EXPECT_EQ(MenuTitle("mnuFile"), QStringLiteral("&File"));
  EXPECT_EQ(MenuTitle("mnuLanguage"), QStringLiteral("&Language"));
  EXPECT_EQ(ActionText("actSaveAs"), QStringLiteral("Save as..."));
  EXPECT_EQ(ActionText("actEditMacro"), QStringLiteral("Edit library object"));
  // The same texts in the next session, and Qt's own buttons in English (no Russian translation); a library
  // folder that lost its dictionary meanwhile gets it again.
  window.reset();
  ASSERT_TRUE(QFile::remove(dictionary));
  OpenWindow();
  EXPECT_EQ(ReadFile(dictionary), english);
  EXPECT_EQ(MenuTitle("mnuView"), QStringLiteral("&View"));
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("actLanguageEnglish"))->isChecked());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  Trigger("actNewDrawing");
  // Nothing of the window (Qt's own parts made in English too) is Russian but the name of the language itself.
  std::vector<shown_texts::Shown> shown;
  shown_texts::Collect(window.get(), shown);
  {
    BomWindow bom(*control::CurrentDocument(), window.get());
    shown_texts::Collect(&bom, shown);
    BomEntryDialog entry(SpecificationData{}, window.get());
    shown_texts::Collect(&entry, shown);
  }
  for (const auto& s : shown) {
    if (s.text == QStringLiteral("Русский")) continue;
    EXPECT_FALSE(shown_texts::HasCyrillic(s.text)) << s.where.toStdString() << ": " << s.text.toStdString();
  }

  // The printed labels of a sheet's form follow as well.
  Document* sheet = control::CurrentDocument();
  ASSERT_NE(sheet, nullptr);
  sheet->sheet().Document.Frame = 1;
  std::vector<std::string> labels;
  for (const scene::Item& item : scene::Build(*sheet, scene::Options{}))
    if (item.kind == scene::Item::Kind::Text) labels.push_back(item.text);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Rev."), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Drawn"), labels.end());
  for (const std::string& label : labels) EXPECT_FALSE(shown_texts::HasCyrillic(QString::fromStdString(label))) << label;

  Trigger("actLanguageRussian");
  EXPECT_FALSE(QFileInfo::exists(dictionary));
  EXPECT_EQ(MenuTitle("mnuView"), QStringLiteral("&Вид"));
  EXPECT_EQ(ActionText("actSaveAs"), QStringLiteral("Сохранить как..."));
  EXPECT_EQ(StoredLanguage(), Language::Russian);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
}

// A document's form speaks the language it was made in: a Russian drawing keeps its Russian labels when the
// English interface shows or exports it, and the other way round, saved and opened again too.
TEST_F(HostLanguage, TheFormLabelsFollowTheLanguageTheDocumentWasMadeIn) {
  WriteFile(QDir(folder.path()).filePath(QStringLiteral("Lang/spring.en.dic")), "\"a\"=\"b\"\r\n");
  OpenWindow();
  const auto labels = [](const Document& doc) {
    std::vector<std::string> out;
    for (const scene::Item& item : scene::Build(doc, scene::Options{}))
      if (item.kind == scene::Item::Kind::Text) out.push_back(item.text);
    return out;
  };
  const auto has = [](const std::vector<std::string>& all, const char* label) {
    return std::find(all.begin(), all.end(), label) != all.end();
  };
  Trigger("actNewDrawing");
  Document* russian = control::CurrentDocument();
  russian->sheet().Document.Frame = 1;
  const Ref russianRef = russian->ref();
  Trigger("actLanguageEnglish");
  ASSERT_EQ(CurrentLanguage(), Language::English);
  EXPECT_TRUE(has(labels(*control::FindDocument(russianRef)), "Разраб."));
  EXPECT_FALSE(has(labels(*control::FindDocument(russianRef)), "Drawn"));
  Trigger("actNewDrawing");
  Document* english = control::CurrentDocument();
  english->sheet().Document.Frame = 1;
  EXPECT_TRUE(has(labels(*english), "Drawn"));
  EXPECT_EQ(control::DocumentLanguage(*english), "en");
  // Kept in the file: the English drawing opened in a Russian session is still English.
  const std::string path = QDir(folder.path()).filePath(QStringLiteral("english.tvd")).toStdString();
  std::string error;
  ASSERT_TRUE(control::SaveDocument(english->ref(), path, error)) << error;
  Trigger("actLanguageRussian");
  Document* opened = control::OpenDocument(path, error);
  ASSERT_NE(opened, nullptr) << error;
  EXPECT_TRUE(has(labels(*opened), "Drawn"));
  EXPECT_TRUE(has(labels(*control::FindDocument(russianRef)), "Разраб."));
}

// Before any choice the host speaks the system's language; the library's folder follows the host's language
// at every start, whatever it held (a dictionary laid there by an installation is taken away for Russian).
TEST_F(HostLanguage, AFirstStartFollowsTheSystemAndTheLibraryFollowsTheHost) {
  // A first start: no choice kept (a fresh settings folder); the usage of --help shows the language taken.
  for (const auto& [lang, russian] : {std::pair{"ru_RU.UTF-8", true}, std::pair{"ru_UA.UTF-8", true},
                                      std::pair{"de_DE.UTF-8", false}, std::pair{"C.UTF-8", false}}) {
    QTemporaryDir fresh;
    QProcess tvhost;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), fresh.path());
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
    env.remove(QStringLiteral("LC_MESSAGES"));
    tvhost.setProcessEnvironment(env);
    tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), {QStringLiteral("--help")});
    ASSERT_TRUE(tvhost.waitForFinished(30000));
    const QString usage = QString::fromUtf8(tvhost.readAllStandardOutput());
    EXPECT_EQ(usage.startsWith(QStringLiteral("Использование:")), russian) << lang << ": " << usage.toStdString();
    EXPECT_EQ(usage.startsWith(QStringLiteral("Usage:")), !russian) << lang;
  }

  SetCurrentLanguage(Language::Russian);
  WriteFile(dictionary, "\"a\"=\"b\"\r\n");
  OpenWindow();
  EXPECT_FALSE(QFileInfo::exists(dictionary)) << "a Russian host starts the library in Russian";
  window.reset();
  const QByteArray english("\"x\"=\"y\"\r\n");
  WriteFile(QDir(folder.path()).filePath(QStringLiteral("Lang/spring.en.dic")), english);
  SetCurrentLanguage(Language::English);
  OpenWindow();
  EXPECT_EQ(ReadFile(dictionary), english);
}

TEST_F(HostLanguage, WithoutTheEnglishDictionaryNothingChanges) {
  OpenWindow();
  Trigger("actLanguageEnglish");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Язык библиотеки не изменён."))) << dialogs.messages[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(dictionary));
  EXPECT_EQ(CurrentLanguage(), Language::Russian);
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("actLanguageRussian"))->isChecked());
  EXPECT_EQ(MenuTitle("mnuFile"), QStringLiteral("&Файл"));
}

TEST_F(HostLanguage, HostTextsTranslateLineByLineWithTheirRunTimeParts) {
  struct Case {
    const char* name;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {"one line", "Сохранить изменения документа?", "Save the changes to the document?"},
      {"a message and its reason", "Документ не открыт.\nФайл не найден", "The document was not opened.\nFile not found"},
      {"run-time parts kept, %1 in the text not read as a mark",
       "Документ не сохранён: файл /tmp/%1 50%.tvd открыт в другой вкладке.",
       "The document was not saved: the file /tmp/%1 50%.tvd is open in another tab."},
      {"two parts", "Не найдена библиотека libx.so, нужная библиотеке spr_dial.so",
       "The library libx.so needed by the library spr_dial.so was not found"},
      {"a part holding the text that follows it: the earlier part takes the most",
       "Не найдена библиотека a, нужная библиотеке b, нужная библиотеке c.so",
       "The library a, нужная библиотеке b needed by the library c.so was not found"},
      {"an empty part", "Не найдена библиотека , нужная библиотеке spr_dial.so",
       "The library  needed by the library spr_dial.so was not found"},
      {"a line of no table entry stays", "Документ не открыт.\nдокумент повреждён: файл обрывается",
       "The document was not opened.\nдокумент повреждён: файл обрывается"},
      {"a tab title", "Чертёж 3", "Drawing 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostText(QString::fromUtf8(c.russian)), QString::fromUtf8(c.russian)) << c.name;
  SetCurrentLanguage(Language::English);
  for (const Case& c : cases) {
    EXPECT_EQ(HostText(QString::fromUtf8(c.russian)).toStdString(), c.english) << c.name;
    EXPECT_EQ(RussianHostText(HostText(QString::fromUtf8(c.russian))), QString::fromUtf8(c.russian)) << c.name;
  }
}

// A read-only installation runs from the user's mirror: links to the installed files, the user's own files
// (the dictionary of his language, the engine's exchange file) kept, links to files gone removed.
TEST_F(HostLanguage, TheUsersMirrorFollowsTheInstallation) {
  QTemporaryDir installedDir, mirrorDir;
  const QDir installed(installedDir.path()), mirror(mirrorDir.path());
  WriteFile(installed.filePath(QStringLiteral("spr_dial.so")), "library");
  WriteFile(installed.filePath(QStringLiteral("Base/spring.dat_brs")), "defaults");
  WriteFile(installed.filePath(QStringLiteral("old.txt")), "old");
  ASSERT_TRUE(MirrorLibraryFolder(installed.path(), mirror.path()));
  EXPECT_EQ(QFileInfo(mirror.filePath(QStringLiteral("Base/spring.dat_brs"))).symLinkTarget(),
            installed.filePath(QStringLiteral("Base/spring.dat_brs")));
  EXPECT_EQ(ReadFile(mirror.filePath(QStringLiteral("spr_dial.so"))), "library");

  WriteFile(mirror.filePath(QStringLiteral("spring.dic")), "mine");
  ASSERT_TRUE(QFile::remove(installed.filePath(QStringLiteral("old.txt"))));
  WriteFile(installed.filePath(QStringLiteral("Lang/spring.en.dic")), "english");
  ASSERT_TRUE(MirrorLibraryFolder(installed.path(), mirror.path()));
  EXPECT_FALSE(QFileInfo(mirror.filePath(QStringLiteral("old.txt"))).isSymLink());
  EXPECT_EQ(ReadFile(mirror.filePath(QStringLiteral("spring.dic"))), "mine");
  EXPECT_EQ(ReadFile(mirror.filePath(QStringLiteral("Lang/spring.en.dic"))), "english");

  // A writable installation is used as it is.
  const QString installedLibrary = installed.filePath(QStringLiteral("spr_dial.so"));
  EXPECT_EQ(UsableLibraryPath(installedLibrary, mirror.path()), installedLibrary);
}

// First starts at the same moment each bring the mirror up: a link another run has just made counts as made
// (it once sent the loser back to the read-only installation), and every link ends right. The files a run
// writes for itself in an installation (the exchange file, its lock, their temporaries) are not mirrored.
TEST_F(HostLanguage, FirstStartsAtOnceShareOneMirror) {
  QTemporaryDir installedDir, mirrorDir;
  const QDir installed(installedDir.path());
  for (int i = 0; i < 40; ++i)
    WriteFile(installed.filePath(QStringLiteral("Forms/f%1.bmp").arg(i)), "picture");
  for (const char* own : {"spr_crs.tmp", "spr_crs.lck", "spr_crs.tmp.Ab3xYz"})
    WriteFile(installed.filePath(QString::fromLatin1(own)), "a run's own");
  const QString mirror = mirrorDir.path() + QStringLiteral("/spring");
  constexpr int kStarts = 8;
  std::atomic<int> ready{0}, failed{0};
  std::vector<std::thread> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.emplace_back([&] {
      ++ready;
      while (ready < kStarts) std::this_thread::yield();
      if (!MirrorLibraryFolder(installed.path(), mirror)) ++failed;
    });
  for (std::thread& t : starts) t.join();
  EXPECT_EQ(failed, 0);
  for (int i = 0; i < 40; ++i) {
    const QString name = QStringLiteral("Forms/f%1.bmp").arg(i);
    EXPECT_EQ(QFileInfo(QDir(mirror).filePath(name)).symLinkTarget(), installed.filePath(name)) << i;
  }
  for (const char* own : {"spr_crs.tmp", "spr_crs.lck", "spr_crs.tmp.Ab3xYz"})
    EXPECT_FALSE(QFileInfo::exists(QDir(mirror).filePath(QString::fromLatin1(own)))) << own;
  // Nothing but the links: no temporary name of a run is left behind.
  int entries = 0;
  for (QDirIterator it(mirror, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
       it.hasNext(); it.next())
    ++entries;
  EXPECT_EQ(entries, 41);  // the folder Forms and its 40 links
}

}  // namespace
