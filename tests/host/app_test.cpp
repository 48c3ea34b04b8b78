// The host application driven as a user drives it: menu actions by objectName, the canvas answering
// Cursor / Placement with the mouse and keys, saving, exporting, running and editing a library's object.
#include "canvas.h"
#include "help_viewer.h"
#include "host_control.h"
#include "host_dialogs.h"
#include "library_loader.h"
#include "main_window.h"
#include "qt_translation.h"
#include "sample_drawing.h"
#include "scene.h"
#include "shown_texts.h"
#include "bom_entry_dialog.h"
#include "bom_window.h"
#include "tvAPI2D5.h"

#include "russian_locale.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QListWidget>
#include <QTextBrowser>
#include <QMenu>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace tvhost;
using namespace tvhost::app;
namespace fs = std::filesystem;

namespace {

class App : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "host_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    control::Reset();
    SetHostDialogs(&dialogs);
    dir = fs::temp_directory_path() / ("tvhost_app_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    window = std::make_unique<MainWindow>(QString::fromStdString(library));
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    SetHostDialogs(nullptr);
    control::Reset();
    fs::remove_all(dir);
  }
  void Trigger(const char* name) {
    auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QApplication::processEvents();
  }
  QAction* ActionNamed(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  Canvas* CurrentCanvas() { return window->CurrentCanvas(); }
  // Runs `then` as soon as the canvas waits for a point.
  void WhenAsked(std::function<void(Canvas*)> then) {
    auto* timer = new QTimer(window.get());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer, then] {
      Canvas* c = CurrentCanvas();
      if (c && c->inputActive()) {
        timer->stop();
        timer->deleteLater();
        then(c);
      }
    });
    timer->start();
  }
  QPoint WidgetPointOf(Canvas* c, double viewX, double viewY) {
    Document* d = control::FindDocument(c->document());
    Point s = d->ToSheet(d->ActiveView(), {viewX, viewY});
    return c->SheetToWidget().map(QPointF(s.x, s.y)).toPoint();
  }

  static std::string Head(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.substr(0, 400);
  }

  std::string library = SPRING_HOST_FOLDER "../tests/host/host_test_library.so";
  ScriptedHostDialogs dialogs;
  fs::path dir;
  std::unique_ptr<MainWindow> window;
};

TEST_F(App, NewDocumentsGetTabsAndTheWindowIsTheHostWindow) {
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 0);
  EXPECT_FALSE(ActionNamed("actSave")->isEnabled());
  Trigger("actNewDrawing");
  Trigger("actNewPart");
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tvGetCurrentDocument(kDocumentPart), control::CurrentDocument()->ref());
  tabs->setCurrentIndex(0);
  EXPECT_NE(tvGetCurrentDocument(kDocumentDrawing), 0);
  EXPECT_EQ(GetHWindow(), static_cast<QWidget*>(window.get()));
  window->grab().save(QStringLiteral("/tmp/host_window.png"));
  Trigger("actClose");
  EXPECT_EQ(tabs->count(), 1);
}

// A new window fits on the screen it opens on, so its status bar (the prompts of the library) is in sight on
// a small screen too; on a large screen it keeps its usual size.
TEST_F(App, TheWindowOpensWithinTheScreen) {
  MainWindow fresh(QString::fromStdString(library));
  const QScreen* screen = fresh.screen();
  ASSERT_NE(screen, nullptr);
  const QSize available = screen->availableGeometry().size();
  EXPECT_LE(fresh.width(), available.width());
  EXPECT_LE(fresh.height(), available.height());
  if (available.width() >= 1400 && available.height() >= 950) {
    EXPECT_EQ(fresh.size(), QSize(1200, 820));
  }
}

TEST_F(App, ClickFixesThePointAndThePhantomFollows) {
  Trigger("actNewDrawing");
  Canvas* canvas = CurrentCanvas();
  std::vector<scene::Item> phantomSeen;
  WhenAsked([&](Canvas* c) {
    // While the library waits for the point, nothing may pull its document away.
    EXPECT_FALSE(ActionNamed("actNewDrawing")->isEnabled());
    EXPECT_FALSE(ActionNamed("actOpen")->isEnabled());
    QPoint at = WidgetPointOf(c, 40, 30);
    QTest::mouseMove(c, at);
    EXPECT_NE(window->findChild<QLabel*>(QStringLiteral("lblPrompt"))->text(), QString());
    c->grab().save(QStringLiteral("/tmp/host_canvas_phantom.png"));
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at);
  });
  std::int32_t macro = sample::DetailDrawing();
  ASSERT_NE(macro, 0);
  Document* doc = control::CurrentDocument();
  // The spring was built about (0, 0) (its axial lines run from -15 to 35) and moved to the clicked point.
  Box b = doc->Bounds(macro);
  Point origin = doc->ToSheet(doc->ActiveView(), {40, 30});
  EXPECT_NEAR((b.x1 + b.x2) / 2, origin.x + 10, 1.0);
  EXPECT_FALSE(canvas->inputActive());
  canvas->grab().save(QStringLiteral("/tmp/host_canvas.png"));
  // The library's zoom call brings the canvas close to the spring.
  double before = canvas->scale();
  ASSERT_EQ(tvZoom(20, 0, 75, 45), 1);
  QApplication::processEvents();
  EXPECT_GT(canvas->scale(), 4 * before);
  canvas->grab().save(QStringLiteral("/tmp/host_canvas_zoom.png"));
}

