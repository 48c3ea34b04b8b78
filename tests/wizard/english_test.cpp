// The English interface: with the shipped English dictionary laid into the installation folder as
// "spring.dic", no page, menu, message or calculation sheet shows a Cyrillic letter; without it the texts are
// the library's own Russian ones; and the springs the engine designs do not depend on the language.
#include "wizard_fixture.h"

#include "russian_locale.h"
#include "shown_texts.h"

#include <QComboBox>
#include <QListWidget>
#include <QTextBrowser>
#include <QProcess>
#include <QStandardPaths>
#include <QLocale>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <set>
#include <vector>

#include "DropDownEdit.h"
#include "Report.h"
#include "TAboutForm.h"
#include "THelpWindow.h"
#include "TfrMaterial.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "TfrSpringKlass.h"
#include "TfrVerify.h"
#include "TfrViewCalc.h"
#include "UserVariantPanel.h"
#include "text_functions.h"

namespace wizard_test {
namespace {

using shown_texts::Shown;

void CollectTexts(const QObject* root, std::vector<Shown>& into) { shown_texts::Collect(root, into); }

// The sheet's texts, and the lines of its PDF as an independent reader finds them (the spring picture's
// captions are painted, not laid out as texts).
void CollectSheet(spr::report::Report* report, const std::string& pdf, std::vector<Shown>& into) {
  ASSERT_NE(report, nullptr);
  ASSERT_GT(report->Prepared().PageCount(), 0);
  for (const spr::report::PreparedPage& page : report->Prepared().pages)
    for (const spr::report::PageItem& item : page.items)
      if (!item.text.trimmed().isEmpty()) into.push_back({QStringLiteral("sheet"), item.text});
  ASSERT_TRUE(report->ExportPdf(QString::fromStdString(pdf)));
  QProcess reader;
  reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QString::fromStdString(pdf), QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(30000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  ASSERT_FALSE(text.trimmed().isEmpty());
  for (const QString& line : text.split(u'\n')) into.push_back({QStringLiteral("sheet PDF"), line});
  std::filesystem::remove(pdf);
}

using shown_texts::HasCyrillic;

enum class Language { Russian, English };

class LanguageWalk : public WizardTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Use(Engine::Real);
    std::filesystem::remove(folder + "spring.dic");
    if (GetParam() == Language::English)
      std::filesystem::copy_file(folder + "Lang/spring.en.dic", folder + "spring.dic");
    // The user's language goes with the interface's (the about box picks its notice by it), whatever
    // locale the suite runs under.
    QLocale::setDefault(GetParam() == Language::English ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                                        : QLocale(QLocale::Russian, QLocale::Russia));
  }
  void TearDown() override {
    QLocale::setDefault(userLocale_);
    WizardTest::TearDown();
    std::filesystem::remove(folder + "spring.dic");
  }
  const QLocale userLocale_;

  // Collects the texts of the window and keeps a picture of it (/tmp/wizard_<language>_<step>.png).
  void Collect(QWidget* root, const char* step) {
    CollectTexts(root, shown);
    Grab(root, std::string(GetParam() == Language::English ? "english_" : "russian_") + step);
  }
  void CollectMessages() {
    for (const spr::MessageRequest& box : messages.shown) {
      shown.push_back({QStringLiteral("message caption"), QString::fromStdString(box.caption)});
      shown.push_back({QStringLiteral("message"), QString::fromStdString(box.text)});
    }
    messages.shown.clear();
  }

  // Every page of the design chain, its material page and user variant panel, its sheet.
  void WalkDesign() {
    Open();
    Collect(master.get(), "kind");
    Click("sbnCalcProjekt");
    Collect(master.get(), "class");
    Type("EditDiam1", QStringLiteral("20"));
    Next();
    ASSERT_NE(qobject_cast<TfrProjekt*>(Page()), nullptr) << LastText();
    Collect(master.get(), "design_input");
    Type("EditF1", QStringLiteral("300"));
    Type("EditF2", QStringLiteral("900"));
    Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
    Next();
    auto* table = qobject_cast<TfrResulTable*>(Page());
    ASSERT_NE(table, nullptr) << LastText();
    Click("btnUser");
    ASSERT_TRUE(table->UserPanelVisible());
    Collect(master.get(), "variants");
    Click("btnUser");
    table->DBGridEh->selectRow(0);
    Next();
    ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
    Collect(master.get(), "sheet");
    CollectSheet(master->frReportCRS, folder + "walk_sheet.pdf", shown);
    CollectMessages();
    Close();
  }

