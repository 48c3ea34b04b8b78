// The drawing dialog driven as a user drives it: keys and clicks on widgets found by name, a scripted host
// cursor, the preview followed in the host document.
#include "dialog_fixture.h"
#include "drawing_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "HostInputWindow.h"
#include "TfrDialogDraw.h"
#include "host_control.h"
#include "library_state.h"
#include "message_service.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "DrawSpring.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QGroupBox>
#include <QBitmap>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace drawing_test;
namespace sd = spr::drawing;

namespace {

class DialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    spr::CurrentSpring.TurnsFraction = 0;
    spr::CurrentSpring.TwistAngle2 = 60;
    spr::CurrentSpring.TwistAngle3 = 90;
    OpenDialog();
  }
  template <class T>
  T* Find(const char* name) {
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  std::size_t SpringCurves() const {
    // In whichever drawing the preview went to.
    const tvhost::Ref group = sd::LibraryDrawing().state.SpringGroup;
    const tvhost::Document* holder = group ? tvhost::control::DocumentOf(group) : nullptr;
    return holder ? CurvesOf(*holder, group).size() : 0;
  }
};

}  // namespace

TEST_F(DialogTest, OpensWithTheDefaultsAndEveryNamedControl) {
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Построение пружины"));
  for (const char* name : {"cmbTypDrawSPR", "pnlDetali", "pnlSborka", "pnl3DDetal", "pnlScale", "pnlXodSring",
                           "cbxScale", "ScrollBarXod", "edtXod", "pnlZazepParamL", "pnlZazepParamR",
                           "pnlOrientationZazep", "pnlDiagramm", "sbrLeft", "sbrRight", "sbrOrientation",
                           "spnGeomt_Prec", "spnForce_Prec", "rgDopusk", "cbnDrawStamp", "cbnDrawTexnish",
                           "cbnDrawDiagramm", "cbxPredDrawSpr", "cbxPredDrawSpr1", "cbnDrawOsi",
                           "cbnDrawSpecification2D", "EditParamRL", "EditParamL1R", "itmViewParam", "itmParamZazep"})
    EXPECT_NE(dialog->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  auto* scale = Find<QComboBox>("cbxScale");
  ASSERT_EQ(scale->count(), 26);
  EXPECT_EQ(scale->currentText(), "1:1");
  EXPECT_EQ(scale->itemText(25), QString::fromUtf8("В текущий масштаб"));
  EXPECT_TRUE(dialog->pnlDetali->isVisible());
  EXPECT_FALSE(dialog->pnlSborka->isVisible());
  EXPECT_TRUE(dialog->pnlScale->isVisible());
  // The twist control runs to the largest angle and starts at the working one.
  EXPECT_EQ(dialog->ScrollBarXod->maximum(), 90);
  EXPECT_EQ(dialog->ScrollBarXod->value(), 60);
  EXPECT_EQ(dialog->edtXod->text(), "60");
  EXPECT_EQ(dialog->EditParamAL->text(), "180.00");
}

TEST_F(DialogTest, HookChoiceFollowsTheTablesOfFractionAndOrientation) {
  struct Case {
    double f;
    int orientation, leftShape, rightShape;
    int sideLeft, pictureLeft, sideRight, pictureRight, typeLeft, typeRight;
  };
  const Case cases[] = {
      {0.25, 0, 0, 0, 1, 1, 0, 0, 1, 0},  // the left hook after a half coil with its leg at the middle
      {0.0, 0, 1, 2, 0, 0, 0, 0, 2, 4},
      {0.0, 3, 2, 1, 1, 1, 0, 1, 5, 3},
      {0.5, 1, 1, 1, 0, 1, 0, 1, 3, 3},
      {0.75, 1, 0, 2, 0, 1, 0, 0, 1, 4},
      {0.75, 2, 2, 0, 1, 0, 1, 1, 4, 1},
  };
  for (const Case& c : cases) {
    spr::CurrentSpring.TurnsFraction = c.f;
    dialog->sbrLeft->setValue(c.leftShape);
    dialog->sbrRight->setValue(c.rightShape);
    dialog->sbrOrientation->setValue(c.orientation);
    dialog->sbrOrientationChange();
    const auto& flags = sd::LibraryDrawing().flags;
    const std::string label = "f " + std::to_string(c.f) + " o " + std::to_string(c.orientation);
    EXPECT_EQ(flags.HookSideLeft, c.sideLeft) << label;
    EXPECT_EQ(flags.HookPictureLeft, c.pictureLeft) << label;
    EXPECT_EQ(flags.HookSideRight, c.sideRight) << label;
    EXPECT_EQ(flags.HookPictureRight, c.pictureRight) << label;
    EXPECT_EQ(sd::LibraryDrawing().options.HookTypeLeft, c.typeLeft) << label;
    EXPECT_EQ(sd::LibraryDrawing().options.HookTypeRight, c.typeRight) << label;
    EXPECT_EQ(sd::LibraryDrawing().options.Orientation, c.orientation) << label;
    // R1, A and L1 belong to shape 0 only.
    EXPECT_EQ(dialog->EditParamAL->isEnabled(), c.leftShape == 0) << label;
  }
}

TEST_F(DialogTest, PreviewFollowsTheOptionsOnlyWhenSwitchedOn) {
  Type(dialog->EditParamLL, "9");
  EXPECT_EQ(sd::LibraryDrawing().left.L, 9.0);
  EXPECT_EQ(sd::LibraryDrawing().state.SpringGroup, 0) << "no preview while it is switched off";
  QTest::mouseClick(dialog->cbxPredDrawSpr, Qt::LeftButton);
  ASSERT_TRUE(dialog->cbxPredDrawSpr->isChecked());
  const tvhost::Ref first = sd::LibraryDrawing().state.SpringGroup;
  ASSERT_NE(first, 0);
  const std::size_t before = SpringCurves();
  EXPECT_GT(before, 20u);
  dialog->sbrLeft->setValue(2);  // shape 2: a square cut end
  EXPECT_NE(sd::LibraryDrawing().state.SpringGroup, first);
  EXPECT_EQ(tvhost::control::DocumentOf(first), nullptr) << "the previous preview is deleted";
  EXPECT_NE(SpringCurves(), 0u);
  // An emptied field counts as 0; an angle above 180 comes back as 180.
  Type(dialog->EditParamRR, "");
  EXPECT_EQ(sd::LibraryDrawing().right.R, 0.0);
  Type(dialog->EditParamAR, "200");
  EXPECT_EQ(dialog->EditParamAR->text(), "180.00");
  EXPECT_EQ(sd::LibraryDrawing().right.A, 180.0);
}

// The preview shows the spring where the build will put it: with "Создать новый документ" in the dialog's own
// new drawing, made once; a scale change redraws it; the build then goes into that same drawing, and a sheet
// made from the "Вид" menu is the one the build takes, so one build makes one document.
TEST_F(DialogTest, PreviewGoesWhereTheBuildGoesAndOneBuildMakesOneDocument) {
  const auto documents = [] { return tvhost::control::Documents().size(); };
  const std::size_t before = documents();
  ASSERT_TRUE(dialog->rgpTypDocument2D->findChildren<QRadioButton*>()[0]->isChecked());  // a new document
  QTest::mouseClick(dialog->cbxPredDrawSpr, Qt::LeftButton);
  ASSERT_NE(sd::LibraryDrawing().state.SpringGroup, 0) << "the preview of a new document is drawn";
  EXPECT_EQ(documents(), before + 1);
  tvhost::Document* made = tvhost::control::CurrentDocument();
  ASSERT_NE(made, doc);
  EXPECT_NE(made->Find(sd::LibraryDrawing().state.SpringGroup), nullptr);
  const tvhost::Ref shown = sd::LibraryDrawing().state.SpringGroup;
  dialog->cbxScale->setCurrentIndex(14);  // 2:1
  EXPECT_NE(sd::LibraryDrawing().state.SpringGroup, shown) << "a scale change draws the preview again";
  EXPECT_EQ(made->Find(shown), nullptr);
  EXPECT_EQ(documents(), before + 1) << "the preview keeps to its document";
  input.PushPoint(100, 80);
  dialog->inDrawSpring->trigger();
  EXPECT_EQ(documents(), before + 1) << "the build goes into the preview's document";
  int macros = 0;
  for (const auto& [ref, o] : made->objects()) macros += o.type == tvhost::kObjectMacro;
  EXPECT_EQ(macros, 1);

  // A sheet made from the "Вид" menu takes the next build; the preview switched off.
  QTest::mouseClick(dialog->cbxPredDrawSpr, Qt::LeftButton);
  dialog->imNewDoc2D->trigger();
  EXPECT_EQ(documents(), before + 2);
  tvhost::Document* sheet = tvhost::control::CurrentDocument();
  input.PushPoint(100, 80);
  dialog->inDrawSpring->trigger();
  EXPECT_EQ(documents(), before + 2) << "no empty drawing is left behind";
  macros = 0;
  for (const auto& [ref, o] : sheet->objects()) macros += o.type == tvhost::kObjectMacro;
  EXPECT_EQ(macros, 1);
  // After a build the next new document is a new one.
  input.PushPoint(100, 80);
  dialog->inDrawSpring->trigger();
  EXPECT_EQ(documents(), before + 3);
}

TEST_F(DialogTest, CurrentScaleKeepsTheLastScale) {
  dialog->cbxScale->setCurrentIndex(15);  // 4:1
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleFactor, 4.0);
  dialog->cbxScale->setCurrentIndex(25);
  dialog->CollectOptions();
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleNumerator, 4.0);
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleDenominator, 1.0);
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleFactor, 4.0);
  EXPECT_EQ(sd::LibraryDrawing().options.ScaleIndex, 25);
}

