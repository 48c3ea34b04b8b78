// The results view page and the report menu, driven as a user drives them: the page opens at page width
// with the report shown, the scale items and ListForm set the zoom, saving the input data goes through the
// dialog to the engine, and printing never blocks.
#include "report_fixture.h"

#include "Report.h"
#include "ReportMenu.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "TfrViewCalc.h"

#include "cp1251.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace report_test;
using spr::report::Report;
using spr::report::ReportMenu;
using spr::report::ReportPreview;
using spr::report::ZoomMode;

namespace {

// A stand-in for the wizard form: the page area and the shared report object and menu.
struct Master {
  QWidget form;
  QWidget* medium = new QWidget(&form);
  QWidget* pnlFramePlace = new QWidget(medium);
  Report* frReportCRS = new Report(&form);
  QMenu* pmnReport = new QMenu(&form);
  Master() {
    pmnReport->setObjectName(QStringLiteral("pmnReport"));
    new ReportMenu(frReportCRS, pmnReport);
    form.resize(532, 333);
    medium->setGeometry(0, 30, 532, 260);
    pnlFramePlace->setGeometry(0, 0, 532, 260);
  }
};

class ViewCalc : public ReportFixture {
 protected:
  TfrViewCalc* Open(Master& master) {
    auto* page = new TfrViewCalc(master.pnlFramePlace);
    page->setGeometry(master.pnlFramePlace->rect());
    master.form.show();
    page->prViewCalcShow(nullptr);
    return page;
  }
  template <typename T>
  T* Find(QObject& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(ViewCalc, OpensAtPageWidthWithTheReport) {
  Design();
  Master master;
  TfrViewCalc* page = Open(master);
  ASSERT_TRUE(page->frPreviewCalc);
  EXPECT_TRUE(page->frPreviewCalc->isVisible());
  EXPECT_EQ(page->frPreviewCalc->objectName(), QStringLiteral("frPreviewCalc"));
  EXPECT_EQ(page->frPreviewCalc->Mode(), ZoomMode::PageWidth);
  EXPECT_GE(page->frPreviewCalc->PageCount(), 1);
  // The wizard's report object built it, and the page's button and context menu are the wizard's menu.
  EXPECT_EQ(master.frReportCRS->Preview(), page->frPreviewCalc.data());
  EXPECT_EQ(page->itmViewParam->menu(), master.pmnReport);
  EXPECT_EQ(page->itmViewParam->toolTip(), QStringLiteral("Вид"));
  // Page width: the first page spans the viewport but for the gaps.
  const QRectF first = page->frPreviewCalc->PageRect(0);
  EXPECT_NEAR(first.width(), page->frPreviewCalc->viewport()->width() - 24, 2);
  page->grab().save(QStringLiteral("/tmp/report_pages/view_calc.png"));
}

TEST_F(ViewCalc, ListFormModes) {
  Design();
  Master master;
  TfrViewCalc* page = Open(master);
  ReportPreview& preview = *page->frPreviewCalc;
  const double fixed[] = {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1};
  for (int mode = 0; mode <= 6; ++mode) {
    page->ListForm(mode);
    EXPECT_EQ(preview.Mode(), ZoomMode::Fixed) << mode;
    EXPECT_DOUBLE_EQ(preview.Zoom(), fixed[mode]) << mode;
  }
  page->ListForm(7);
  EXPECT_EQ(preview.Mode(), ZoomMode::WholePage);
  EXPECT_LE(preview.PageRect(0).height(), preview.viewport()->height());
  preview.grab().save(QStringLiteral("/tmp/report_pages/view_whole.png"));
  page->ListForm(9);
  EXPECT_EQ(preview.Mode(), ZoomMode::TwoPages);
  preview.grab().save(QStringLiteral("/tmp/report_pages/view_two.png"));
  if (preview.PageCount() >= 2) {
    EXPECT_NEAR(preview.PageRect(0).top(), preview.PageRect(1).top(), 0.5);  // side by side
    EXPECT_LT(preview.PageRect(0).right(), preview.PageRect(1).left());
  }
  page->ListForm(2);  // two pages, then 100 %: 100 %
  EXPECT_EQ(preview.Mode(), ZoomMode::Fixed);
  EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
  for (int invalid : {-1, 10, 99}) {
    page->ListForm(invalid);
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0) << invalid;
  }
  page->ListForm(8);
  EXPECT_EQ(preview.Mode(), ZoomMode::PageWidth);
}

TEST_F(ViewCalc, MenuItems) {
  Master master;
  QMenu& menu = *master.pmnReport;
  const struct {
    const char* name;
    const char* caption;
  } items[] = {
      {"imSaveData", "Сохранить исходные данные"}, {"imReportSave", "Сохранить отчет как..."},
      {"imReportLoad", "Загрузить отчет"},         {"imReportPrint", "Печатать"},
      {"imScale200", "200%"},                      {"imScale150", "150%"},
      {"imScale100", "100%"},                      {"imScale75", "75%"},
      {"imScale50", "50%"},                        {"imScale25", "25%"},
      {"imScale10", "10%"},                        {"imScaleListAll", "Страница целиком"},
      {"imScaleListWidth", "По ширине страницы"},  {"imScaleListTwo", "Две страницы"},
  };
  for (const auto& item : items) {
    QAction* action = Find<QAction>(menu, item.name);
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
  }
  EXPECT_EQ(Find<QMenu>(menu, "imReportScale")->title(), QStringLiteral("Масштаб"));
  QMenu* go = Find<QMenu>(menu, "imGoList");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->title(), QStringLiteral("Перейти к..."));
  EXPECT_FALSE(go->menuAction()->isEnabled());
  QStringList goItems;
  for (QAction* a : go->actions()) goItems << a->text();
  EXPECT_EQ(goItems, (QStringList{QStringLiteral("первой странице"), QStringLiteral("предыдущей странице"),
                                  QStringLiteral("следующей странице"), QStringLiteral("последней странице")}));
}

TEST_F(ViewCalc, ScaleItemsReachTheOpenPage) {
  Design();
  Master master;
  TfrViewCalc* page = Open(master);
  Find<QAction>(*master.pmnReport, "imScaleListTwo")->trigger();
  EXPECT_EQ(page->frPreviewCalc->Mode(), ZoomMode::TwoPages);
  Find<QAction>(*master.pmnReport, "imScale50")->trigger();
  EXPECT_DOUBLE_EQ(page->frPreviewCalc->Zoom(), 0.5);
  // Once the preview is gone the items do nothing (and nothing breaks).
  page->HidePreview();
  EXPECT_FALSE(page->frPreviewCalc);
  EXPECT_EQ(master.frReportCRS->Preview(), nullptr);
  Find<QAction>(*master.pmnReport, "imScale100")->trigger();
  page->ListForm(2);
}

TEST_F(ViewCalc, MissingTemplateLeavesThePageOpenAndEmpty) {
  Verification();
  QFile::remove(Library("Forms/Report/spr_crs_ts.frf"));
  Master master;
  TfrViewCalc* page = Open(master);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("Forms/Report/spr_crs_ts.frf"), std::string::npos);
  ASSERT_TRUE(page->frPreviewCalc);
  EXPECT_TRUE(page->frPreviewCalc->isVisible());
  EXPECT_EQ(page->frPreviewCalc->PageCount(), 0);
}