// The numbers the host shows, a placed spring's dimension texts and the pointer's coordinates in the status
// bar, its bill of materials window and entry dialog among them, are the same on a Russian desktop (a decimal
// comma in the C library's and in Qt's locale) as under the C locale.
TEST_F(App, EveryNumberShownIsTheSameOnARussianDesktop) {
  const auto walk = [this] {
    Trigger("actNewDrawing");  // a drawing of its own for each walk
    WhenAsked([this](Canvas* c) { QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, WidgetPointOf(c, 40, 30)); });
    EXPECT_NE(sample::DetailDrawing(), 0);
    Canvas* canvas = CurrentCanvas();
    QTest::mouseMove(canvas, WidgetPointOf(canvas, 12.5, 7.25));
    QApplication::processEvents();
    Document* doc = control::CurrentDocument();
    std::vector<shown_texts::Shown> shown;
    for (const scene::Item& it : scene::Build(*doc, scene::Options{}))
      if (it.kind == scene::Item::Kind::Text) shown.push_back({QStringLiteral("drawing"), QString::fromStdString(it.text)});
    shown_texts::Collect(window.get(), shown);
    BomWindow bom(*doc, window.get());
    shown_texts::Collect(&bom, shown);
    SpecificationData entry;
    entry.values[{6, 1}].text = "2.5";
    BomEntryDialog dialog(entry, window.get());
    shown_texts::Collect(&dialog, shown);
    static const QRegularExpression number(QStringLiteral("[0-9]+(?:[.,:][0-9]+)*"));
    std::vector<std::string> numbers;
    for (const auto& s : shown) {
      // "Чертёж 1", "Чертёж 2": a tab for each walk, and the window's title names the one shown.
      if (s.where == u"qt_tabwidget_tabbar" || s.where == u"TvHostMainWindow") continue;
      for (const QRegularExpressionMatch& m : number.globalMatch(s.text))
        numbers.push_back(s.where.toStdString() + ": " + m.captured().toStdString());
    }
    return numbers;
  };
  std::vector<std::string> plain;
  {
    const spring_test::CLocaleScope c("C");
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    plain = walk();
    QLocale::setDefault(before);
  }
  ASSERT_FALSE(HasFailure());
  EXPECT_NE(std::find(plain.begin(), plain.end(), "drawing: 0.08"), plain.end()) << "a deviation is among them";
  const spring_test::RussianDesktop russian;
  if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
  EXPECT_EQ(walk(), plain);
}

TEST_F(App, EscapeCancelsAndPlacementTurnsWithTheWheel) {
  Trigger("actNewDrawing");
  WhenAsked([](Canvas* c) { QTest::keyClick(c, Qt::Key_Escape); });
  CursorRequest req{};
  double x = 0, y = 0, angle = 0;
  EXPECT_EQ(Cursor(&req, &x, &y, nullptr), 0);

  std::int32_t group = NewGroup(1);
  LineSeg(0, 0, 20, 0, kStyleMain);
  EndGroup();
  PhantomRecord ph{};
  ph.Type = kPhantomGroup;
  ph.Group = group;
  ph.Scale = 1;
  WhenAsked([&](Canvas* c) {
    QPoint at = WidgetPointOf(c, 10, 10);
    QTest::mouseMove(c, at);
    QWheelEvent wheel(QPointF(at), c->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c, &wheel);
    QTest::keyClick(c, Qt::Key_Left, Qt::ShiftModifier);
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at);
  });
  EXPECT_EQ(Placement(&req, &x, &y, &angle, &ph), -1);
  EXPECT_NEAR(angle, 31, 1e-9);  // two notches of 15° and one degree
  EXPECT_NEAR(ph.Angle, 31, 1e-9);
  EXPECT_NEAR(x, 10, 1.0);
  EXPECT_NEAR(y, 10, 1.0);
}

TEST_F(App, SaveOpenAndExportThroughTheMenus) {
  Trigger("actNewDrawing");
  LineSeg(10, 10, 100, 50, kStyleMain);
  std::string saved = (dir / "one.tvd").string(), exported = (dir / "one.pdf").string();
  dialogs.files << QString::fromStdString(saved);
  Trigger("actSave");
  ASSERT_TRUE(fs::exists(saved)) << dialogs.messages.join("\n").toStdString();
  dialogs.files << QString::fromStdString(exported);
  Trigger("actExport");
  EXPECT_TRUE(fs::exists(exported));
  Trigger("actClose");
  ASSERT_TRUE(control::Documents().empty());
  dialogs.files << QString::fromStdString(saved);
  Trigger("actOpen");
  ASSERT_EQ(control::Documents().size(), 1u);
  EXPECT_EQ(control::CurrentDocument()->objects().size(), 2u);  // the sheet view and the segment
  // A damaged file is refused with a message and nothing new opens.
  std::string bad = (dir / "bad.tvd").string();
  { FILE* f = std::fopen(bad.c_str(), "wb"); std::fputs("TVHDOC\r\nrubbish", f); std::fclose(f); }
  dialogs.files << QString::fromStdString(bad);
  Trigger("actOpen");
  EXPECT_EQ(control::Documents().size(), 1u);
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("повреждён"))) << dialogs.messages.last().toStdString();
}