TEST_F(DialogTest, ModelBuildWithAStraightHookShowsTheHookMessage) {
  dialog->cmbTypDrawSPR->setCurrentIndex(2);
  dialog->sbrLeft->setValue(0);
  dialog->sbrRight->setValue(1);
  const std::size_t objects = doc->objects().size();
  dialog->inDrawSpring->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(messages.shown[0].text,
            "Внимание!\r\nНевозможно создать пружину c указанными зацепами.\r\nИзмените тип зацепа слева.");
  EXPECT_EQ(doc->objects().size(), objects);
  dialog->sbrRight->setValue(0);
  dialog->inDrawSpring->trigger();
  EXPECT_NE(messages.shown.back().text.find("слева и справа."), std::string::npos);
}

TEST_F(DialogTest, FinalBuildPlacesTheSpringAndTheDialogStaysUsable) {
  dialog->rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);  // the current document
  input.PushPoint(100, 80);
  dialog->inDrawSpring->trigger();
  int macros = 0;
  for (const auto& [ref, o] : doc->objects()) macros += o.type == tvhost::kObjectMacro;
  EXPECT_EQ(macros, 1);
  EXPECT_FALSE(sd::LibraryDrawing().flags.FinalBuild);
  EXPECT_FALSE(sd::LibraryDrawing().flags.BuildRunning);
  EXPECT_FALSE(dialog->isMinimized());
  EXPECT_TRUE(dialog->isVisible());
  // A second build while the first is placed starts again.
  input.PushCancel();
  dialog->inDrawSpring->trigger();
  macros = 0;
  for (const auto& [ref, o] : doc->objects()) macros += o.type == tvhost::kObjectMacro;
  EXPECT_EQ(macros, 1);
}