  void WalkMaterial() {
    Open();
    Click("sbnCalcProjekt");
    auto* combo = Find<QComboBox>("ComboBoxMat");
    combo->setCurrentIndex(combo->count() - 1);
    Click("BitBtnOth_Mat");
    ASSERT_NE(master->findChild<TfrMaterial*>(), nullptr);
    Collect(master.get(), "material");
    CollectMessages();
    Close();
  }

  void WalkVerification() {
    Open();
    Click("sbnCalcVerify");
    Type("EditDiam1", QStringLiteral("20"));
    Type("EditDpr1", QStringLiteral("2"));
    Next();
    ASSERT_NE(qobject_cast<TfrVerify*>(Page()), nullptr) << LastText();
    Collect(master.get(), "verify_input");
    Type("EditF1", QStringLiteral("20"));
    Type("pedtNSPI", QStringLiteral("12"));
    Find<QComboBox>("cmbAngleH")->setCurrentIndex(1);
    messages.answers = {spr::MessageAnswer::Yes};
    Next();
    ASSERT_NE(qobject_cast<TfrViewCalc*>(Page()), nullptr) << LastText();
    CollectSheet(master->frReportCRS, folder + "walk_sheet.pdf", shown);
    CollectMessages();
    // An advice: the engine's verdict on a spring that is too slender.
    Close();
    Open();
    Click("sbnCalcVerify");
    Type("EditDiam1", QStringLiteral("40"));
    Type("EditDpr1", QStringLiteral("2"));
    Next();
    Type("EditF1", QStringLiteral("10"));
    Type("pedtNSPI", QStringLiteral("5"));
    Next();
    ASSERT_EQ(messages.shown.size(), 1u);
    // Pieces translated one by one still read as one message, its numbers written as the language writes them.
    EXPECT_EQ(messages.shown[0].text,
              GetParam() == Language::English
                  ? "Warning!\r\nThe spring is in an unstable state.\r\n"
                    "Recommended: a spring diameter below 22.00\r\nor a wire diameter above 3.64."
                  : "Внимание!\r\nПружина находится в неустойчивом состоянии.\r\n"
                    "Рекомендуется диаметр пружины принять меньше 22,00\r\nили диаметр проволоки принять больше 3,64.");
    EXPECT_EQ(messages.shown[0].caption, "TORVAL-SPRING");
    CollectMessages();
    Close();
  }

  void WalkWindows() {
    Open();
    {
      TAboutForm about(master.get());
      about.show();
      Settle();
      Collect(&about, "about");
    }
    // The help file's own topics are its text, not the library's; the window around them is.
    THelpWindow* help = THelpWindow::Open(master.get(), QString::fromStdString(folder + "spring.hlp"));
    ASSERT_NE(help, nullptr);
    shown.push_back({QStringLiteral("help window"), help->windowTitle()});
    help->close();
    Close();
  }

  void WalkEverything() {
    ASSERT_NO_FATAL_FAILURE(WalkDesign());
    ASSERT_NO_FATAL_FAILURE(WalkMaterial());
    ASSERT_NO_FATAL_FAILURE(WalkVerification());
    ASSERT_NO_FATAL_FAILURE(WalkWindows());
  }