// A document open in one process is locked against the others: a second one is told who holds it and may
// open a read-only copy, which it saves only under another name; closing frees the file. (The other process
// is played by a lock taken here: flock locks of two opens conflict within one process too.)
TEST_F(App, ADocumentOpenElsewhereOpensAsAReadOnlyCopy) {
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"));
  Trigger("actNewDrawing");
  LineSeg(10, 10, 100, 50, kStyleMain);
  const QString path = QString::fromStdString((dir / "shared.tvd").string());
  dialogs.files << path;
  Trigger("actSave");
  ASSERT_TRUE(fs::exists(path.toStdString()));
  Trigger("actClose");
  ASSERT_TRUE(control::Documents().empty());
  EXPECT_FALSE(fs::exists(DocumentLock::LockFileOf(path).toStdString())) << "closing frees the file";

  QString holder;
  auto other = DocumentLock::Acquire(path, holder);
  ASSERT_TRUE(other && other->held());
  const QString who = QStringLiteral("процесс %1").arg(::getpid());
  dialogs.answers << QMessageBox::No;
  EXPECT_FALSE(window->OpenFile(path));
  EXPECT_TRUE(control::Documents().empty());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.messages.last().contains(who)) << dialogs.messages.last().toStdString();

  dialogs.answers << QMessageBox::Yes;
  ASSERT_TRUE(window->OpenFile(path));
  ASSERT_EQ(control::Documents().size(), 1u);
  EXPECT_TRUE(tabs->tabText(tabs->currentIndex()).contains(QStringLiteral("только чтение")));
  // Save asks for a name; the held file itself is refused, another name is taken and locked.
  const std::string before = Head(path.toStdString());
  dialogs.files << path;
  dialogs.messages.clear();
  Trigger("actSave");
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("не сохранён"))) << dialogs.messages.last().toStdString();
  EXPECT_EQ(Head(path.toStdString()), before);
  const QString copy = QString::fromStdString((dir / "copy.tvd").string());
  dialogs.files << copy;
  Trigger("actSave");
  ASSERT_TRUE(fs::exists(copy.toStdString()));
  EXPECT_FALSE(tabs->tabText(tabs->currentIndex()).contains(QStringLiteral("только чтение")));
  EXPECT_FALSE(DocumentLock::Acquire(copy, holder)) << "the saved copy is this window's now";
  EXPECT_TRUE(holder.contains(who)) << holder.toStdString();
  Trigger("actClose");
  EXPECT_TRUE(DocumentLock::Acquire(copy, holder));
}

