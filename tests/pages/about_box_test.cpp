// About box: version, build and date lines from a fixture engine file, English texts for another language,
// a missing file, the installation's links and the link label's colours and hand-over.
#include "TAboutForm.h"
#include "TagURLLabel.h"
#include "engine_version.h"
#include "page_fixture.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

class AboutBoxTest : public pages_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SPRING_SOURCE_DIR "install/about.ini"), Path("about.ini")));
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    for (const char* scheme : {"mailto", "https", "http", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    PageTest::TearDown();
  }
  QString Path(const char* name) const { return folder_.path() + QLatin1Char('/') + QLatin1String(name); }
  // An engine file holding the version record among other bytes, modified on 5 March 2024.
  void WriteEngine(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build) const {
    spr::EngineVersion version;
    version.major = major;
    version.minor = minor;
    version.release = release;
    version.build = build;
    QByteArray bytes(300, '\x7f');
    QByteArray record(spr::kEngineVersionMarker, sizeof spr::kEngineVersionMarker);
    for (std::uint16_t part : {major, minor, release, build}) {
      record.append(static_cast<char>(part & 0xFF));
      record.append(static_cast<char>(part >> 8));
    }
    const std::uint32_t check = spr::EngineVersionCheck(version);
    for (int shift = 0; shift < 32; shift += 8) record.append(static_cast<char>((check >> shift) & 0xFF));
    bytes.replace(120, record.size(), record);
    QFile file(Path("spr_crs.so"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QFileDevice::FileModificationTime));
  }
  void Show() {
    form = std::make_unique<TAboutForm>();
    form->FileName = QStringLiteral("spr_crs.so");
    form->show();
    QApplication::processEvents();
  }
  std::unique_ptr<TAboutForm> form;
};

TEST_F(AboutBoxTest, EngineVersionBuildAndDateInRussian) {
  WriteEngine(6, 2, 1, 5);
  Show();
  EXPECT_EQ(form->lblVersion->text(), QStringLiteral("Версия        \t- 6.2"));
  EXPECT_EQ(form->lblSborka->text(), QStringLiteral("Номер сборки  \t- R01"));
  EXPECT_EQ(form->lblDateSborka->text(), QStringLiteral("Дата сборки   \t- 05.03.2024"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("О программе"));
  // The decorations the window manager is asked for: title, system menu and close, no minimise or maximise.
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form->lblCompatibility->text(), QStringLiteral("Совместимость с TORVAL-3D V7"));
  EXPECT_EQ(form->lblTechSupport->text(), QStringLiteral("Техническая поддержка:"));
  EXPECT_EQ(form->lblNotice->text(), QStringLiteral("Все права защищены."));
  SaveShot(form.get(), QStringLiteral("about"));
  for (QLabel* label : form->findChildren<QLabel*>())
    if (label->isVisible() && label != form->imgPicture) pages_test::ExpectTextWhole(label);
}

TEST_F(AboutBoxTest, BuildLineTakesTwoCharactersOfTheThirdPart) {
  for (const auto& [release, expected] : {std::pair{12, "R12"}, std::pair{123, "R12"}, std::pair{0, "R00"}}) {
    WriteEngine(7, 10, static_cast<std::uint16_t>(release), 9);
    Show();
    EXPECT_TRUE(form->lblSborka->text().endsWith(QLatin1String(expected))) << release;
    EXPECT_TRUE(form->lblVersion->text().endsWith(QLatin1String("- 7.10")));
    QFile::remove(Path("spr_crs.so"));
  }
}

TEST_F(AboutBoxTest, EnglishTextsForAnotherLanguage) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TAboutForm::UserLanguage(), QStringLiteral("DEU"));
  WriteEngine(6, 2, 1, 5);
  Show();
  EXPECT_EQ(form->lblVersion->text(), QStringLiteral("Version       \t- 6.2"));
  EXPECT_EQ(form->lblSborka->text(), QStringLiteral("Number release\t- R01"));  // 14 characters already
  EXPECT_EQ(form->lblDateSborka->text(), QStringLiteral("Date release  \t- 05.03.2024"));
  EXPECT_EQ(form->lblCompatibility->text(), QStringLiteral("Compatibility about\na TORVAL-3D V7 "));
  EXPECT_EQ(form->lblTechSupport->text(), QStringLiteral("Technical support - "));
  EXPECT_EQ(form->lblNewsAndUpdate->text(), QStringLiteral("News and updating -"));
  EXPECT_EQ(form->Label1->text(), QStringLiteral("Расчет и проектирование пружин кручения"));
  EXPECT_EQ(form->lblNotice->text(), QStringLiteral("All rights reserved."));
  SaveShot(form.get(), QStringLiteral("about_english"));
}