TEST_F(DialogTest, ShortcutsRunTheNewDrawingAndTheZoomFrame) {
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  const std::size_t documents = tvhost::control::Documents().size();
  QTest::keyClick(dialog.get(), Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(tvhost::control::Documents().size(), documents + 1);
  tvhost::Document* current = tvhost::control::CurrentDocument();
  input.PushPoint(50, 40);
  input.PushPoint(10, 90);
  QTest::keyClick(dialog.get(), Qt::Key_F6, Qt::ShiftModifier);
  ASSERT_EQ(input.requests.size(), 2u);
  EXPECT_EQ(input.requests[1].phantom.Type, tvhost::kPhantomRectangle);
  EXPECT_TRUE(current->zoom.valid);
  EXPECT_DOUBLE_EQ(current->zoom.x1, 10);
  EXPECT_DOUBLE_EQ(current->zoom.x2, 50);
  EXPECT_TRUE(sd::LibraryDrawing().flags.CursorFree);
}

TEST_F(DialogTest, HookFieldsAndOptionsAreKeptForTheNextOpening) {
  Type(dialog->EditParamL1R, "7.5");
  dialog->cbnDrawStamp->setChecked(false);
  dialog->close();
  dialog.reset();
  sd::LibraryDrawing().right = {};
  dialog = std::make_unique<sd::TfrDialogDraw>();
  EXPECT_EQ(dialog->EditParamL1R->text(), "7.5");
  EXPECT_EQ(sd::LibraryDrawing().right.L1, 7.5);
  EXPECT_FALSE(dialog->cbnDrawStamp->isChecked());
}

TEST_F(DialogTest, HookPicturesAreCutFromTheirStripsAndShownForTheChoice) {
  struct List {
    const std::vector<QPixmap>* pictures;
    std::size_t count;
    int width;
  };
  for (const List& l : {List{&dialog->HookPicturesLeft0, 2, 141}, List{&dialog->HookPicturesLeft1, 4, 79},
                        List{&dialog->HookPicturesRight0, 2, 141}, List{&dialog->HookPicturesRight1, 4, 79},
                        List{&dialog->OrientationPictures, 16, 141}}) {
    ASSERT_EQ(l.pictures->size(), l.count);
    for (const QPixmap& p : *l.pictures) {
      EXPECT_EQ(p.width(), l.width);
      EXPECT_EQ(p.height(), 97);
      EXPECT_FALSE(p.mask().isNull()) << "the background colour is transparent";
    }
  }
  spr::CurrentSpring.TurnsFraction = 0.75;
  dialog->sbrLeft->setValue(2);
  dialog->sbrOrientation->setValue(1);
  EXPECT_EQ(dialog->ShownLeft, 3);          // shape 2, picture 1: the second half of the shape-1/2 list
  EXPECT_EQ(dialog->ShownRight, 0);         // shape 0, picture 0
  EXPECT_EQ(dialog->ShownOrientation, 8);   // f 0.75, o 1

  // Without the files the lists stay empty and nothing is shown.
  const std::string empty = std::string(SPRING_LIBRARY_FOLDER) + "../no_pictures/";
  spr::LibraryFolder = empty;
  sd::TfrDialogDraw bare;
  EXPECT_TRUE(bare.HookPicturesLeft0.empty());
  EXPECT_TRUE(bare.OrientationPictures.empty());
  bare.sbrLeft->setValue(1);
  EXPECT_EQ(bare.ShownLeft, -1);
}

// While the host asks for a point its window takes the mouse, though the library's modal windows are open;
// before and after, they block it as modal windows do.
TEST_F(DialogTest, HostWindowTakesInputOnlyDuringAPointRequest) {
  QWidget host;
  auto* button = new QPushButton(QStringLiteral("x"), &host);
  button->resize(100, 100);
  host.resize(200, 200);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  auto click = [&] { QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50)); };
  QDialog wizard(&host);
  int blocked = -1, during = -1, after = -1;
  QTimer::singleShot(0, [&] {
    QDialog drawing(&host);
    QTimer::singleShot(0, [&] {
      click();
      blocked = clicks;
      {
        const sd::HostInputWindow letThrough(&host);
        click();
        during = clicks;
      }
      click();
      after = clicks;
      drawing.accept();
    });
    drawing.exec();
    wizard.accept();
  });
  wizard.exec();
  EXPECT_EQ(blocked, 0);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(after, 1);
}