// A write-protected file is replaced from the window only when the user says so, for a save and an export.
TEST_F(App, AWriteProtectedFileIsReplacedOnlyWhenTheUserAgrees) {
  Trigger("actNewDrawing");
  LineSeg(10, 10, 100, 50, kStyleMain);
  const fs::path saved = dir / "protected.tvd", exported = dir / "protected.dxf";
  for (const fs::path& p : {saved, exported}) {
    std::ofstream(p) << "old";
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
    dialogs.answers << answer << answer;
    dialogs.files << QString::fromStdString(saved.string());
    Trigger("actSaveAs");
    dialogs.files << QString::fromStdString(exported.string());
    dialogs.types << 0;
    Trigger("actExport");
    for (const fs::path& p : {saved, exported})
      EXPECT_EQ(fs::file_size(p) == 3, answer == QMessageBox::No) << p << " " << answer;
  }
  ASSERT_GE(dialogs.messages.size(), 4);
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("защищён от записи"))) << dialogs.messages[0].toStdString();
  EXPECT_EQ(fs::status(saved).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(App, AnOpenFileIsShownAgainNotOpenedTwiceNorOverwrittenFromAnotherTab) {
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"));
  Trigger("actNewDrawing");
  LineSeg(10, 10, 100, 50, kStyleMain);
  fs::create_directories(dir / "sub");
  fs::path saved = dir / "one.tvd";
  dialogs.files << QString::fromStdString(saved.string());
  Trigger("actSave");
  ASSERT_TRUE(fs::exists(saved)) << dialogs.messages.join("\n").toStdString();
  Ref first = control::CurrentDocument()->ref();
  fs::create_symlink(saved, dir / "link.tvd");
  Trigger("actNewDrawing");
  ASSERT_EQ(tabs->count(), 2);
  // The same file by other spellings: through "..", through a symbolic link, from the command line.
  for (const fs::path& spelling : {dir / "sub" / ".." / "one.tvd", dir / "link.tvd"}) {
    tabs->setCurrentIndex(1);
    dialogs.files << QString::fromStdString(spelling.string());
    Trigger("actOpen");
    EXPECT_EQ(tabs->count(), 2) << spelling;
    EXPECT_EQ(tabs->currentIndex(), 0) << spelling;
    EXPECT_EQ(control::CurrentDocument()->ref(), first) << spelling;
  }
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(window->OpenFile(QString::fromStdString(saved.string())));
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("\n").toStdString();

  // The other tab may not save over the open file: it is refused with a message and the file stays.
  auto before = fs::file_size(saved);
  auto stamp = fs::last_write_time(saved);
  tabs->setCurrentIndex(1);
  Ref second = control::CurrentDocument()->ref();
  ASSERT_NE(second, first);
  dialogs.files << QString::fromStdString((dir / "sub" / ".." / "one.tvd").string());
  Trigger("actSaveAs");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("открыт в другой вкладке"))) << dialogs.messages[0].toStdString();
  EXPECT_EQ(fs::file_size(saved), before);
  EXPECT_EQ(fs::last_write_time(saved), stamp);
  EXPECT_TRUE(control::FindDocument(second)->fileName.empty());
  // Saving a document over its own file stays allowed.
  tabs->setCurrentIndex(0);
  dialogs.files << QString::fromStdString(saved.string());
  Trigger("actSaveAs");
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(App, ExportStartsBesideTheDocumentAndTheFormatFollowsTheChosenType) {
  Trigger("actNewDrawing");
  LineSeg(10, 10, 100, 50, kStyleMain);
  fs::create_directories(dir / "docs");
  fs::create_directories(dir / "out");
  dialogs.files << QString::fromStdString((dir / "docs" / "spring.tvd").string());
  Trigger("actSave");
  // First export: beside the document, its name, the type and the suffix agree.
  Trigger("actExport");  // cancelled (no answer queued)
  ASSERT_EQ(dialogs.typedRequests.size(), 1);
  TypedSaveRequest first = dialogs.typedRequests[0];
  EXPECT_EQ(first.folder, QString::fromStdString((dir / "docs").string()));
  EXPECT_EQ(first.baseName, QStringLiteral("spring"));
  ASSERT_GE(first.type, 0);
  ASSERT_LT(first.type, first.types.size());

  // The answered name decides with the type: no suffix takes the type's, a suffix of its own wins.
  struct Case {
    const char* name;
    int type;
    const char* written;
    const char* starts;
  } cases[] = {
      {"a", 0, "a.dxf", "0\nSECTION"},
      {"b", 1, "b.svg", "<?xml"},
      {"c.pdf", 0, "c.pdf", "%PDF"},
      {"d.DXF", 2, "d.DXF", "0\nSECTION"},
      {"e.txt", 1, "e.txt.svg", "<?xml"},
  };
  for (const Case& c : cases) {
    dialogs.files << QString::fromStdString((dir / "out" / c.name).string());
    dialogs.types << c.type;
    Trigger("actExport");
    fs::path written = dir / "out" / c.written;
    ASSERT_TRUE(fs::exists(written)) << c.name << " " << dialogs.messages.join("\n").toStdString();
    EXPECT_EQ(Head(written).rfind(c.starts, 0), 0u) << c.name << ": " << Head(written).substr(0, 20);
  }
  // DXF is R2007 unless the R2000 type is chosen; a typed ".dxf" keeps the chosen DXF type.
  for (auto [name, type, version] : {std::tuple{"r7", 0, "AC1021"}, {"r0", 3, "AC1015"}, {"r0b.dxf", 3, "AC1015"},
                                     {"r7b.dxf", 1, "AC1021"}}) {
    std::string file = std::string(name).find('.') == std::string::npos ? std::string(name) + ".dxf" : name;
    dialogs.files << QString::fromStdString((dir / "out" / name).string());
    dialogs.types << type;
    Trigger("actExport");
    EXPECT_NE(Head(dir / "out" / file).find(version), std::string::npos) << name;
  }
  dialogs.files << QString::fromStdString((dir / "out" / "e.txt").string());
  dialogs.types << 1;
  Trigger("actExport");
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("\n").toStdString();
  // The next export starts where this document went last, with the type chosen last (SVG of "e.txt").
  Trigger("actExport");
  TypedSaveRequest again = dialogs.typedRequests.last();
  EXPECT_EQ(again.folder, QString::fromStdString((dir / "out").string()));
  EXPECT_EQ(again.type, 1);
  // A new, unsaved drawing starts in the last export folder.
  Trigger("actNewDrawing");
  Trigger("actExport");
  EXPECT_EQ(dialogs.typedRequests.last().folder, QString::fromStdString((dir / "out").string()));
  EXPECT_EQ(dialogs.typedRequests.last().baseName, QStringLiteral("чертёж"));
}

TEST_F(App, TheExportDialogProposesTheSuffixOfTheSelectedType) {
  fs::create_directories(dir / "docs");
  TypedSaveRequest request;
  request.title = QStringLiteral("Экспорт");
  request.folder = QString::fromStdString((dir / "docs").string());
  request.baseName = QStringLiteral("spring.v2");
  request.types = {QStringLiteral("DXF (*.dxf)"), QStringLiteral("SVG (*.svg)"), QStringLiteral("PDF (*.pdf)")};
  request.type = 2;
  std::unique_ptr<QFileDialog> dialog(CreateTypedSaveDialog(window.get(), request));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->show();
  QApplication::processEvents();
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* type = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
            QFileInfo(request.folder).canonicalFilePath());
  EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("PDF (*.pdf)"));
  EXPECT_EQ(name->text(), QStringLiteral("spring.v2.pdf"));
  // Choosing another type (as the user does, with the keys in the type box) changes the suffix with it.
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("SVG (*.svg)"));
  EXPECT_EQ(name->text(), QStringLiteral("spring.v2.svg"));
  dialog->grab().save(QStringLiteral("/tmp/host_export_dialog.png"));
  // A name the user typed keeps its own words; only the type's suffix changes.
  name->setText(QStringLiteral("пружина"));
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Up);
  QApplication::processEvents();
  EXPECT_EQ(name->text(), QStringLiteral("пружина.dxf"));
  EXPECT_EQ(WithTypeSuffix(QStringLiteral("notes.txt"), QStringLiteral("dxf"), {QStringLiteral("pdf")}),
            QStringLiteral("notes.txt.dxf"));
  EXPECT_EQ(WithTypeSuffix(QStringLiteral("a.PDF"), QStringLiteral("dxf"), {QStringLiteral("pdf")}),
            QStringLiteral("a.dxf"));
}

