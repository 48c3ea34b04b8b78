// The drawing dialog in both interface languages: with the shipped English dictionary loaded every text of
// every panel, the hook message and the prompts and view name of a final build are English; without it the
// dialog's own Russian texts stand.
#include "dialog_fixture.h"
#include "drawing_fixture.h"

#include "shown_texts.h"

#include "DrawingState.h"
#include "TfrDialogDraw.h"
#include "host_control.h"
#include "library_state.h"
#include "message_service.h"
#include "text_codec.h"
#include "translation.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>

#include <memory>
#include <set>

using namespace drawing_test;
namespace sd = spr::drawing;
using shown_texts::Shown;

namespace {

enum class Language { Russian, English };

class DialogLanguage : public DialogFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    spr::CurrentSpring.TwistAngle2 = 60;
    spr::CurrentSpring.TwistAngle3 = 90;
    spr::UnloadDictionary();
    if (GetParam() == Language::English) spr::LoadDictionary(spr::LibraryFolder + "Lang/spring.en.dic");
    OpenDialog();
  }
  void TearDown() override {
    DialogFixture::TearDown();
    spr::UnloadDictionary();
  }
  void Collect() { shown_texts::Collect(dialog.get(), shown); }

  std::vector<Shown> shown;
};

TEST_P(DialogLanguage, EveryPanelMessageAndPromptInTheInterfaceLanguage) {
  // Every kind with each of its right-hand panels open.
  for (int kind = 0; kind < 3; ++kind) {
    dialog->cmbTypDrawSPR->setCurrentIndex(kind);
    Collect();
    int step = 0;
    for (QAction* panel : {dialog->inZazepLeft, dialog->inZazepRight, dialog->inOrientation,
                           dialog->imParamDiagramm, dialog->imScaleView}) {
      if (!panel->isEnabled()) continue;
      panel->trigger();
      Collect();
      // Kept for a look at how the texts fit: /tmp/drawing_dialog_<language>_<kind>_<step>.png.
      dialog->grab().save(QStringLiteral("/tmp/drawing_dialog_%1_%2_%3.png")
                              .arg(GetParam() == Language::English ? QStringLiteral("english") : QStringLiteral("russian"))
                              .arg(kind)
                              .arg(step++));
    }
  }
  // The hook check of a model with straight hooks.
  dialog->cmbTypDrawSPR->setCurrentIndex(2);
  dialog->sbrLeft->setValue(0);
  dialog->sbrRight->setValue(0);
  dialog->inDrawSpring->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  // A final detail drawing in the current document, placed by the cursor.
  dialog->cmbTypDrawSPR->setCurrentIndex(0);
  dialog->sbrLeft->setValue(1);
  dialog->sbrRight->setValue(1);
  dialog->rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);
  input.PushPoint(100, 80);
  dialog->inDrawSpring->trigger();
  for (const spr::MessageRequest& box : messages.shown) {
    shown.push_back({QStringLiteral("message caption"), QString::fromStdString(box.caption)});
    shown.push_back({QStringLiteral("message"), QString::fromStdString(box.text)});
  }
  ASSERT_FALSE(input.requests.empty());
  for (const auto& request : input.requests)
    shown.push_back({QStringLiteral("prompt"), QString::fromStdString(request.prompt)});
  int views = 0;
  for (const auto& [ref, object] : doc->objects())
    if (const auto* view = std::get_if<tvhost::ViewData>(&object.data)) {
      ++views;
      shown.push_back({QStringLiteral("view"), QString::fromStdString(tvhost::Win1251ToUtf8(view->record.Name))});
    }
  EXPECT_GT(views, 0);

  std::set<QString> russian;
  for (const Shown& s : shown) {
    if (!shown_texts::HasCyrillic(s.text)) continue;
    russian.insert(s.text);
    if (GetParam() == Language::English) ADD_FAILURE() << s.where.toStdString() << ": " << s.text.toStdString();
  }
  if (GetParam() == Language::English) return;
  for (const char* text : {"Построение пружины", "Деталировочный чертеж", "Заполнить штамп", "Левый зацеп",
                           "Задание допусков", "В текущий масштаб", "Укажите точку привязки пружины",
                           "Пружина кручения",
                           "Внимание!\r\nНевозможно создать пружину c указанными зацепами.\r\n"
                           "Измените тип зацепа слева и справа."})
    EXPECT_TRUE(russian.count(QString::fromUtf8(text))) << text;
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLanguage, ::testing::Values(Language::Russian, Language::English),
                         [](const ::testing::TestParamInfo<Language>& language) {
                           return language.param == Language::English ? std::string("English")
                                                                      : std::string("Russian");
                         });

}  // namespace