// A page on its own (no wizard around it) makes its own report object and menu.
TEST_F(ViewCalc, StandsAloneWithItsOwnMenu) {
  Design();
  TfrViewCalc page;
  page.resize(500, 300);
  page.show();
  page.prViewCalcShow(nullptr);
  EXPECT_GE(page.frPreviewCalc->PageCount(), 1);
  ASSERT_NE(page.itmViewParam->menu(), nullptr);
  EXPECT_NE(Find<QAction>(*page.itmViewParam->menu(), "imSaveData"), nullptr);
}

TEST_F(ViewCalc, PrintItemUsesThePrintService) {
  spr::report::RecordingPrintService printer;
  spr::report::SetPrintService(&printer);
  Design();
  Master master;
  Open(master);
  Find<QAction>(*master.pmnReport, "imReportPrint")->trigger();
  EXPECT_EQ(printer.calls, 1);
  spr::report::SetPrintService(nullptr);
}

class SaveData : public ViewCalc {
 protected:
  void SetUp() override {
    ViewCalc::SetUp();
    master = std::make_unique<Master>();
    // The real engine writes the file.
    Copy(QStringLiteral(SPRING_LIBRARY_FOLDER) + QStringLiteral("spr_crs.so"), Library("spr_crs.so"));
    Design();
    spr::CalcKind = spr::kCalcDesign;
    spr::CurrentSpring = spr::DesignVariants[0];
    spr::CurrentSpring.OuterDiameter = 20;
    spr::CurrentSpring.WireDiameter = 2;
    spr::CurrentSpring.Turns = 15;
  }
  void TearDown() override {
    master.reset();
    ViewCalc::TearDown();
  }
  QAction* Item() { return Find<QAction>(*master->pmnReport, "imSaveData"); }
  std::unique_ptr<Master> master;  // widgets need the application the fixture makes
};