TEST_F(App, TheBatchExportSpeaksRussianOnly) {
  fs::create_directories(dir / "folder.tvd");
  { std::ofstream(dir / "bad.tvd") << "TVHDOC"; }
  const QString missing = QString::fromStdString((dir / "nonexist.tvd").string());
  const QString folder = QString::fromStdString((dir / "folder.tvd").string());
  const QString bad = QString::fromStdString((dir / "bad.tvd").string());
  const QString out = QString::fromStdString((dir / "x.pdf").string());
  struct Case {
    QStringList arguments;
    QString path;  // the one Latin text the message may hold
    QString expected;
  } cases[] = {
      {{"--export", missing, out}, missing, "tvhost: Файл не найден: " + missing},
      {{"--export", folder, out}, folder, "tvhost: Это папка, а не файл: " + folder},
      {{"--export", bad, out}, bad, "tvhost: " + bad + ": документ повреждён"},
      {{"--export"}, QString(), "tvhost: использование: tvhost --export"},
      {{"--colour"}, QStringLiteral("--colour"), "tvhost: неизвестный ключ: --colour"},
  };
  for (const Case& c : cases) {
    QProcess tvhost;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // Qt notes this in English when it is missing
    tvhost.setProcessEnvironment(env);
    tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), c.arguments);
    ASSERT_TRUE(tvhost.waitForFinished(30000)) << c.arguments.join(' ').toStdString();
    EXPECT_NE(tvhost.exitCode(), 0);
    QString text = QString::fromUtf8(tvhost.readAllStandardError()).trimmed();
    EXPECT_TRUE(text.startsWith(c.expected)) << text.toStdString();
    // Latin letters only in the path, the program's name, its options and the file suffixes.
    QString rest = text;
    if (!c.path.isEmpty()) rest.remove(c.path);
    for (const char* word : {"tvhost", "--export", "--help", ".dxf", ".svg", ".pdf"}) rest.remove(QLatin1String(word));
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << "Latin text in: " << text.toStdString();
  }
}

// The batch export of a deeply nested document, in every format; DXF is R2007 unless asked otherwise.
TEST_F(App, TheBatchExportWritesDeeplyNestedDocuments) {
  Document* d = control::CreateDocument(DocumentKind::Drawing);
  ASSERT_NE(d, nullptr);
  for (int i = 0; i < 20000; ++i) ASSERT_NE(NewGroup(0), 0);
  LineSeg(0, 0, 100, 50, kStyleMain);
  for (int i = 0; i < 20000; ++i) ASSERT_NE(EndGroup(), 0);
  std::string error, file = (dir / "deep.tvd").string();
  ASSERT_TRUE(control::SaveDocument(d->ref(), file, error)) << error;
  for (const char* format : {"dxf", "svg", "pdf"}) {
    fs::path out = dir / (std::string("deep.") + format);
    QProcess tvhost;
    tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"),
                 {QStringLiteral("--export"), QString::fromStdString(file), QString::fromStdString(out.string())});
    ASSERT_TRUE(tvhost.waitForFinished(60000)) << format;
    EXPECT_EQ(tvhost.exitStatus(), QProcess::NormalExit) << format;
    EXPECT_EQ(tvhost.exitCode(), 0) << format << ": " << tvhost.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(out) && fs::file_size(out) > 0) << format;
  }
  EXPECT_NE(Head(dir / "deep.dxf").find("AC1021"), std::string::npos);
}

TEST_F(App, QtsOwnButtonsAndDialogsSpeakRussian) {
  QTranslator* translator = InstallQtTranslation();
  ASSERT_NE(translator, nullptr) << "qtbase_ru.qm is not installed";
  {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Хост САПР"), QStringLiteral("Сохранить изменения документа?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window.get());
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
    box.grab().save(QStringLiteral("/tmp/host_question_ru.png"));
  }
  {
    TypedSaveRequest request;
    request.title = QStringLiteral("Экспорт");
    request.folder = QString::fromStdString(dir.string());
    request.baseName = QStringLiteral("чертёж");
    request.types = {QStringLiteral("DXF (*.dxf)"), QStringLiteral("PDF (*.pdf)")};
    std::unique_ptr<QFileDialog> dialog(CreateTypedSaveDialog(window.get(), request));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    QApplication::processEvents();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
    dialog->grab().save(QStringLiteral("/tmp/host_export_dialog_ru.png"));
  }
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

