// Page test fixture: shell-like host, manual timer, installation folder with a picture strip.
#include "page_fixture.h"

#include "TfrResulTable.h"
#include "translation.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>

namespace pages_test {

void ManualRepeatTimer::Advance(int ms) {
  for (int tick = 0; tick < ms && active_; ++tick) {
    if (--untilExpiry_ > 0) continue;
    untilExpiry_ = interval_;
    if (onTimeout) onTimeout();
  }
}

ShellHost::ShellHost() : master_(std::make_unique<ShellForm>()) {
  master_->setObjectName(QStringLiteral("frMaster"));
  master_->resize(532, 333);
  medium_ = new QWidget(master_.get());
  medium_->setObjectName(QStringLiteral("pnlMedium"));
  place_ = new QWidget(medium_);
  place_->setObjectName(QStringLiteral("pnlFramePlace"));
  next_ = new QPushButton(QStringLiteral("Далее"), master_.get());
  next_->setObjectName(QStringLiteral("sbnbNext"));
  next_->setEnabled(true);
  master_->next = next_;
  // The wizard form: 333 pixels high, 40 of them the button panel, about 22 the status bar, 33 the caption.
  medium_->setGeometry(0, 0, 532, 333 - 22);
  place_->setGeometry(0, 33, 532, 333 - 40 - 22 - 33);
  next_->setGeometry(440, 333 - 22 - 32, 80, 24);
}

ShellHost::~ShellHost() = default;

void ShellHost::Show(QWidget* page) {
  auto* layout = new QVBoxLayout(place_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  master_->show();
  master_->activateWindow();
  QApplication::setActiveWindow(master_.get());
  QApplication::processEvents();
}

void PageTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  spr::ResetLibraryState();
  spr::LibraryFolder = QDir(folder_.path()).absolutePath().toStdString() + "/";
  spr::SetTorsionKind();
  spr::UnloadDictionary();
  spr::SetMessageService(&messages_);
  spr::wizard::SetRepeatTimerFactory([this] {
    auto timer = std::make_unique<ManualRepeatTimer>();
    timers_.push_back(timer.get());
    return timer;
  });
}

void PageTest::TearDown() {
  spr::wizard::SetRepeatTimerFactory(nullptr);
  spr::SetMessageService(nullptr);
  spr::ResetLibraryState();
}

void PageTest::WriteFigureStrip() const {
  QImage strip(480, 125, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  QPainter painter(&strip);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int k = 0; k < 4; ++k) painter.fillRect(k * 120 + 20, 20, 80, 85, colours[k]);
  painter.end();
  QDir(folder_.path()).mkpath(QStringLiteral("Forms/Plus"));
  ASSERT_TRUE(strip.save(folder_.path() + QStringLiteral("/Forms/Plus/spr_crs.bmp"), "BMP"));
}

void PageTest::Install(const char* relative) const {
  const QString from = QStringLiteral(SPRING_LIBRARY_FOLDER) + QLatin1String(relative);
  ASSERT_TRUE(QFile::exists(from)) << from.toStdString() << " is built with the project";
  ASSERT_TRUE(QFile::copy(from, folder_.path() + QLatin1Char('/') + QLatin1String(relative)));
}

void PageTest::SaveShot(QWidget* widget, const QString& name) {
  widget->grab().save(QStringLiteral("/tmp/pages_") + name + QStringLiteral(".png"));
}

void VariantsPageTest::Open() {
  page = new TfrResulTable(host.place());
  host.Show(page);
  page->ResulTableCreate(nullptr);
}

spr::SpringResult Variant(double d, double m3, double angle, double turns, double height) {
  spr::SpringResult spring{};
  spring.WireDiameter = d;
  spring.TorqueM3 = m3;
  spring.TwistAngle3 = angle;
  spring.Turns = turns;
  spring.AssemblyLength = height;
  return spring;
}

void ExpectTextWhole(const QLabel* label) {
  const std::string name = label->objectName().toStdString();
  const QFontMetrics metrics(label->font());
  const QRect area = label->contentsRect();
  if (!label->wordWrap()) {
    EXPECT_GE(area.width(), label->sizeHint().width() - 2 * label->margin()) << name;
    EXPECT_GE(label->height(), label->sizeHint().height()) << name;
    return;
  }
  for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    EXPECT_LE(metrics.horizontalAdvance(word), area.width()) << name << " cuts " << word.toStdString();
  const QRect needed = metrics.boundingRect(area, Qt::TextWordWrap | int(label->alignment()), label->text());
  EXPECT_LE(needed.height(), area.height()) << name;
}

void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {  // QTest knows keys for ASCII only; other characters arrive as text of an unknown key
      QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void Paste(QLineEdit* edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keySequence(edit, QKeySequence::Paste);
}

}  // namespace pages_test

namespace {

// gtest_main runs the tests; the widgets need an application object around them.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "pages_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