TEST_F(SaveData, EngineWritesTheChosenFile) {
  const QString target = Library("my spring.dat_crs");
  dialogs.answers.push_back(target.toStdString());
  Item()->trigger();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const spr::FileDialogRequest& request = dialogs.requests[0];
  EXPECT_EQ(request.kind, spr::FileDialogKind::Save);
  EXPECT_EQ(request.initialFolder, spr::LibraryFolder);
  EXPECT_EQ(request.defaultExtension, "*.dat_crs");
  EXPECT_EQ(request.fileName, "*.dat_crs");
  EXPECT_EQ(request.filter, "Сохранить исходные данные (*.dat_crs)|*.dat_crs");
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the engine wrote no file";
  EXPECT_TRUE(file.readLine().startsWith("typCalc 1001"));
  EXPECT_TRUE(messages.shown.empty());
  // The engine of today writes the keys of the fixtures on the same lines: the sheets' variables are there.
  const auto keys = [](const QString& name) {
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList list;
    for (const QByteArray& line : f.readAll().split('\n')) list << QString::fromLatin1(line.trimmed().split(' ').front());
    return list;
  };
  EXPECT_EQ(keys(target), keys(Data("design/spr_crs.tmp")));
}

TEST_F(SaveData, NothingHappensWhenItShouldNot) {
  // Cancelled, a name of seven characters, and no torsion kind: no file, no message.
  dialogs.answers.push_back(std::nullopt);
  Item()->trigger();
  dialogs.answers.push_back(std::string("/a.dat_"));
  Item()->trigger();
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/a.dat_")));
  spr::SpringKind = 0;
  dialogs.answers.push_back(Library("x.dat_crs").toStdString());
  Item()->trigger();
  EXPECT_FALSE(QFileInfo::exists(Library("x.dat_crs")));
  EXPECT_EQ(dialogs.requests.size(), 2u);  // no dialog without the torsion kind
  EXPECT_TRUE(messages.shown.empty());
}

// A name the engine's short string cannot hold is refused instead of being cut to another file's name.
TEST_F(SaveData, NameThatDoesNotFitIsRefused) {
  const std::string longName = spr::LibraryFolder + std::string(260, 'a') + ".dat_crs";
  const std::string foreign = spr::LibraryFolder + "春.dat_crs";
  for (const std::string& name : {longName, foreign}) {
    messages.shown.clear();
    dialogs.answers.push_back(name);
    Item()->trigger();
    ASSERT_EQ(messages.shown.size(), 1u) << name;
    EXPECT_NE(messages.shown[0].text.find("Исходные данные не сохранены"), std::string::npos);
  }
  // Nothing was written under a cut or altered name either.
  const QStringList written = QDir(folder.path()).entryList({QStringLiteral("*.dat_crs")}, QDir::Files);
  EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(',')).toStdString();
}

}  // namespace