TEST_F(App, AMissingLibraryIsReportedInAMessage) {
  window = std::make_unique<MainWindow>(QString::fromStdString((dir / "spr_dial.so").string()));
  EXPECT_EQ(ActionNamed("actRunLibrary")->text(), QStringLiteral("spr_dial.so"));
  Trigger("actRunLibrary");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Библиотека недоступна")));
  // A file that is no library, chosen in the menu: the loader's English reason becomes ours.
  const QString text = QString::fromStdString((dir / "notes.so").string());
  { std::ofstream(dir / "notes.so") << "not a library"; }
  dialogs.files << text;
  Trigger("actLoadLibrary");
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages[1].endsWith(QStringLiteral("Файл не является библиотекой: ") + text))
      << dialogs.messages[1].toStdString();
  struct Case {
    const char* loader;
    const char* ours;
  } cases[] = {
      {"/l/a.so: undefined symbol: _Z3fooi", "Библиотеке a.so нужна функция _Z3fooi, которой нет в хосте или в её зависимостях"},
      {"libdep.so.2: cannot open shared object file: No such file or directory", "Не найдена библиотека libdep.so.2, нужная библиотеке a.so"},
      {"/l/a.so: cannot open shared object file: Permission denied", "Файл библиотеки не открывается: /l/a.so"},
      {"/l/a.so: wrong ELF class: ELFCLASS32", "Библиотека a.so собрана для другой разрядности"},
      {"/l/a.so: invalid ELF header", "Файл не является библиотекой: /l/a.so"},
      {"/l/a.so: something new", "Библиотека не загружается: /l/a.so"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadErrorText(QStringLiteral("/l/a.so"), QString::fromUtf8(c.loader)), QString::fromUtf8(c.ours));
  // On a Russian desktop the loader's own messages may come translated; the reason is still recognised.
  const spring_test::CLocaleScope russian;
  if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
  dialogs.files << text;
  Trigger("actLoadLibrary");
  ASSERT_EQ(dialogs.messages.size(), 3);
  EXPECT_TRUE(dialogs.messages[2].endsWith(QStringLiteral("Файл не является библиотекой: ") + text))
      << dialogs.messages[2].toStdString();
}

// A library in a folder that every user may write (or a library file everyone may write, also behind a link)
// is not loaded: another user could have put his own code there. The same copy loads from a folder of ours.
TEST_F(App, ALibraryOthersMayReplaceIsNotLoaded) {
  if (!fs::exists(library)) GTEST_SKIP() << "test library not built";
  const fs::path open = dir / "open", own = dir / "own";
  fs::create_directories(open);
  fs::create_directories(own);
  fs::copy_file(library, own / "lib.so");
  fs::copy_file(library, open / "lib.so");
  fs::permissions(open, fs::perms::all);
  fs::create_symlink(open / "lib.so", own / "link.so");
  struct Case {
    fs::path path;
    bool loads;
  } cases[] = {{own / "lib.so", true}, {open / "lib.so", false}, {own / "link.so", false}};
  for (const Case& c : cases) {
    ApplicationLibrary loaded;
    QString error;
    EXPECT_EQ(loaded.Load(QString::fromStdString(c.path.string()), error), c.loads) << c.path;
    if (!c.loads) {
      EXPECT_TRUE(error.contains(QStringLiteral("открыт для записи всем пользователям"))) << error.toStdString();
    }
  }
  fs::permissions(open, fs::perms::owner_all);
  fs::permissions(own / "lib.so", fs::perms::all);
  ApplicationLibrary loaded;
  QString error;
  EXPECT_FALSE(loaded.Load(QString::fromStdString((own / "lib.so").string()), error));
}

TEST_F(App, LibraryRunsAndEditsItsMacro) {
  if (!fs::exists(library)) GTEST_SKIP() << "test library not built";
  EXPECT_EQ(ActionNamed("actRunLibrary")->text(), QStringLiteral("Тестовая"));
  void* h = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(h, nullptr);
  auto calls = reinterpret_cast<int (*)()>(::dlsym(h, "FakeCalls"));
  auto edits = reinterpret_cast<int (*)()>(::dlsym(h, "FakeEditCalls"));
  auto block = reinterpret_cast<const unsigned char* (*)(int*)>(::dlsym(h, "FakeLastBlock"));
  auto seenWindow = reinterpret_cast<void* (*)()>(::dlsym(h, "FakeLastWindow"));
  int before = calls();
  Trigger("actNewDrawing");
  Trigger("actRunLibrary");
  EXPECT_EQ(calls(), before + 1);
  EXPECT_EQ(seenWindow(), static_cast<QWidget*>(window.get()));
  Document* doc = control::CurrentDocument();
  std::int32_t macro = 0;
  for (const auto& [r, o] : doc->objects())
    if (o.type == kObjectMacro) macro = r;
  ASSERT_NE(macro, 0);
  EXPECT_EQ(std::get<MacroData>(doc->Find(macro)->data).library, 77);

  // Select the placed object with the mouse and edit it.
  Canvas* c = CurrentCanvas();
  c->repaint();
  QPoint on = WidgetPointOf(c, 120, 100);
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, on);
  ASSERT_EQ(c->selected(), macro);
  ASSERT_TRUE(ActionNamed("actEditMacro")->isEnabled());
  Trigger("actEditMacro");
  EXPECT_EQ(edits(), 1);
  int size = 0;
  const unsigned char* got = block(&size);
  ASSERT_EQ(size, 1480);
  EXPECT_EQ(got[0], 0x11);
  EXPECT_EQ(EditMacroMode(), 0);
  // The edited object was replaced by the one placed during the edit.
  EXPECT_EQ(doc->Find(macro), nullptr);
  int macros = 0;
  for (const auto& [r, o] : doc->objects()) macros += o.type == kObjectMacro;
  EXPECT_EQ(macros, 1);
}

