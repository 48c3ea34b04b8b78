// The wizard with the real engine over a fresh host: the tests that carry a design on to a drawing.
#pragma once

#include "wizard_fixture.h"

#include <functional>

namespace spr::drawing {
class TfrDialogDraw;
}

namespace wizard_test {

class RealEngineTest : public WizardTest {
 protected:
  void SetUp() override;

  // Kind page -> design (D 20, M1 300, M2 900 N*mm) -> the variant in `row` -> results -> kind page.
  void DesignFromKindPage(int row = 0);
  // Presses "Построение пружины" on the kind page and works the dialog it opens with `work`.
  void InDrawingDialog(const std::function<void(spr::drawing::TfrDialogDraw&)>& work);
};

}  // namespace wizard_test
