// The drawing dialog's tests share one session: an application under the offscreen platform, a fresh
// drawing, a scripted host cursor, recorded message boxes, a torsion spring and cleared form settings.
#pragma once

#include "drawing_fixture.h"

#include "TfrDialogDraw.h"
#include "host_control.h"
#include "message_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace drawing_test {

class DialogFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // Leaves the dialog closed: a test adjusts the spring or the library first, then calls OpenDialog().
  void SetUp() override;
  void TearDown() override;

  spr::drawing::TfrDialogDraw& OpenDialog();

  tvhost::Document* doc = nullptr;
  tvhost::ScriptedInputSource input;
  spr::RecordingMessageService messages;
  std::unique_ptr<spr::drawing::TfrDialogDraw> dialog;
};

}  // namespace drawing_test