// Delete, Undo and Redo as a user meets them: a library's build comes and goes as one step, the deletion as
// another; the title and the tab carry the document's name and its modified mark, which the saved state
// clears again when undo and redo come back to it.
TEST_F(App, DeleteUndoAndRedoTakeALibraryBuildAsOneStep) {
  if (!fs::exists(library)) GTEST_SKIP() << "test library not built";
  Trigger("actNewDrawing");
  Document* doc = control::CurrentDocument();
  const std::size_t empty = doc->objects().size();
  EXPECT_FALSE(ActionNamed("actUndo")->isEnabled());
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Чертёж 1"))) << window->windowTitle().toStdString();
  Trigger("actRunLibrary");
  doc = control::CurrentDocument();
  const std::size_t built = doc->objects().size();
  ASSERT_GT(built, empty + 3);  // the macro, its group, a segment and a circle
  EXPECT_TRUE(window->isWindowModified());
  ASSERT_TRUE(ActionNamed("actUndo")->isEnabled());

  Canvas* c = CurrentCanvas();
  c->repaint();
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, WidgetPointOf(c, 120, 100));
  ASSERT_NE(c->selected(), 0);
  ASSERT_TRUE(ActionNamed("actDelete")->isEnabled());
  QTest::keyClick(c, Qt::Key_Delete);  // the menu's shortcut
  QApplication::processEvents();
  doc = control::CurrentDocument();
  EXPECT_EQ(doc->objects().size(), empty) << "the macro went with everything it holds";
  EXPECT_EQ(c->selected(), 0);

  const auto count = [] { return control::CurrentDocument()->objects().size(); };
  Trigger("actUndo");
  EXPECT_EQ(count(), built);  // the deletion undone
  Trigger("actUndo");
  EXPECT_EQ(count(), empty);  // the whole build undone at once
  EXPECT_FALSE(ActionNamed("actUndo")->isEnabled());
  EXPECT_FALSE(window->isWindowModified());  // back at the state it was made in
  Trigger("actRedo");
  EXPECT_EQ(count(), built);
  int macros = 0;
  for (const auto& [r, o] : control::CurrentDocument()->objects()) macros += o.type == kObjectMacro;
  EXPECT_EQ(macros, 1);

  // Saved here: undo marks the document changed, redo back to the saved state clears the mark.
  const QString saved = QString::fromStdString((dir / "built.tvd").string());
  dialogs.files << saved;
  Trigger("actSave");
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("built.tvd"))) << window->windowTitle().toStdString();
  Trigger("actUndo");
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_TRUE(control::CurrentDocument()->modified);
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"));
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("built.tvd *"));
  Trigger("actRedo");
  EXPECT_FALSE(control::CurrentDocument()->modified);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("built.tvd"));
  // The restored document is the saved one: it saves and opens again alike.
  EXPECT_EQ(control::CurrentDocument()->fileName, saved.toStdString());
}

// A right click selects what lies under the pointer and offers what can be done with it.
TEST_F(App, TheContextMenuOffersWhatTheObjectAllows) {
  if (!fs::exists(library)) GTEST_SKIP() << "test library not built";
  Trigger("actNewDrawing");
  Trigger("actRunLibrary");
  QStringList offered;
  window->SetContextMenuHook([&](QMenu& menu) {
    offered.clear();
    for (QAction* a : menu.actions())
      if (!a->isSeparator() && a->isEnabled()) offered << a->objectName();
  });
  Canvas* c = CurrentCanvas();
  c->repaint();
  QTest::mouseClick(c, Qt::RightButton, Qt::NoModifier, WidgetPointOf(c, 120, 100));
  EXPECT_NE(c->selected(), 0);
  EXPECT_EQ(offered, QStringList({"actEditMacro", "actDelete", "actUndo", "actZoomAll", "actRunLibrary"}));
  QTest::mouseClick(c, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));  // nothing there
  EXPECT_EQ(c->selected(), 0);
  EXPECT_EQ(offered, QStringList({"actUndo", "actZoomAll", "actRunLibrary"}));
}

// Closing asks about each changed document by its name, with that document shown.
TEST_F(App, TheSavePromptNamesAndShowsTheDocument) {
  Trigger("actNewDrawing");
  LineSeg(0, 0, 10, 10, kStyleMain);
  const Ref first = control::CurrentDocument()->ref();
  Trigger("actNewDrawing");
  ASSERT_NE(control::CurrentDocument()->ref(), first);
  dialogs.answers << QMessageBox::Cancel;
  EXPECT_FALSE(window->close());
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.messages.last().endsWith(QStringLiteral("Сохранить изменения документа «Чертёж 1»?")))
      << dialogs.messages.last().toStdString();
  EXPECT_EQ(control::CurrentDocument()->ref(), first);
  auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabDocuments"));
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Чертёж 1 *"));
}

