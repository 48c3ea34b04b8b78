// The wizard form: layout, the step machine of Next, Back and Close, the result messages, help, placement.
#include "wizard_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <cstring>

#include "TBusyAnimation.h"
#include "TAboutForm.h"
#include "THelpWindow.h"
#include "TfrCreate.h"
#include "TfrMaterial.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "TfrSpringKlass.h"
#include "TfrVerify.h"
#include "TfrViewCalc.h"
#include "engine_interface.h"
#include "library_state.h"

namespace wizard_test {
namespace {

class ShellTest : public WizardTest {
 protected:
  // Kind page -> class page with D = 20 mm -> design input with M1 = 100, M2 = 500 N*mm, all typed.
  void TypeDesignInput() {
    Click("sbnCalcProjekt");
    Type("EditDiam1", QStringLiteral("20"));
    Next();
    Type("EditF1", QStringLiteral("100"));
    Type("EditF2", QStringLiteral("500"));
  }
  // Opens the design input page with a complete input.
  void OpenDesignPage() {
    QTest::mouseClick(master->findChild<QToolButton*>(QStringLiteral("sbnCalcProjekt")), Qt::LeftButton);
    Settle();
    auto* diameter = master->findChild<QLineEdit*>(QStringLiteral("EditDiam1"));
    diameter->setText(QStringLiteral("20"));
    QTest::mouseClick(master->sbnbNext, Qt::LeftButton);
    Settle();
    master->findChild<QLineEdit*>(QStringLiteral("EditF1"))->setText(QStringLiteral("100"));
    master->findChild<QLineEdit*>(QStringLiteral("EditF2"))->setText(QStringLiteral("500"));
  }
  // Opens the verification input page for D = 40, d = 2 with 5 working turns.
  void OpenVerifyPage() {
    QTest::mouseClick(master->findChild<QToolButton*>(QStringLiteral("sbnCalcVerify")), Qt::LeftButton);
    Settle();
    master->findChild<QLineEdit*>(QStringLiteral("EditDiam1"))->setText(QStringLiteral("40"));
    master->findChild<QLineEdit*>(QStringLiteral("EditDpr1"))->setText(QStringLiteral("2"));
    QTest::mouseClick(master->sbnbNext, Qt::LeftButton);
    Settle();
    master->findChild<QLineEdit*>(QStringLiteral("EditF1"))->setText(QStringLiteral("100"));
    master->findChild<QLineEdit*>(QStringLiteral("pedtNSPI"))->setText(QStringLiteral("5"));
  }
};

TEST_F(ShellTest, FormShowsTheKindPageInItsFixedLayout) {
  Open();
  EXPECT_EQ(master->windowTitle(), QStringLiteral("Проектирование и расчет пружин кручения"));
  EXPECT_EQ(master->size(), QSize(532, 333));
  EXPECT_EQ(master->pnlUp->height(), 33);
  EXPECT_EQ(master->pnlDown->height(), 40);
  EXPECT_EQ(master->lblStepBase->geometry(), QRect(16, 9, 400, 16));
  EXPECT_EQ(master->lblStepBase->font().pixelSize(), 13);
  EXPECT_EQ(master->lblStepBase->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(master->pnlFramePlace->size(), QSize(532, 333 - 33 - 40 - 22));
  EXPECT_EQ(Page()->geometry(), master->pnlFramePlace->rect());
  EXPECT_EQ(master->stbPanel0->width(), 300);
  EXPECT_EQ(master->stbPanel1->width(), 100);
  EXPECT_EQ(master->stbPanel3->width(), 20);
  // The buttons stay at the top right of the bottom panel.
  for (QPushButton* b : {master->sbnbBack, master->sbnbNext, master->btnCancel, master->btnHelp, master->btnInfo})
    EXPECT_TRUE(master->pnlDown->rect().contains(b->geometry())) << b->objectName().toStdString();
  EXPECT_EQ(master->btnInfo->geometry().right(), 532 - 9);
  EXPECT_EQ(master->sbnbBack->text(), QStringLiteral("Назад"));
  EXPECT_EQ(master->sbnbNext->text(), QStringLiteral("Далее"));
  EXPECT_EQ(master->btnCancel->text(), QStringLiteral("Закрыть"));
  EXPECT_EQ(master->btnHelp->text(), QStringLiteral("Справка"));
  EXPECT_EQ(master->btnInfo->toolTip(), QStringLiteral("О программе"));
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->flags.StepCreate, 1);
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  EXPECT_FALSE(master->sbnbBack->isEnabled());
  EXPECT_FALSE(master->gaBusy->isVisible());
  master->SetBusy(true);
  EXPECT_TRUE(master->gaBusy->isVisible());
  Grab(master->stbMain, "status_busy");
  EXPECT_TRUE(master->gaBusy->IsRunning());
  master->SetBusy(false);
  EXPECT_FALSE(master->gaBusy->IsRunning());
  Grab(master.get(), "kind_page");
}

TEST_F(ShellTest, TheKindPageBringsItsCaptionBackWhicheverWayItReturns) {
  const QString base = QStringLiteral("Проектирование и расчет пружин кручения");
  Open();
  EXPECT_EQ(master->lblStepBase->text(), base);
  Click("sbnCalcVerify");
  EXPECT_EQ(master->lblStepBase->text(), QStringLiteral("Проверочный расчет"));
  Back();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->lblStepBase->text(), base);

