// Placing on the host's canvas: the phantom turns with a right-button drag about the point where the
// drag began, and a click fixes the point with that angle.
#include "canvas.h"
#include "host_control.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>

namespace {

// Made once and never destroyed: the host's state outlives every test.
void App() {
  static int argc = 1;
  static char name[] = "drawing_canvas_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

TEST(CanvasPlacement, RightDragTurnsThePhantomAndTheClickKeepsTheAngle) {
  App();
  tvhost::control::Reset();
  tvhost::Document* doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  const std::int32_t group = NewGroup(1);
  LineSeg(0, 0, 20, 0, tvhost::kStyleMain);
  EndGroup();
  tvhost::app::Canvas canvas(doc->ref());
  canvas.resize(800, 600);
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
  tvhost::InputSource::Request request;
  request.rotation = true;
  request.hasPhantom = true;
  request.phantom.Type = tvhost::kPhantomGroup;
  request.phantom.Group = group;
  request.document = doc->ref();
  request.view = doc->ActiveView();
  canvas.BeginInput(request);
  double fixedAngle = 999;
  tvhost::Point fixedAt;
  QObject::connect(&canvas, &tvhost::app::Canvas::pointFixed, [&](double x, double y, double angle) {
    fixedAngle = angle;
    fixedAt = {x, y};
  });
  const QPoint anchor(400, 300);
  QTest::mouseMove(&canvas, anchor);
  const tvhost::Point before = canvas.pointerInView();
  QTest::mousePress(&canvas, Qt::RightButton, {}, anchor);
  QTest::mouseMove(&canvas, QPoint(400, 200));  // straight up from the anchor: 90 degrees
  EXPECT_NEAR(canvas.phantomAngle(), 90, 1e-9);
  QTest::mouseMove(&canvas, QPoint(300, 300));  // to the left: 180 degrees
  EXPECT_NEAR(std::fabs(canvas.phantomAngle()), 180, 1e-9);
  QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(300, 300));
  // The phantom stayed at the anchor while it turned.
  EXPECT_NEAR(canvas.pointerInView().x, before.x, 1e-9);
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, anchor);
  EXPECT_NEAR(std::fabs(fixedAngle), 180, 1e-9);
  EXPECT_NEAR(fixedAt.x, before.x, 1e-6);
  canvas.EndInput();
}