// File dialogs start beside the current document, else where the user was last, else at home, never in the
// program's folder; the files opened and saved are offered again under File.
TEST_F(App, FileDialogsStartWhereTheUserWasAndRecentFilesOpen) {
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  struct Restore {
    ~Restore() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SPRING_TEST_CONFIG_HOME); }
  } restore;
  window.reset();  // the host has one main window at a time
  window = std::make_unique<MainWindow>(QString::fromStdString(library));
  Trigger("actOpen");  // cancelled
  ASSERT_EQ(dialogs.folders.size(), 1);
  EXPECT_EQ(dialogs.folders.last(), QDir::homePath());
  EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("mnuRecent"))->isEnabled());

  fs::create_directories(dir / "drawings");
  const QString saved = QString::fromStdString((dir / "drawings" / "one.tvd").string());
  Trigger("actNewDrawing");
  dialogs.files << saved;
  Trigger("actSave");
  EXPECT_TRUE(dialogs.folders.last().startsWith(QDir::homePath())) << dialogs.folders.last().toStdString();
  Trigger("actNewDrawing");  // no file yet: its save starts where the last file went
  dialogs.files << QString();
  Trigger("actSave");
  EXPECT_EQ(QFileInfo(dialogs.folders.last()).absolutePath(), QFileInfo(saved).absolutePath());
  Trigger("actClose");
  Trigger("actClose");
  ASSERT_TRUE(control::Documents().empty());
  Trigger("actOpen");
  EXPECT_EQ(dialogs.folders.last(), QFileInfo(saved).absolutePath());
  const QString program = QCoreApplication::applicationDirPath();
  for (const QString& folder : dialogs.folders) EXPECT_FALSE(folder.startsWith(program)) << folder.toStdString();

  QAction* recent = ActionNamed("actRecent1");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text(), QStringLiteral("&1 one.tvd"));
  recent->trigger();
  ASSERT_EQ(control::Documents().size(), 1u);
  EXPECT_EQ(control::CurrentDocument()->fileName, saved.toStdString());
}

// The library's help in the host: the topics of the library's help file, each shown with its text.
TEST_F(App, TheHelpMenuShowsTheLibrarysHelp) {
  window.reset();
  window = std::make_unique<MainWindow>(QStringLiteral(SPRING_LIBRARY_FOLDER "spr_dial.so"));
  QStringList titles;
  QString page;
  window->SetHelpHook([&](QDialog& dialog) {
    auto* viewer = static_cast<HelpViewer*>(&dialog);
    for (int i = 0; i < viewer->topicList()->count(); ++i) titles << viewer->topicList()->item(i)->text();
    viewer->topicList()->setCurrentRow(0);
    page = viewer->page()->toPlainText();
  });
  Trigger("actLibraryHelp");
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
  ASSERT_GT(titles.size(), 5);
  EXPECT_EQ(titles.first(), QStringLiteral("Выбор вида расчета"));
  EXPECT_TRUE(page.startsWith(QStringLiteral("Выбор вида расчета"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("Проектный расчет")));
  Trigger("actAbout");
  ASSERT_FALSE(dialogs.messages.isEmpty());
  EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("Хост САПР " TVHOST_TEST_VERSION)))
      << dialogs.messages.last().toStdString();
}

TEST(HelpTopics, HeadingsTitlesAndParagraphs) {
  const auto topics = ParseHelpTopics(QStringLiteral("; a note\n[One] 300\nFirst\nline a\nline b\n\nnext\n[Two]\nSecond\n"));
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].name, QStringLiteral("One"));
  EXPECT_EQ(topics[0].title, QStringLiteral("First"));
  EXPECT_EQ(topics[0].text, QStringLiteral("line a\nline b\n\nnext"));
  EXPECT_EQ(topics[1].title, QStringLiteral("Second"));
  EXPECT_TRUE(topics[1].text.isEmpty());
}

// The command line in the conventional form: --help lists every form and key on standard output.
TEST_F(App, HelpAndVersionOnTheCommandLine) {
  QProcess tvhost;
  tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), {QStringLiteral("--help")});
  ASSERT_TRUE(tvhost.waitForFinished(30000));
  EXPECT_EQ(tvhost.exitCode(), 0);
  const QString usage = QString::fromUtf8(tvhost.readAllStandardOutput());
  EXPECT_TRUE(usage.startsWith(QStringLiteral("Использование: tvhost"))) << usage.toStdString();
  for (const char* key : {"--export", "--spring", "--rebuild", "--detail", "--assembly", "--model", "--report", "--variant",
                          "--hook-left", "--hook-right", "--orientation", "--scale", "--no-stamp",
                          "--no-requirements", "--no-diagram", "--bom", "--library", "--help", "--version"})
    EXPECT_TRUE(usage.contains(QLatin1String(key))) << key;
  tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), {QStringLiteral("--version")});
  ASSERT_TRUE(tvhost.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(tvhost.readAllStandardOutput()), QStringLiteral("tvhost " TVHOST_TEST_VERSION "\n"));
}

}  // namespace