  TypeDesignInput();
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  Next();  // the results view leads back to the kind page
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->lblStepBase->text(), base);
  Click("sbnCalcReport");
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  CloseButton();  // ... and so does Close on it
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->lblStepBase->text(), base);
  Close();
  Open();
  EXPECT_EQ(master->lblStepBase->text(), base);
}

TEST_F(ShellTest, NextAndBackWithoutSpringKindStopWithTheirCaptions) {
  Open();
  master->sbnbNext->setEnabled(true);
  master->sbnbBack->setEnabled(true);
  Next();
  Back();
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].caption, "TORVAL-SPRING 1");
  EXPECT_EQ(messages.shown[1].caption, "TORVAL-SPRING 2");
  for (const auto& box : messages.shown) {
    EXPECT_EQ(box.text, "Ошибка!\r\nНе выбрана пружина для расчета.");
    EXPECT_EQ(box.icon, spr::MessageIcon::Stop);
  }
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->focusWidget(), master->btnCancel);
}

TEST_F(ShellTest, PressingDisabledNextOnlyMovesTheFocusToClose) {
  Open();
  spr::SpringKind = spr::kTorsionKind;
  QWidget* page = Page();
  master->btnHelp->setFocus();
  Next();
  EXPECT_EQ(Page(), page);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(master->focusWidget(), master->btnCancel);
}

