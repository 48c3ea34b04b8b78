// The wizard with the real engine over a fresh host.
#include "real_engine_fixture.h"

#include "TfrCreate.h"
#include "TfrDialogDraw.h"
#include "TfrResulTable.h"
#include "host_control.h"

#include <QTableView>
#include <QTimer>

namespace wizard_test {

void RealEngineTest::SetUp() {
  WizardTest::SetUp();
  Use(Engine::Real);
  tvhost::control::Reset();
}

void RealEngineTest::DesignFromKindPage(int row) {
  Click("sbnCalcProjekt");
  auto* table = DesignFromClassPage();
  ASSERT_NE(table, nullptr) << LastText();
  table->DBGridEh->selectRow(row);
  Next();
  Next();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr) << LastText();
}

void RealEngineTest::InDrawingDialog(const std::function<void(spr::drawing::TfrDialogDraw&)>& work) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<spr::drawing::TfrDialogDraw*>(QApplication::activeModalWidget());
    if (!dialog) return;
    opened = true;
    work(*dialog);
    dialog->reject();
  });
  Click("sbnDrawSpring");
  EXPECT_TRUE(opened);
}

}  // namespace wizard_test