// Opened over the host's window, the dialog takes input itself; the host's window stays enabled (modality,
// not disabling, keeps it from input: a disabled host would disable its child windows, this dialog too).
TEST_F(DialogTest, OpenedOverTheHostWindowTheDialogIsEnabled) {
  QWidget host;
  host.show();
  tvhost::control::SetMainWindow(&host);
  bool enabled = false, hostEnabled = false, opened = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* shown = qobject_cast<sd::TfrDialogDraw*>(w);
      if (!shown || !shown->isVisible()) continue;
      opened = true;
      enabled = shown->isEnabled() && shown->inDrawSpring->isEnabled();
      hostEnabled = host.isEnabled();
      shown->reject();
    }
  });
  sd::ShowDrawingDialog(&host);
  tvhost::control::SetMainWindow(nullptr);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(hostEnabled);
}

TEST_F(DialogTest, TwistEditFollowsTheScrollBarAndTurnsRedAtTheLargestAngle) {
  dialog->ScrollBarXod->setValue(75);
  EXPECT_EQ(dialog->edtXod->text(), "75");
  Type(dialog->edtXod, "89.6");  // rounds to 90, the largest twist angle
  EXPECT_EQ(dialog->ScrollBarXod->value(), 90);
  EXPECT_EQ(dialog->edtXod->text(), "89.6") << "the typed text stays";
  EXPECT_EQ(dialog->DrawButtonImage, 11);
  EXPECT_EQ(dialog->edtXod->palette().color(QPalette::Text), QColor(255, 0, 0));
  Type(dialog->edtXod, "40");
  EXPECT_EQ(dialog->DrawButtonImage, 10);
  EXPECT_EQ(dialog->edtXod->palette().color(QPalette::Text), QColor(0, 0, 0));
  // A hook panel shows the spring's diameters.
  dialog->inZazepLeft->trigger();
  EXPECT_TRUE(dialog->pnlZazepParamL->isVisible());
  EXPECT_EQ(dialog->edtDiameterL->text(), "20.000");
  EXPECT_EQ(dialog->edtWireR->text(), "2.000");
  dialog->inOrientation->trigger();
  EXPECT_FALSE(dialog->pnlZazepParamL->isVisible());
  EXPECT_TRUE(dialog->pnlOrientationZazep->isVisible());
}

