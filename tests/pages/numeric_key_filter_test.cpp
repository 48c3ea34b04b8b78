// The numeric key filter: typed, pasted, composed and menu-pasted text all obey the same per-key rule.
#include "NumericKeyFilter.h"
#include "page_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using spr::wizard::NumericKeyFilter;

namespace {

struct TypingCase {
  const char* name;
  const char* start;
  const char* typed;
  const char* expected;
};

class NumericKeyFilterTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(NumericKeyFilterTest, TypingFollowsTheRule) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  edit.setText(QString::fromUtf8(GetParam().start));
  edit.setFocus();
  pages_test::Type(&edit, QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(edit.text().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NumericKeyFilterTest,
    ::testing::Values(TypingCase{"CommaBecomesPoint", "", "12,5", "12.5"},
                      TypingCase{"SecondPointRefused", "", "1.2.3", "1.23"},
                      TypingCase{"CommaAfterPointRefused", "", "1.2,3", "1.23"},
                      TypingCase{"ShownCommaCountsAsSeparator", "234,5", ".6", "234,56"},
                      TypingCase{"LettersSignsBlanksRefused", "", "a-1 +e2xЖ", "12"},
                      TypingCase{"NonLatinDigitsRefused", "", "1\u0663\u00bd2", "12"},
                      TypingCase{"TenCharactersAtMost", "", "123456789012", "1234567890"},
                      TypingCase{"PointCountsTowardsLength", "123456789", ".5", "123456789."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(NumericKeyFilter, BackspaceAndNavigationPassAtTheLimit) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  edit.setText(QStringLiteral("1234567890"));
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), QStringLiteral("123456789"));
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), QStringLiteral("23456789"));
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // select all passes
  EXPECT_EQ(edit.selectedText(), QStringLiteral("23456789"));
  QTest::keyClicks(&edit, QStringLiteral("7"));  // typing over the selection
  EXPECT_EQ(edit.text(), QStringLiteral("7"));
}

struct PasteCase {
  const char* name;
  const char* start;
  const char* pasted;
  const char* expected;
};

class NumericPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(NumericPasteTest, PasteIsTypedKeyByKey) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  edit.setText(QString::fromUtf8(GetParam().start));
  edit.end(false);
  pages_test::Paste(&edit, QString::fromUtf8(GetParam().pasted));
  EXPECT_EQ(edit.text().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, NumericPasteTest,
    ::testing::Values(PasteCase{"ForeignCharactersDropped", "", "1 234,5 мм", "1234.5"},
                      PasteCase{"SecondSeparatorDropped", "0.5", "1,25", "0.5125"},
                      PasteCase{"CutAtTheLimit", "12345678", "9876", "1234567898"},
                      PasteCase{"ScientificNotationDropped", "", "1e5\n-3", "153"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(NumericKeyFilter, ContextMenuPasteGoesThroughTheFilter) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  edit.show();
  QApplication::clipboard()->setText(QStringLiteral("x1,5y"));
  bool triggered = false;
  QTimer::singleShot(0, [&triggered] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (NumericKeyFilter::IsPasteAction(action)) {
        action->trigger();
        triggered = true;
      }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&edit, &event);
  EXPECT_TRUE(triggered);
  EXPECT_EQ(edit.text(), QStringLiteral("1.5"));
}

TEST(NumericKeyFilter, InputMethodCommitAndDropsCannotBypass) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("7,a8"));
  QApplication::sendEvent(&edit, &commit);
  EXPECT_EQ(edit.text(), QStringLiteral("7.8"));
  EXPECT_FALSE(edit.acceptDrops());
}

TEST(NumericKeyFilter, ReadOnlyEditTakesNoPaste) {
  QLineEdit edit;
  NumericKeyFilter::Install(&edit, 10);
  edit.setText(QStringLiteral("0.250"));
  edit.setReadOnly(true);
  pages_test::Paste(&edit, QStringLiteral("9"));
  EXPECT_EQ(edit.text(), QStringLiteral("0.250"));
}

}  // namespace
