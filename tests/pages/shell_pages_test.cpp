// The pages inside the real wizard form: created by the shell, in its page area, and what they tell it.
#include "TfrMaster.h"
#include "TfrProjekt.h"
#include "TfrResulTable.h"
#include "TfrVerify.h"
#include "page_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QSettings>

namespace {

std::string installation;
std::string Installation() { return installation; }

class ShellPagesTest : public pages_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    installation = spr::LibraryFolder;
    QDir(folder_.path()).mkpath(QStringLiteral("Forms/Plus"));
    Install("Forms/Plus/spr_crs.bmp");
    WizardState() = WizardFlags{};
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TORVAL-SPRING"), QStringLiteral("spr_dial"))
        .clear();
    TfrMaster::SetLibraryFolderSource(&Installation);
    master = std::make_unique<TfrMaster>();
    master->show();
    QApplication::processEvents();
    spr::SetTorsionKind();
  }
  void TearDown() override {
    master.reset();
    QApplication::processEvents();
    TfrMaster::SetLibraryFolderSource(nullptr);
    WizardState() = WizardFlags{};
    PageTest::TearDown();
  }
  std::unique_ptr<TfrMaster> master;
};

TEST_F(ShellPagesTest, DesignPageFillsThePageAreaWithItsTextsWhole) {
  spr::Input.SpringGrade = 1;
  spr::Input.Clearance = 0.1;
  master->CreateProjekt(nullptr);
  QApplication::processEvents();
  auto* projekt = qobject_cast<TfrProjekt*>(master->flags.CurrentPage.data());
  ASSERT_NE(projekt, nullptr);
  EXPECT_EQ(projekt->size(), master->pnlFramePlace->size());
  for (QLabel* label : projekt->findChildren<QLabel*>())
    if (label->objectName() != QLatin1String("ImageNs")) pages_test::ExpectTextWhole(label);
  SaveShot(master.get(), QStringLiteral("shell_projekt"));
}

TEST_F(ShellPagesTest, VerifyPageFillsThePageAreaWithItsTextsWhole) {
  spr::Input.SpringGrade = 2;
  spr::Input.WorkTurns = 8;
  master->CreateVerify(nullptr);
  QApplication::processEvents();
  auto* verify = qobject_cast<TfrVerify*>(master->flags.CurrentPage.data());
  ASSERT_NE(verify, nullptr);
  for (QLabel* label : verify->findChildren<QLabel*>())
    if (label->objectName() != QLatin1String("ImageNs")) pages_test::ExpectTextWhole(label);
  SaveShot(master.get(), QStringLiteral("shell_verify"));
}

TEST_F(ShellPagesTest, EmptyVariantsTableDisablesTheShellsNext) {
  master->sbnbNext->setEnabled(true);
  master->CreateResulTable(nullptr);
  QApplication::processEvents();
  auto* table = qobject_cast<TfrResulTable*>(master->flags.CurrentPage.data());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->MasterForm(), master.get());
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  EXPECT_EQ(table->CurrentRecordNumber(), 0);
}

TEST_F(ShellPagesTest, HelpFollowsTheUserVariantPanel) {
  spr::DesignVariants[0].WireDiameter = 1.6;
  spr::DesignVariants[0].Turns = 8;
  master->CreateResulTable(nullptr);
  QApplication::processEvents();
  auto* table = qobject_cast<TfrResulTable*>(master->flags.CurrentPage.data());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(master->HelpContextNumber(), 320);
  table->btnUser->click();
  EXPECT_EQ(master->HelpContextNumber(), 330);
  EXPECT_EQ(master->HelpTopicName(), QStringLiteral("Hlp_SpringRolProjekt_MyVersion"));
  SaveShot(master.get(), QStringLiteral("shell_resultable"));
}

}  // namespace