// Kind page -> class page -> design input -> variants -> results view -> kind page, and back again.
TEST_F(ShellTest, DesignChainForwardAndBack) {
  Open();
  Click("sbnCalcProjekt");
  ASSERT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
  EXPECT_EQ(master->lblStepBase->text(), QStringLiteral("Проектный расчет"));
  EXPECT_TRUE(master->sbnbBack->isEnabled());
  Type("EditDiam1", QStringLiteral("20"));
  Next();
  ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
  EXPECT_EQ(master->flags.CalcKindSaved, spr::kCalcDesign);
  Type("EditF1", QStringLiteral("100"));
  Type("EditF2", QStringLiteral("500"));
  Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
  Grab(master.get(), "design_input");
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr) << LastText();
  EXPECT_EQ(master->flags.StepProjekt, 0);
  auto* table = qobject_cast<TfrResulTable*>(Page());
  table->DBGridEh->selectRow(1);
  Grab(master.get(), "variants");
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  EXPECT_EQ(spr::SelectedVariant, 1);
  EXPECT_EQ(std::memcmp(&spr::CurrentSpring, &spr::DesignVariants[1], sizeof spr::CurrentSpring), 0);
  Grab(master.get(), "results_view");

  Back();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr);
  EXPECT_TRUE(master->sbnbNext->isEnabled());
  Back();
  ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
  Back();
  ASSERT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
  Back();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->flags.StepCreate, 1);
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  EXPECT_FALSE(master->sbnbBack->isEnabled());
  // Exactly one page is alive in the page area.
  EXPECT_EQ(master->pnlFramePlace->findChildren<TfrBaseFrame*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(ShellTest, NextOnResultsViewReturnsToKindPageWithResultButtons) {
  Open();
  TypeDesignInput();
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  Next();
  auto* kind = qobject_cast<TfrCreate*>(Page());
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(master->flags.StepCreate, 1);
  EXPECT_TRUE(kind->sbnCalcReport->isEnabled());
  EXPECT_TRUE(kind->sbnDrawSpring->isEnabled());
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  EXPECT_FALSE(master->sbnbBack->isEnabled());
}

TEST_F(ShellTest, CloseOnResultsViewKeepsNextAndNextReopensTheLastKind) {
  Open();
  TypeDesignInput();
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  CloseButton();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_TRUE(master->isVisible());
  EXPECT_TRUE(master->sbnbNext->isEnabled());
  Next();
  ASSERT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
  EXPECT_EQ(spr::CalcKind, spr::kCalcDesign);
  EXPECT_EQ(master->lblStepBase->text(), QStringLiteral("Проектный расчет"));
  CloseButton();
  EXPECT_FALSE(master->isVisible());
}

TEST_F(ShellTest, BackOnResultsViewWithoutCalculationKindShowsTheKindPage) {
  Open();
  spr::SpringKind = spr::kTorsionKind;
  master->OpenViewCalc(nullptr);
  Settle();
  spr::CalcKind = 0;
  master->sbnbBack->setEnabled(true);
  Back();
  EXPECT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  EXPECT_EQ(master->flags.StepViewCalc, 0);
  EXPECT_EQ(master->flags.StepCreate, 1);
}

TEST_F(ShellTest, DesignResultCodesGiveTheirMessagesAndStayOnThePage) {
  struct Case {
    const char* code;
    const char* text;
    spr::MessageIcon icon;
  };
  const Case cases[] = {
      {"1", "Невозможно рассчитать пружину с такими данными.", spr::MessageIcon::Information},
      {"2", "Размер структура принятых данный не соответствует\r\nотправленным. Обратитесь к разработчикам.",
       spr::MessageIcon::Exclamation},
      {"3",
       "Внимание!\r\nНеверная структура данных.\r\nРасчет пружин невозможен.\r\nОбратитесь к разработчикам.",
       spr::MessageIcon::Exclamation},
      {"4", "Внимание!\r\nНе задано допускаемое напряжение при изгибе.", spr::MessageIcon::Exclamation},
  };
  Open();
  OpenDesignPage();
  ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
  for (const Case& c : cases) {
    EngineSays("SPR_TEST_CODE", c.code);
    messages.shown.clear();
    Next();
    ASSERT_EQ(messages.shown.size(), 1u) << c.code;
    EXPECT_EQ(messages.shown[0].text, c.text);
    EXPECT_EQ(messages.shown[0].caption, "TORVAL-SPRING");
    EXPECT_EQ(messages.shown[0].icon, c.icon);
    EXPECT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
  }
  // When the material's range alone excluded every wire, the message names the range.
  EngineSays("SPR_TEST_CODE", "1");
  EngineSays("SPR_TEST_WIRE_MIN", "0.14");
  EngineSays("SPR_TEST_WIRE_MAX", "4");
  messages.shown.clear();
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "Невозможно рассчитать пружину с такими данными.\r\nДиаметр проволоки вне диапазона, в котором "
            "выпускается материал.\r\nМатериал выпускается диаметром от 0,14 до 4,00 мм.\r\nРекомендуется "
            "изменить наружный диаметр пружины или выбрать другой материал.");
  EngineSays("SPR_TEST_WIRE_MAX", "0");
  EngineSays("SPR_TEST_CODE", "9");
  messages.shown.clear();
  Next();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
}

TEST_F(ShellTest, MissingEngineIsReportedOnNext) {
  Open();
  OpenDesignPage();
  Use(Engine::Missing);
  messages.shown.clear();
  Next();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, spr::EngineFailureText(spr::kEngineNotLoaded));
  EXPECT_FALSE(messages.shown[0].text.empty());
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr);
}

TEST_F(ShellTest, FailedTemporarySaveStaysOnVariantsWithoutMessage) {
  Open();
  OpenDesignPage();
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr);
  EngineSays("SPR_TEST_SAVETMP", "0");
  messages.shown.clear();
  Next();
  EXPECT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellTest, NextOnVariantsWithoutCurrentRowStaysWithMessage) {
  Open();
  OpenDesignPage();
  Next();
  auto* table = qobject_cast<TfrResulTable*>(Page());
  ASSERT_NE(table, nullptr);
  table->DBGridEh->setCurrentIndex(QModelIndex());
  ASSERT_EQ(table->CurrentRecordNumber(), 0);
  spr::SelectedVariant = 7;
  messages.shown.clear();
  Next();
  EXPECT_EQ(Page(), table);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nНе выбран вариант пружины.");
  EXPECT_EQ(spr::SelectedVariant, 7);
}