  std::vector<Shown> shown;
};

TEST_P(LanguageWalk, EveryShownTextIsInTheInterfaceLanguage) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_NO_FATAL_FAILURE(WalkEverything());
  ASSERT_GT(shown.size(), 300u);
  std::set<QString> russian;
  for (const Shown& s : shown) {
    if (!HasCyrillic(s.text)) continue;
    russian.insert(s.text);
    if (GetParam() == Language::English) ADD_FAILURE() << s.where.toStdString() << ": " << s.text.toStdString();
  }
  if (GetParam() == Language::English) return;
  // Without a dictionary the library's own texts stand as they are written.
  for (const char* text : {"Проектирование и расчет пружин кручения", "Далее", "Назад", "Закрыть", "Справка",
                           "Проектный расчет", "Проверочный расчет", "Класс пружины", "Разряд пружины",
                           "Материал пружины", "Модуль упругости", "Допускаемое напряжение при изгибе",
                           "Момент силы пружины при\nрабочей деформации", "Относительный инерционный зазор",
                           "Проектный расчет пружины кручения", "Проверочный расчет пружины кручения", "Вид сбоку",
                           "Коэффициент концентрации напряжений", "Жесткость пружины",
                           "Сохранить исходные данные", "Печатать", "Страница целиком", "О программе"})
    EXPECT_TRUE(russian.count(QString::fromUtf8(text))) << text;
}

// The help follows the dictionary: the help button opens the English help with every topic and help context
// of the Russian one, and without a dictionary the Russian topics as they are written.
TEST_P(LanguageWalk, HelpWindowShowsTheHelpOfTheInterfaceLanguage) {
  const auto russian = spr::wizard::ReadHelpFile(QString::fromStdString(folder + "spring.hlp"));
  ASSERT_FALSE(russian.empty());
  Open();
  Click(master->btnHelp);
  THelpWindow* help = THelpWindow::Current();
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->lstTopics->count(), static_cast<int>(russian.size()));
  for (const spr::wizard::HelpTopic& topic : russian) {
    ASSERT_TRUE(spr::wizard::ShowHelpTopic(master.get(), topic.name)) << topic.name.toStdString();
    for (const int context : topic.contexts) {
      ASSERT_TRUE(spr::wizard::ShowHelpContext(master.get(), context)) << context;
      EXPECT_EQ(help->CurrentTopic(), topic.name) << context;
    }
    const QString title = help->lstTopics->currentItem()->text();
    const QString text = help->txtTopic->toPlainText();
    if (GetParam() == Language::English) {
      EXPECT_FALSE(HasCyrillic(title) || HasCyrillic(text)) << topic.name.toStdString() << ": "
                                                            << text.toStdString();
      EXPECT_GT(text.size(), title.size()) << topic.name.toStdString();
    } else {
      EXPECT_EQ(title, topic.title);
      for (const QString& paragraph : topic.text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(text.contains(paragraph.simplified())) << paragraph.toStdString();
    }
  }
  ASSERT_TRUE(spr::wizard::ShowHelpContext(master.get(), 305));
  Grab(help, std::string(GetParam() == Language::English ? "english_" : "russian_") + "help");
  help->close();
  Close();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalk, ::testing::Values(Language::Russian, Language::English),
                         [](const ::testing::TestParamInfo<Language>& language) {
                           return language.param == Language::English ? std::string("English")
                                                                      : std::string("Russian");
                         });

