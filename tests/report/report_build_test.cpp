// Building the two calculation sheets from fixture exchange files: the template chosen by the calculation
// kind, every value on the pages, the pages laid out within their margins, and the messages for a missing
// or broken template.
#include "report_fixture.h"

#include "Report.h"
#include "ReportPreview.h"
#include "translation.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <map>

using namespace report_test;
using spr::report::PageItem;
using spr::report::Report;
using spr::report::ReportPreview;

namespace {

class ReportBuild : public ReportFixture {
 protected:
  QString AllText(const Report& report) {
    QString text;
    for (int i = 0; i < report.Prepared().PageCount(); ++i) text += report.Prepared().PageText(i);
    return text;
  }
  // The `count` cells that follow a row's name on the sheet (a name may be wrapped over lines), joined by
  // "|".
  std::string CellsAfter(const Report& report, const QString& name, int count) {
    const QStringList lines = AllText(report).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      QString joined = lines[i];
      qsizetype j = i;
      while (joined.size() < name.size() && j + 1 < lines.size()) joined += QLatin1Char(' ') + lines[++j];
      if (joined == name) return lines.mid(j + 1, count).join(QLatin1Char('|')).toStdString();
    }
    return "(no row \"" + name.toStdString() + "\")";
  }
};

TEST_F(ReportBuild, DesignSheetCarriesTheValues) {
  Design(2.0);
  Report report;
  ReportPreview preview;
  ASSERT_TRUE(report.BuildReport(&preview)) << (messages.shown.empty() ? "" : messages.shown.back().text);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(spr::CalcKind, spr::kCalcDesign);
  EXPECT_EQ(report.Template()->name, QStringLiteral("spr_crs_pr"));
  EXPECT_EQ(preview.PageCount(), report.Prepared().PageCount());
  const QString text = AllText(report);
  // Values of the fixture as the sheet writes them: decimal comma, the template's decimals.
  for (const char* expected :
       {"Проектный расчет пружины кручения", "60С2А-2", "200,0", "500,0", "90,00", "0,050", "20,00", "1570,0",
        "824,2", "7850", "78500", "206000", "0,312", "2,000", "18,000", "15,00", "32,75", "15,49", "848,8",
        "0,0209", "526,3", "60,08", "150,20", "158,10", "699,9", "736,7", "3,3290", "1,0994", "не задана",
        "условие прочности σ₃ ≤ [σ] выполняется", "Лист 1 из"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // The angle asked and the one the spring reaches, α2 − α1 of the chosen variant.
  EXPECT_EQ(CellsAfter(report, QStringLiteral("Рабочий угол закручивания, заданный"), 3), "Δφ|90,00|град");
  EXPECT_EQ(CellsAfter(report, QStringLiteral("Рабочий угол закручивания, достигнутый"), 3), "φ₂ − φ₁|90,12|град");
  // Rows of values the engine left at zero are not shown: no user variant, no fatigue check.
  for (const char* absent : {"Вариант пользователя по шагу витков", "Коэффициент запаса", "не выполняется", "(задано)"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

// The engine's file with some values replaced (keys keep their lines).
void ReplaceValues(const QString& fileName, const std::map<QByteArray, QByteArray>& values) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = file.readAll().split('\n');
  file.close();
  for (QByteArray& line : lines) {
    const QByteArray key = line.left(line.indexOf(' '));
    if (auto it = values.find(key); it != values.end()) line = key + ' ' + it->second + '\r';
  }
  Write(fileName, lines.join('\n'));
  spr::LoadExchangeFile();  // the report answers from the copy this run keeps
}

// A working angle reached beyond the default accuracy group's tolerance is said in words beside the angle
// asked and the one reached; in English the sheet writes every number with a point.
TEST_F(ReportBuild, WorkingAngleBeyondItsToleranceIsSaidInEitherLanguage) {
  Design(2.0);
  ReplaceValues(Library("spr_crs.tmp"), {{"WorkAngle", "45"}, {"Alpha1", "20"}, {"Alpha2", "59.05"}, {"L0", "12.075"}});
  {
    Report report;
    ASSERT_TRUE(report.BuildReport(nullptr));
    const QString text = AllText(report);
    EXPECT_EQ(CellsAfter(report, QStringLiteral("Рабочий угол закручивания, достигнутый"), 3), "φ₂ − φ₁|39,05|град");
    EXPECT_TRUE(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .contains(QStringLiteral("больше допуска группы точности 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("-13,2\n%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12,08")));  // the body length rounded as its text reads
    EXPECT_FALSE(text.contains(QStringLiteral("12,07")));
  }
  spr::LoadDictionary(SPRING_LIBRARY_FOLDER "Lang/spring.en.dic");
  ASSERT_TRUE(spr::DictionaryLoaded());
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  spr::UnloadDictionary();
  const QString text = AllText(report);
  EXPECT_TRUE(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                  .contains(QStringLiteral("beyond the tolerance of accuracy group 1")));
  EXPECT_TRUE(text.contains(QStringLiteral("-13.2\n%")));
  EXPECT_TRUE(text.contains(QStringLiteral("39.05")));
  EXPECT_TRUE(text.contains(QStringLiteral("45.00")));
  // No number of the English sheet carries a decimal comma.
  static const QRegularExpression comma(QStringLiteral("\\d,\\d"));
  EXPECT_FALSE(comma.match(text).hasMatch()) << comma.match(text).captured().toStdString();
}

// A user variant with a fatigue check whose stress exceeds the permissible one: the rows and texts that
// depend on those values appear, the ones for the plain case do not.
TEST_F(ReportBuild, DesignSheetOfAUserVariantThatFails) {
  Design();
  ReplaceValues(Library("spr_crs.tmp"), {{"Pitch", "2.05"},
                                         {"TorqueMax", "600"},
                                         {"AngleMax", "170"},
                                         {"Endurance", "300000"},
                                         {"SafetyFatigue", "1.35"},
                                         {"Sigma3", "901.5"},
                                         {"FigurePosition", "3"}});
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  const QString text = AllText(report);
  for (const char* expected : {"Вариант пользователя по шагу витков", "Вариант пользователя по наибольшей деформации", "Шаг витков", "2,050", "600,0", "170,00", "300000",
                               "1,35", "условие прочности σ₃ ≤ [σ] не выполняется", "0,5"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  for (const char* absent : {"не задана", "σ₃ ≤ [σ] выполняется"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
  // Shown rows are numbered without gaps.
  for (const char* number : {"1.10", "1.11", "1.12", "1.13"})
    EXPECT_TRUE(text.contains(QLatin1String(number) + QLatin1Char('\n'))) << number;
  EXPECT_FALSE(text.contains(QStringLiteral("1.14\n")));
}

// What a spring maker looks for beyond the checks: pitch and gap, the inner diameters and the arbor, the
// material's standard and condition, the utilisation, the fatigue stresses with the method, a small mass in
// grams, and the warnings of an index below EN 13906-3's scope and of a body much longer than the spring.
TEST_F(ReportBuild, DesignSheetCarriesTheMakersFiguresAndWarnings) {
  for (const bool odd : {false, true}) {
    SCOPED_TRACE(odd);
    Design();
    std::map<QByteArray, QByteArray> values{{"Endurance", "300000"}, {"SafetyFatigue", "1.35"},
                                            {"SigmaAmp", "209.9"},   {"SigmaMean", "489.9"},
                                            {"FatigueStrength", "851.5"}, {"SigmaAmpAllowed", "283.4"}};
    if (odd) {
      values.insert({{"Index", "3.5"}, {"BodyPerD", "17.4"}, {"Mass", "0.00042"}, {"MassGrams", "0.420"}});
    }
    ReplaceValues(Library("spr_crs.tmp"), values);
    Report report;
    ASSERT_TRUE(report.BuildReport(nullptr));
    const QString text = AllText(report);
    for (const char* expected : {"Шаг витков", "навивка виток к витку", "Внутренний диаметр пружины в свободном",
                                 "Наибольший диаметр оправки", "ГОСТ 14959-79", "закалка и отпуск после навивки",
                                 "σ₃/[σ]", "Амплитуда напряжения цикла", "209,9", "489,9", "851,5", "283,4",
                                 "прямой Гудмана", "в направлении навивки"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(text.contains(QString::fromUtf8("вне области применения EN 13906-3")), odd);
    EXPECT_EQ(text.contains(QString::fromUtf8("направляющая оправка по всей длине")), odd);
    EXPECT_EQ(CellsAfter(report, QStringLiteral("Масса пружины (без зацепов)"), 3),
              odd ? "m|0,42|г" : "m|0,0209|кг");
    // "N = 300000" stays on one line.
    EXPECT_TRUE(text.contains(QString::fromUtf8("N\u00a0=\u00a0300000"))) << "no break inside N = 300000";
  }
}

// The end figure is a fraction of a turn: a plain number with the unit in its own column, on both sheets.
TEST_F(ReportBuild, EndFigureIsAFractionOfATurn) {
  const char* fractions[] = {"0", "0,25", "0,5", "0,75"};
  for (int kind : {spr::kCalcDesign, spr::kCalcVerify}) {
    for (int position = 1; position <= 4; ++position) {
      kind == spr::kCalcDesign ? Design() : Verification();
      ReplaceValues(Library("spr_crs.tmp"), {{"FigurePosition", QByteArray::number(position)}});
      Report report;
      ASSERT_TRUE(report.BuildReport(nullptr));
      EXPECT_EQ(CellsAfter(report, QStringLiteral("Концевая фигура (доля витка)"), 3),
                std::string("–|") + fractions[position - 1] + "|виток")
          << "kind " << kind << ", position " << position;
    }
  }
}

TEST_F(ReportBuild, VerificationSheetAfterADesign) {
  Design();
  Report report;
  ASSERT_TRUE(report.BuildReport(nullptr));
  Verification(3.0);
  ASSERT_TRUE(report.BuildReport(nullptr));
  EXPECT_EQ(spr::CalcKind, spr::kCalcVerify);
  EXPECT_EQ(report.Template()->name, QStringLiteral("spr_crs_ts"));
  const QString text = AllText(report);
  for (const char* expected : {"Проверочный расчет пружины кручения", "Сталь 65Г-3", "300,0", "1334,2", "1404,4",
                               "11,60", "51,60", "54,32", "25,8541", "566,0", "595,8", "8,00", "27,40"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // A material of the engineer's own: his permissible stress and the one the check used (class 1); no
  // tensile strength (the engine gives 0), and neither the stale copy nor the unused second value.
  EXPECT_EQ(CellsAfter(report, QStringLiteral("Допускаемое напряжение материала (задано)"), 2),
            "[σ]ₓ|900,0");
  EXPECT_EQ(CellsAfter(report, QStringLiteral("Допускаемое напряжение, принятое в расчете"), 2),
            "[σ]|675,0");
  for (const char* absent : {"Временное сопротивление", "1100,0", "684,0", "при изгибе, принятое"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

// A table material shows its strength and the permissible stress the check used, nothing typed.
TEST_F(ReportBuild, TableMaterialShowsWhatTheCheckUsed) {
  for (int kind : {spr::kCalcDesign, spr::kCalcVerify}) {
    kind == spr::kCalcDesign ? Design() : Verification();
    ReplaceValues(Library("spr_crs.tmp"), {{"Rm", "1570.0"}, {"SigmaZul", "1099.0"}, {"OtherMaterial", "0"},
                                           {"Mat_Spring", "60\xd1\x32\xc0"}, {"InpMat_Spring", ""}});
    Report report;
    ASSERT_TRUE(report.BuildReport(nullptr));
    EXPECT_EQ(CellsAfter(report, QStringLiteral("Временное сопротивление проволоки при растяжении"), 2),
              "Rm|1570,0") << kind;
    EXPECT_EQ(CellsAfter(report, QStringLiteral("Допускаемое напряжение при изгибе, принятое в расчете"), 2),
              "[σ]|1099,0") << kind;
    EXPECT_FALSE(AllText(report).contains(QStringLiteral("(задано)"))) << kind;
  }
}

// Every laid-out item lies on its page, inside the margins of the sheet.
TEST_F(ReportBuild, PagesAreLaidOutWithinTheirMargins) {
  for (int kind : {spr::kCalcDesign, spr::kCalcVerify}) {
    kind == spr::kCalcDesign ? Design() : Verification();
    Report report;
    ASSERT_TRUE(report.BuildReport(nullptr));
    const auto& t = *report.Template();
    const auto& pages = report.Prepared().pages;
    ASSERT_GE(pages.size(), 1u);
    EXPECT_LE(pages.size(), 3u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const QRectF sheet(t.marginLeft - 0.01, t.marginTop - 0.01, t.pageWidth - t.marginLeft - t.marginRight + 0.02,
                         t.pageHeight - t.marginTop - t.marginBottom + 0.02);
      double lowest = 0;
      for (const PageItem& item : pages[p].items) {
        const QRectF r = item.rect.normalized();
        EXPECT_TRUE(sheet.contains(r.topLeft()) && sheet.contains(r.bottomRight())) << "kind " << kind << " page " << p + 1 << " item '"
                                       << item.text.toStdString() << "' at " << r.x() << "," << r.y() << " " << r.width()
                                       << "x" << r.height();
        lowest = std::max(lowest, r.bottom());
      }
      EXPECT_GT(lowest, t.pageHeight / 2) << "page " << p + 1 << " is mostly empty";  // footer at the bottom
    }
    // The page numbers are those of the final count.
    const QString last = report.Prepared().PageText(report.Prepared().PageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Лист %1 из %1").arg(pages.size())));
  }
}

TEST_F(ReportBuild, MissingTemplateGivesTheMessageWithThePath) {
  Design();
  QFile::remove(Library("Forms/Report/spr_crs_pr.frf"));
  Report report;
  ReportPreview preview;
  EXPECT_FALSE(report.BuildReport(&preview));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(messages.shown[0].text, "Не найден файл с шаблонами отчетов по указанному пути:\r\n" +
                                        spr::LibraryFolder + "Forms/Report/spr_crs_pr.frf");
  EXPECT_EQ(preview.PageCount(), 0);
  EXPECT_TRUE(report.Prepared().IsEmpty());
}

TEST_F(ReportBuild, UnknownCalculationKindGivesTheMessageWithAnEmptyPath) {
  Design();
  spr::Input.CalcKindCopy = 0;
  Report report;
  EXPECT_FALSE(report.BuildReport(nullptr));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Не найден файл с шаблонами отчетов по указанному пути:\r\n");
}

TEST_F(ReportBuild, BrokenTemplateIsNamedWithItsFault) {
  Design();
  Write(Library("Forms/Report/spr_crs_pr.frf"), "<report>\n<title>Расчет</title>\n<chart/>\n</report>\n");
  Report report;
  ReportPreview preview;
  EXPECT_FALSE(report.BuildReport(&preview));
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& text = messages.shown[0].text;
  EXPECT_NE(text.find("Шаблон отчета не удалось прочитать:"), std::string::npos) << text;
  EXPECT_NE(text.find("spr_crs_pr.frf"), std::string::npos) << text;
  EXPECT_NE(text.find("строка 3"), std::string::npos) << text;
  EXPECT_EQ(preview.PageCount(), 0);
}

// Without the exchange file the variables are empty, and the sheet is still shown.
TEST_F(ReportBuild, WithoutExchangeFileTheSheetIsShownEmpty) {
  Design();
  QFile::remove(Library("spr_crs.tmp"));
  EXPECT_FALSE(spr::LoadExchangeFile());
  Report report;
  ReportPreview preview;
  ASSERT_TRUE(report.BuildReport(&preview));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_GE(preview.PageCount(), 1);
  EXPECT_FALSE(AllText(report).contains(QStringLiteral("60С2А")));
}

}  // namespace