TEST_F(ShellTest, VerificationSummaryUsesLineFeedCarriageReturnAndYesOpensTheReport) {
  Open();
  OpenVerifyPage();
  ASSERT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);
  EngineSays("SPR_TEST_M3", "1234.5678");
  EngineSays("SPR_TEST_TURNS", "5.25");
  messages.answers = {spr::MessageAnswer::No};
  Next();
  ASSERT_EQ(messages.shown.size(), 1u) << messages.shown[0].text;
  const auto& box = messages.shown[0];
  EXPECT_EQ(box.text,
            "Максимальный момент закручивания пружины M=1234,568 Нмм;\n\rнаружный диаметр D=40,00 мм;\n\r"
            "диаметр проволоки dпр=2,000 мм;\n\rчисло витков n=5,250.\n\r\n\rЗакончить расчет?");
  EXPECT_EQ(box.icon, spr::MessageIcon::Information);
  EXPECT_EQ(box.buttons, spr::MessageButtons::YesNo);
  EXPECT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);  // No: the page stays

  messages.answers = {spr::MessageAnswer::Yes};
  Next();
  ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr);
  EXPECT_EQ(master->flags.StepVerify, 0);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.Turns, 5.25);
  Back();
  EXPECT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);
}

TEST_F(ShellTest, VerificationResultCodesGiveTheirAdvice) {
  struct Case {
    const char* code;
    const char* twist;
    const char* turns;
    const char* needed;  // the engine's TurnsNeeded at offset 1056; "0" as from an engine without it
    const char* text;    // nullptr: no box
  };
  const Case cases[] = {
      {"1", "200", "5", "0", nullptr},
      {"2", "200", "5", "0",
       "Размер структура принятых данный не соответствует\r\nотправленным. Обратитесь к разработчикам."},
      {"3", "200", "5", "0",
       "Внимание!\r\nНеверная структура данных.\r\nРасчет пружин невозможен.\r\nОбратитесь к разработчикам."},
      {"4", "200", "5", "0",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется диаметр пружины принять меньше 22,00\r\nили диаметр проволоки принять больше 3,64."},
      {"5", "200", "5", "0",
       "Внимание!\r\nНевозможно рассчитать пружину.\r\n"
       "Рекомендуется диаметр пружины принять больше 8,00\r\nили диаметр проволоки принять меньше 10,00."},
      {"6", "200", "5", "0", "Внимание!\r\nНе задано допускаемое напряжение при изгибе."},
      {"7", "200", "5", "0", "Невозможно рассчитать пружину."},
      // The engine's own number of turns decides, whatever the twist angle would suggest: with 8 turns at
      // 246.2 degrees the older estimate advises fewer turns, and at 50 degrees more than 0,03.
      {"8", "246.2", "8", "11.537",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется число витков принять больше  11,54\r\nили выбрать другой материал."},
      {"8", "50", "8", "9.5",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется число витков принять больше  9,50\r\nили выбрать другой материал."},
      // Without a usable figure the advice comes from the largest twist angle.
      {"8", "123.1", "1", "0",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется число витков принять больше  1,00\r\nили выбрать другой материал."},
      {"8", "123.1", "1", "nan",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется число витков принять больше  1,00\r\nили выбрать другой материал."},
      {"8", "123.1", "1", "-3",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
       "Рекомендуется число витков принять больше  1,00\r\nили выбрать другой материал."},
      {"8", "246.2", "1", "inf",
       "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\nРекомендуется уменьшить число витков."},
      {"10", "200", "5", "0", nullptr},
  };
  Open();
  OpenVerifyPage();
  ASSERT_NE(qobject_cast<TfrVerify*>(Page()), nullptr);
  for (const Case& c : cases) {
    EngineSays("SPR_TEST_CODE", c.code);
    EngineSays("SPR_TEST_TWIST3", c.twist);
    EngineSays("SPR_TEST_TURNS", c.turns);
    EngineSays("SPR_TEST_TURNS_NEEDED", c.needed);
    messages.shown.clear();
    Next();
    const std::string label = std::string(c.code) + " / " + c.needed;
    if (!c.text) {
      EXPECT_TRUE(messages.shown.empty()) << label;
    } else {
      ASSERT_EQ(messages.shown.size(), 1u) << label;
      EXPECT_EQ(messages.shown[0].text, c.text) << label;
      EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation) << label;
    }
    EXPECT_NE(qobject_cast<TfrVerify*>(Page()), nullptr) << label;
  }
}

TEST_F(ShellTest, MaterialPageNextStoresTheNameAndCloseDropsIt) {
  Open();
  Click("sbnCalcProjekt");
  auto* klass = qobject_cast<TfrSpringKlass*>(Page());
  ASSERT_NE(klass, nullptr);
  auto* combo = Find<QComboBox>("ComboBoxMat");
  combo->setCurrentIndex(combo->findText(QStringLiteral("Другой материал")));
  ASSERT_TRUE(klass->BitBtnOth_Mat->isVisible());
  Click(klass->BitBtnOth_Mat);
  auto* material = qobject_cast<TfrMaterial*>(Page());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(master->flags.StepMaterial, 1);
  EXPECT_EQ(master->flags.PreviousPage, klass);
  EXPECT_FALSE(master->sbnbBack->isEnabled());
  EXPECT_EQ(master->HelpTopicName(), QStringLiteral("Hlp_SpringRolProjekt_materi"));
  EXPECT_FALSE(klass->isVisible());
  Grab(master.get(), "material");
  material->edtNameMaterial->setText(QStringLiteral("Бронза"));
  CloseButton();
  EXPECT_EQ(Page(), klass);
  EXPECT_TRUE(klass->isVisible());
  EXPECT_EQ(master->flags.StepMaterial, 0);
  EXPECT_TRUE(master->sbnbBack->isEnabled());
  EXPECT_NE(spr::Input.OtherMaterialName.text(), "Бронза");

  Click(klass->BitBtnOth_Mat);
  material = qobject_cast<TfrMaterial*>(Page());
  ASSERT_NE(material, nullptr);
  material->edtNameMaterial->setText(QStringLiteral("Бронза"));
  master->sbnbNext->setEnabled(true);
  Next();
  EXPECT_EQ(Page(), klass);
  EXPECT_EQ(spr::Input.OtherMaterialName.text(), "Бронза");
  EXPECT_TRUE(master->sbnbNext->isEnabled());
  EXPECT_TRUE(master->sbnbBack->isEnabled());
}

TEST_F(ShellTest, HelpButtonOpensTheTopicOfTheStep) {
  Open();
  Click(master->btnHelp);
  ASSERT_NE(THelpWindow::Current(), nullptr);
  EXPECT_EQ(THelpWindow::Current()->CurrentTopic(), QStringLiteral("Hlp_SprRolProjekt"));
  EXPECT_FALSE(THelpWindow::Current()->txtTopic->toPlainText().isEmpty());
  Grab(THelpWindow::Current(), "help");
  // The topic list shows every title whole, without a horizontal scroll bar.
  QListWidget* topics = THelpWindow::Current()->lstTopics;
  Settle();
  EXPECT_FALSE(topics->horizontalScrollBar()->isVisible());
  for (int row = 0; row < topics->count(); ++row) {
    const QRect cell = topics->visualItemRect(topics->item(row));
    const QRect needed = topics->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 4, 1000), Qt::TextWordWrap,
                                                             topics->item(row)->text());
    EXPECT_LE(needed.width(), cell.width()) << topics->item(row)->text().toStdString();
    EXPECT_LE(needed.height(), cell.height()) << topics->item(row)->text().toStdString();
    EXPECT_GE(topics->viewport()->width(), cell.right()) << topics->item(row)->text().toStdString();
  }
  Click("sbnCalcVerify");
  Click(master->btnHelp);
  EXPECT_EQ(THelpWindow::Current()->CurrentTopic(), QStringLiteral("Hlp_SpringRol_verify"));
  THelpWindow::Current()->close();
  Settle();
  // With a calculation kind copy of neither kind the class page has no topic.
  spr::Input.CalcKindCopy = 0;
  Click(master->btnHelp);
  EXPECT_EQ(THelpWindow::Current(), nullptr);
}

TEST_F(ShellTest, F1OpensTheContextOfTheFocusedControl) {
  Open();
  QTest::keyClick(master->btnCancel, Qt::Key_F1);
  Settle();
  ASSERT_NE(THelpWindow::Current(), nullptr);
  EXPECT_EQ(THelpWindow::Current()->CurrentTopic(), QStringLiteral("Hlp_SprRolProjekt"));
  EXPECT_EQ(spr::wizard::HelpContext(master.get()), 300);
  Click("sbnCalcProjekt");
  struct Case {
    const char* control;
    const char* topic;
  };
  for (const Case& c : {Case{"EditKlass", "Hlp_SpringRol_projekt"}, Case{"EditDiam1", "Hlp_SpringRol_projekt"},
                        Case{"ComboBoxMat", "Hlp_SpringRol_projekt"}, Case{"EditType", "Hlp_SpringRol_grade"}}) {
    QWidget* control = Find<QWidget>(c.control);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1);
    Settle();
    ASSERT_NE(THelpWindow::Current(), nullptr) << c.control;
    EXPECT_EQ(THelpWindow::Current()->CurrentTopic(), QString::fromLatin1(c.topic)) << c.control;
  }
  EXPECT_EQ(spr::wizard::HelpContext(Page()), 305);
}

TEST_F(ShellTest, InfoButtonShowsTheAboutBoxOfTheEngine) {
  Use(Engine::Real);
  Open();
  QString fileName;
  QString version;
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    fileName = about->FileName;
    version = about->lblVersion->text();
    Grab(about, "about");
    about->reject();
  });
  Click(master->btnInfo);
  EXPECT_EQ(fileName, QStringLiteral("spr_crs.so"));
  EXPECT_TRUE(version.contains(QStringLiteral("- "))) << version.toStdString();
}