// The rows of the variants table the engine offers for one design input.
// Every number the pages, their drop-down lists, the messages and the calculation sheets show is the same
// on a Russian desktop (a decimal comma in the C library's and in Qt's locale) as under the C locale: a
// number written through the locale anywhere would differ here.
class DesktopLocaleWalk : public LanguageWalk {
 protected:
  // The lists the pages fill only when they drop down: the class page's wire diameters, the verification
  // page's turns strip, the user variant panel's diameters and turns.
  void WalkDropDowns() {
    Open();
    Click("sbnCalcVerify");
    Type("EditDiam1", QStringLiteral("20"));
    Type("EditDpr1", QStringLiteral("1.4"));
    auto* klass = qobject_cast<TfrSpringKlass*>(Page());
    ASSERT_NE(klass, nullptr);
    Click(klass->btnDpr1DropDown);
    Collect(master.get(), "class_diameters");
    QTest::keyClick(static_cast<QWidget*>(klass->StringGrid), Qt::Key_Escape);
    Next();
    auto* verify = qobject_cast<TfrVerify*>(Page());
    ASSERT_NE(verify, nullptr) << LastText();
    Type("pedtNSPI", QStringLiteral("12.25"));
    verify->pedtNSPI->ShowPopup();
    Collect(master.get(), "verify_strip");
    verify->pedtNSPI->HidePopup();
    // Back: the class page written from the record (D and d as the page writes them).
    Click("sbnbBack");
    ASSERT_NE(qobject_cast<TfrSpringKlass*>(Page()), nullptr) << LastText();
    Collect(master.get(), "class_again");
    Close();
    Open();
    Click("sbnCalcProjekt");
    auto* table = DesignFromClassPage();
    ASSERT_NE(table, nullptr) << LastText();
    Click("btnUser");
    table->pnlUserData->EditDpr->ShowPopup();
    Collect(master.get(), "user_diameters");
    table->pnlUserData->EditDpr->HidePopup();
    table->pnlUserData->EditNs->ShowPopup();
    Collect(master.get(), "user_turns");
    table->pnlUserData->EditNs->HidePopup();
    Close();
  }
  // The numbers of every text, separators included ("0.050", "24.12.2026", "1,5E-7"), in the order they
  // were shown; the words around them may change with the user's language (the about box's do).
  std::vector<Shown> Walk() {
    shown.clear();
    WalkEverything();
    WalkDropDowns();
    static const QRegularExpression number(QStringLiteral("[0-9]+(?:[.,:][0-9]+)*(?:[Ee][-+]?[0-9]+)?"));
    std::vector<Shown> numbers;
    for (const Shown& s : shown)
      for (const QRegularExpressionMatch& m : number.globalMatch(s.text)) numbers.push_back({s.where, m.captured()});
    return numbers;
  }
};

TEST_P(DesktopLocaleWalk, EveryNumberShownIsTheSameOnARussianDesktop) {
  std::vector<Shown> plain;
  {
    const spring_test::CLocaleScope c("C");
    QLocale::setDefault(QLocale::c());
    plain = Walk();
  }
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(plain.empty());
  std::vector<Shown> russian;
  {
    const spring_test::RussianDesktop desktop;
    if (!desktop.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
    russian = Walk();
  }
  ASSERT_EQ(russian.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k)
    EXPECT_EQ(russian[k].text.toStdString(), plain[k].text.toStdString()) << plain[k].where.toStdString();
  // The numbers in the edits, grids and strips read back as the values they show, whatever the locale.
  for (const Shown& s : russian) {
    if (!s.text.contains(QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]+)?$")))) continue;
    EXPECT_EQ(spr::ReadNumber(s.text.toStdString()), s.text.toDouble()) << s.where.toStdString() << ": "
                                                                          << s.text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLocaleWalk, ::testing::Values(Language::Russian),
                         [](const ::testing::TestParamInfo<Language>&) { return std::string("RussianInterface"); });

class DesignInLanguage : public WizardTest {
 protected:
  std::vector<std::string> Variants(bool english) {
    Use(Engine::Real);
    std::filesystem::remove(folder + "spring.dic");
    if (english) std::filesystem::copy_file(folder + "Lang/spring.en.dic", folder + "spring.dic");
    std::vector<std::string> rows;
    Open();
    Click("sbnCalcProjekt");
    auto* combo = Find<QComboBox>("ComboBoxMat");
    // The class page's first material of every list is a wire or steel the engine knows by its data.
    combo->setCurrentIndex(0);
    auto* table = DesignFromClassPage();
    EXPECT_NE(table, nullptr) << LastText();
    if (table) {
      const QAbstractItemModel* model = table->DBGridEh->model();
      for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
      }
    }
    Close();
    std::filesystem::remove(folder + "spring.dic");
    return rows;
  }
};

TEST_F(DesignInLanguage, TheEnglishInterfaceDesignsTheSameSprings) {
  const std::vector<std::string> russian = Variants(false);
  ASSERT_FALSE(russian.empty());
  EXPECT_EQ(Variants(true), russian);
}

}  // namespace
}  // namespace wizard_test