// A scale the sheet cannot hold is refused before anything is drawn, with the largest listed scale that
// fits; that scale then builds. "В текущий масштаб" is checked at the current view's scale the same way.
TEST_F(DialogTest, ScaleTheSheetCannotHoldIsRefusedWithTheLargestThatFits) {
  spr::CurrentSpring.TorqueM1 = 100;
  spr::CurrentSpring.TorqueM2 = 300;
  spr::CurrentSpring.TorqueM3 = 400;
  spr::CurrentSpring.TwistAngle1 = 20;
  dialog->rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);  // the current document
  const auto macros = [&] {
    int n = 0;
    for (const auto& [ref, o] : doc->objects()) n += o.type == tvhost::kObjectMacro;
    return n;
  };
  dialog->cbxScale->setCurrentIndex(17);  // 10:1
  dialog->inDrawSpring->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  const std::string text = messages.shown[0].text;
  const std::string lead = "Пружина в масштабе 10:1 не помещается на листе.\r\nНаибольший масштаб, в котором она помещается: ";
  ASSERT_EQ(text.rfind(lead, 0), 0u) << text;
  EXPECT_EQ(macros(), 0);
  EXPECT_TRUE(input.requests.empty());  // no point was asked for

  const std::string proposed = text.substr(lead.size(), text.size() - lead.size() - 1);
  const int index = dialog->cbxScale->findText(QString::fromStdString(proposed));
  ASSERT_GE(index, 0) << proposed;
  ASSERT_LT(index, 17);
  dialog->cbxScale->setCurrentIndex(index);
  input.PushPoint(0, 0);
  dialog->inDrawSpring->trigger();
  EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
  EXPECT_EQ(macros(), 1);

  // The view just made is the current one: at its scale the sheet holds the spring.
  dialog->cbxScale->setCurrentIndex(25);
  input.PushCancel();
  dialog->inDrawSpring->trigger();
  EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleFactor, sd::CurrentViewScale());
}

// The hook parameters follow the wire of the spring the dialog opens on until the engineer types one; what
// he typed is kept for the next opening, whatever the wire.
TEST_F(DialogTest, HookParametersFollowTheWireUntilTyped) {
  dialog.reset();
  spr::CurrentSpring = Spring(60, 10, 30, 3, 120);
  OpenDialog();
  EXPECT_EQ(Find<QLineEdit>("EditParamLL")->text(), "18.75");  // 3.75 of a 2 mm wire, five times
  EXPECT_EQ(Find<QLineEdit>("EditParamRR")->text(), "13.75");
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().right.L, 18.75);
  Type(Find<QLineEdit>("EditParamLL"), "7");
  dialog->close();
  dialog.reset();
  spr::CurrentSpring = Spring(20, 4, 10, 3, 40);
  OpenDialog();
  EXPECT_EQ(Find<QLineEdit>("EditParamLL")->text(), "7");
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().left.L, 7);
}

// The hand of coiling is the dialog's choice, right until the engineer picks the left one.
TEST_F(DialogTest, HandOfCoilingChosenInTheDialog) {
  QGroupBox* hand = Find<QGroupBox>("rgHand");
  ASSERT_NE(hand, nullptr);
  const QList<QRadioButton*> buttons = hand->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 2);
  ASSERT_TRUE(dialog->CollectOptions());
  EXPECT_EQ(sd::LibraryDrawing().options.Hand, static_cast<std::uint8_t>(sd::CoilHand::Right));
  // On its circle: a click beside the caption is no click on the button.
  QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(8, buttons[1]->height() / 2));
  ASSERT_TRUE(dialog->CollectOptions());
  EXPECT_EQ(sd::LibraryDrawing().options.Hand, static_cast<std::uint8_t>(sd::CoilHand::Left));
}