TEST_F(ShellTest, EveryHelpTopicOfTheShellIsInTheHelpFile) {
  const auto topics = spr::wizard::ReadHelpFile(QString::fromStdString(folder + "spring.hlp"));
  const struct {
    const char* name;
    int context;
  } expected[] = {{"Hlp_SprRolProjekt", 300},          {"Hlp_SpringRol_projekt", 305},
                  {"Hlp_SpringRol_verify", 335},       {"Hlp_SpringRolProjekt_materi", 310},
                  {"Hlp_SpringRolProjekt_Param", 315}, {"Hlp_SpringRolVerify_Param", 340},
                  {"Hlp_SpringRolProjekt_rezult", 320}, {"Hlp_SpringRolProjekt_MyVersion", 330},
                  {"Hlp_SpringRolProjekt_View", 325},  {"Hlp_SpringRolVerify_View", 350},
                  {"Hlp_SprRol_constr", 360}};
  for (const auto& e : expected) {
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const auto& t) { return t.name == e.name; });
    ASSERT_NE(it, topics.end()) << e.name;
    EXPECT_TRUE(it->contexts.contains(e.context)) << e.name;
    EXPECT_FALSE(it->title.isEmpty()) << e.name;
    EXPECT_GT(it->text.size(), 100) << e.name;
  }
  for (const int context : {380, 385, 390, 39}) {
    EXPECT_TRUE(std::any_of(topics.begin(), topics.end(), [&](const auto& t) { return t.contexts.contains(context); }))
        << context;
  }
}

TEST_F(ShellTest, FormPlacementIsKeptBetweenRuns) {
  Open();
  master->move(140, 90);
  const QPoint position = master->pos();
  CloseButton();
  Close();
  Open();
  EXPECT_EQ(master->pos(), position);
}

TEST_F(ShellTest, ANewRunStartsWithOnlyTheKindPageStep) {
  Open();
  OpenDesignPage();
  Next();
  ASSERT_NE(qobject_cast<TfrResulTable*>(Page()), nullptr);
  CloseButton();
  Close();
  Open();
  const WizardFlags& f = master->flags;
  EXPECT_EQ(f.StepCreate, 1);
  EXPECT_EQ(f.StepSpringKlass + f.StepMaterial + f.StepProjekt + f.StepVerify + f.StepResulTable + f.StepViewCalc,
            0);
  EXPECT_EQ(f.CalcKindSaved, spr::kCalcDesign);
  EXPECT_EQ(spr::Input.OuterDiameter, 0.0);  // Input cleared
  // Back on the design page of the new run goes to the class page, not into a stale variants step.
  OpenDesignPage();
  Back();
  EXPECT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr);
}

}  // namespace
}  // namespace wizard_test