TEST_F(AboutBoxTest, MissingEngineKeepsTheFormTextsAndShowsTheZeroDate) {
  Show();
  EXPECT_EQ(form->lblVersion->text(), QStringLiteral("Версия                 - 6.2"));
  EXPECT_EQ(form->lblSborka->text(), QStringLiteral("Номер сборки     - R01"));
  EXPECT_EQ(form->lblDateSborka->text(), QStringLiteral("Дата сборки   \t- 30.12.1899"));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AboutBoxTest, FileWithoutVersionRecordKeepsTheFormTexts) {
  QFile file(Path("spr_crs.so"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArrayLiteral("SPRCRSV\x01 not a record, too short"));
  file.close();
  Show();
  EXPECT_EQ(form->lblVersion->text(), QStringLiteral("Версия                 - 6.2"));
  EXPECT_FALSE(form->lblDateSborka->text().endsWith(QLatin1String("30.12.1899")));
}

TEST_F(AboutBoxTest, NoFileNameHidesTheThreeLines) {
  form = std::make_unique<TAboutForm>();
  form->FileName = QStringLiteral("   ");
  form->show();
  EXPECT_TRUE(form->lblVersion->isHidden());
  EXPECT_TRUE(form->lblSborka->isHidden());
  EXPECT_TRUE(form->lblDateSborka->isHidden());
}

TEST_F(AboutBoxTest, LinksAndPictureComeFromTheInstallation) {
  QFile::copy(QStringLiteral(SPRING_SOURCE_DIR "install/Forms/Plus/about.svg"), Path("about.svg"));
  QDir(folder_.path()).mkpath(QStringLiteral("Forms/Plus"));
  QFile::copy(Path("about.svg"), Path("Forms/Plus/about.svg"));
  Show();
  EXPECT_EQ(form->agURLLabel1->text(), QStringLiteral("support@torsion-spring.example"));
  EXPECT_EQ(form->agURLLabel1->URL(), QStringLiteral("mailto:support@torsion-spring.example"));
  EXPECT_EQ(form->agURLLabel3->URL(), QStringLiteral("https://www.torsion-spring.example/"));
  EXPECT_FALSE(form->imgPicture->pixmap().isNull());
  SaveShot(form.get(), QStringLiteral("about_picture"));

  pages_test::UrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QTest::mouseClick(form->agURLLabel1, Qt::LeftButton);
  QTest::mouseClick(form->agURLLabel3, Qt::RightButton);  // the left button only
  QTest::mouseClick(form->agURLLabel3, Qt::LeftButton);
  ASSERT_EQ(recorder.opened.size(), 2u);
  EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("mailto:support@torsion-spring.example")));
  EXPECT_EQ(recorder.opened[1], QUrl(QStringLiteral("https://www.torsion-spring.example/")));
}

TEST(TagURLLabel, OnlyMailAndWebAddressesAreHandedOn) {
  pages_test::UrlRecorder recorder;
  for (const char* scheme : {"mailto", "https", "http", "file", "ftp", "javascript"})
    QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
  TagURLLabel label;
  label.setText(QStringLiteral("link"));
  label.show();
  for (const char* url : {"file:///etc/passwd", "ftp://host/x", "javascript:alert(1)", "/usr/bin/xterm",
                          "mailto:", "https://", "http://www.torsion-spring.example/a b"}) {
    label.SetURL(QLatin1String(url));
    QTest::mouseClick(&label, Qt::LeftButton);
  }
  EXPECT_TRUE(recorder.opened.empty());
  label.SetURL(QStringLiteral("http://www.torsion-spring.example/"));
  label.setEnabled(false);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_TRUE(recorder.opened.empty());
  label.setEnabled(true);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(recorder.opened.size(), 1u);
  for (const char* scheme : {"mailto", "https", "http", "file", "ftp", "javascript"})
    QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

TEST(TagURLLabel, ActiveColourWhileThePointerIsOverAFlatLabel) {
  TagURLLabel label;
  EXPECT_TRUE(label.Flat());
  EXPECT_TRUE(label.font().underline());
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(label.ShownColor(), QColor(0, 0, 128));
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&label, &enter);
  EXPECT_EQ(label.ShownColor(), QColor(0, 0, 255));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
  label.SetFlat(false);
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 128));
  label.SetFlat(true);
  label.SetActiveColor(Qt::red);
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_FALSE(label.PointerOver());
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(AboutBoxTest, EscClosesWithCancelAndTheRoutineShowsTheBoxModally) {
  Show();
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());

  WriteEngine(6, 2, 1, 5);
  QString seen;
  QTimer::singleShot(0, [&seen] {
    if (auto* shown = qobject_cast<TAboutForm*>(QApplication::activeModalWidget())) {
      seen = shown->lblVersion->text();
      shown->reject();
    }
  });
  ShowAboutBox(nullptr, QStringLiteral("spr_crs.so"));
  EXPECT_EQ(seen, QStringLiteral("Версия        \t- 6.2"));
}

}  // namespace
