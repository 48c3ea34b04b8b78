// The report's variables answered from the exchange file: the 49-line scan, the end mark, blanks, and the
// material names completed with the wire diameter of the reported spring.
#include "report_fixture.h"

#include "Report.h"
#include "ReportVariables.h"

#include "cp1251.h"
#include "translation.h"

using namespace report_test;
using spr::report::AnswerVariable;

namespace {

const QString kOther = QStringLiteral("Другой материал");

QByteArray Lines(std::initializer_list<const char*> lines) {
  QByteArray text;
  for (const char* line : lines) text += QByteArray::fromStdString(spr::cp1251::fromUtf8(line)) + "\r\n";
  return text;
}

class VariableScan : public ReportFixture {
 protected:
  std::optional<QString> Ask(const QByteArray& file, const char* name, const char* wire = "2") {
    return AnswerVariable(file.toStdString(), QString::fromUtf8(name), kOther, QString::fromUtf8(wire));
  }
};

TEST_F(VariableScan, AnswersByName) {
  struct Case {
    const char* what;
    QByteArray file;
    const char* name;
    const char* wire;
    std::optional<QString> answer;
  };
  const Case cases[] = {
      {"plain value", Lines({"typCalc 1001", "Rm 1570.0"}), "Rm", "2", QStringLiteral("1570.0")},
      {"blanks inside removed", Lines({"Rate   12 . 5  "}), "Rate", "2", QStringLiteral("12.5")},
      {"leading blanks of the line", Lines({"   Rm 1570"}), "Rm", "2", QStringLiteral("1570")},
      {"name without value", Lines({"Sigma2"}), "Sigma2", "2", QString()},
      {"names are case-sensitive", Lines({"rm 1"}), "Rm", "2", std::nullopt},
      {"absent name", Lines({"Rm 1"}), "Rate", "2", std::nullopt},
      {"later answer wins", Lines({"n 5", "n 6"}), "n", "2", QStringLiteral("6")},
      {"material with whole diameter", Lines({"Mat_Spring 60С2А"}), "Mat_Spring", "2", QStringLiteral("60С2А-2")},
      {"material with fractional diameter", Lines({"Mat_Spring 60С2А"}), "Mat_Spring", "1,600",
       QStringLiteral("60С2А-1,600")},
      {"material keeps its blanks", Lines({"Mat_Spring Проволока Б-2"}), "Mat_Spring", "2",
       QStringLiteral("Проволока Б-2-2")},
      {"other material loses its blank", Lines({"Mat_Spring Другой материал"}), "Mat_Spring", "2",
       QStringLiteral("Другойматериал")},
      {"user's name answers the material", Lines({"Mat_Spring Другой материал", "InpMat_Spring Сталь 65Г"}),
       "Mat_Spring", "3", QStringLiteral("Сталь 65Г-3")},
      {"InpMat_Spring as itself without blanks", Lines({"InpMat_Spring Сталь 65Г"}), "InpMat_Spring", "3",
       QStringLiteral("Сталь65Г-3")},
      {"InpMat_Spring other material", Lines({"Mat_Spring 60С2А", "InpMat_Spring Другой материал"}), "Mat_Spring",
       "2", QStringLiteral("60С2А-2")},
      {"a later Mat_Spring line wins", Lines({"InpMat_Spring Сталь 65Г", "Mat_Spring 60С2А"}), "Mat_Spring", "2",
       QStringLiteral("60С2А-2")},
      {"empty user name is no material", Lines({"Mat_Spring 60С2А", "InpMat_Spring"}), "Mat_Spring", "2",
       QStringLiteral("60С2А-2")},
      {"hash value ends the entries", Lines({"# #", "Rm 1"}), "Rm", "2", std::nullopt},
      {"hash key ends the entries", Lines({"#", "Rm 1"}), "Rm", "2", std::nullopt},
      {"CR LF and LF alike", QByteArray("Rm 7\nq 1.1\r\n"), "q", "2", QStringLiteral("1.1")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.file, c.name, c.wire), c.answer) << c.what;
  }
}

TEST_F(VariableScan, OnlyTheFirst64LinesAreRead) {
  QByteArray file;
  for (int i = 1; i <= 63; ++i) file += "filler" + QByteArray::number(i) + " x\r\n";
  file += "line64 yes\r\nline65 no\r\n";
  EXPECT_EQ(Ask(file, "line64"), QStringLiteral("yes"));
  EXPECT_EQ(Ask(file, "line65"), std::nullopt);
}

TEST_F(VariableScan, NoExchangeGivesNoAnswer) {
  EXPECT_EQ(AnswerVariable({}, QStringLiteral("Rm"), kOther, QStringLiteral("2")), std::nullopt);
}

TEST(WireDiameterText, WholeAndFractional) {
  EXPECT_EQ(spr::report::WireDiameterText(2), QStringLiteral("2"));
  EXPECT_EQ(spr::report::WireDiameterText(1.6), QStringLiteral("1,600"));
  EXPECT_EQ(spr::report::WireDiameterText(12), QStringLiteral("12"));
  EXPECT_EQ(spr::report::WireDiameterText(0.25), QStringLiteral("0,250"));
  // In the dictionary's language the sheet writes points.
  spr::LoadDictionaryBytes(spr::cp1251::fromUtf8("\"Другой материал\"=\"Other material\"\r\n"));
  EXPECT_EQ(spr::report::WireDiameterText(1.6), QStringLiteral("1.600"));
  spr::UnloadDictionary();
}

// The working angle reached against the one asked for, judged by group 1's tolerance (+1.5 % / -8 %).
TEST(DerivedVariables, WorkingAngleDeviationAndItsTolerance) {
  const struct {
    const char* required;
    const char* alpha1;
    const char* alpha2;
    const char* deviation;
    const char* outside;
  } cases[] = {
      {"45", "0", "39.05", "-13.222", "1"},    // 3.25 turns where 3.75 were needed
      {"45", "10", "52.61", "-5.311", ""},     // within the lower 8 %
      {"45", "0", "45.675", "1.500", ""},      // the upper limit itself
      {"45", "0", "45.7", "1.556", "1"},
      {"45", "0", "41.4", "-8.000", ""},       // the lower limit itself
      {"0", "0", "40", "", ""},                // no angle asked: nothing to judge
      {"45", "0", "", "", ""},
  };
  for (const auto& c : cases) {
    const auto file = [&c](const QString& name) -> std::optional<QString> {
      const char* v = name == u"WorkAngle" ? c.required : name == u"Alpha1" ? c.alpha1 : name == u"Alpha2" ? c.alpha2 : "";
      if (*v == 0) return std::nullopt;
      return QString::fromLatin1(v);
    };
    EXPECT_EQ(spr::report::DerivedVariable(QStringLiteral("AngleDeviation"), file), QString::fromLatin1(c.deviation))
        << c.alpha2;
    EXPECT_EQ(spr::report::DerivedVariable(QStringLiteral("AngleOutsideTolerance"), file),
              QString::fromLatin1(c.outside))
        << c.alpha2;
  }
  EXPECT_FALSE(spr::report::DerivedVariable(QStringLiteral("Alpha2"), [](const QString&) { return QString("1"); }));
}

// The appended diameter is that of the chosen variant for a design and of CurrentSpring for a verification;
// the variable event reads the library's own exchange file.
TEST_F(VariableScan, VariableEventUsesTheReportedSpring) {
  spr::report::Report report;
  Design(1.6);
  spr::CalcKind = spr::kCalcDesign;
  spr::CurrentSpring.WireDiameter = 9;  // not the one the design variant names
  QString value = QStringLiteral("untouched");
  report.frReportCRSGetValue(QStringLiteral("Mat_Spring"), value);
  EXPECT_EQ(value, QStringLiteral("60С2А-1,600"));
  report.frReportCRSGetValue(QStringLiteral("d"), value);
  EXPECT_EQ(value, QStringLiteral("2.000"));

  Verification(3);
  spr::CalcKind = spr::kCalcVerify;
  spr::DesignVariants[0].WireDiameter = 9;
  report.frReportCRSGetValue(QStringLiteral("Mat_Spring"), value);
  EXPECT_EQ(value, QStringLiteral("Сталь 65Г-3"));

  // A name the file does not hold, and a missing file, leave the value as it was.
  value = QStringLiteral("untouched");
  report.frReportCRSGetValue(QStringLiteral("NoSuchKey"), value);
  EXPECT_EQ(value, QStringLiteral("untouched"));
  QFile::remove(Library("spr_crs.tmp"));
  spr::LoadExchangeFile();
  report.frReportCRSGetValue(QStringLiteral("Rm"), value);
  EXPECT_EQ(value, QStringLiteral("untouched"));
}

// A chosen row outside the variant slots names no variant: the diameter of CurrentSpring is used instead of
// reading past the array.
TEST_F(VariableScan, SelectedVariantOutsideTheSlots) {
  spr::CalcKind = spr::kCalcDesign;
  spr::CurrentSpring.WireDiameter = 2.5;
  for (int selected : {-1, 21, 1000}) {
    spr::SelectedVariant = selected;
    EXPECT_DOUBLE_EQ(spr::report::ReportedWireDiameter(), 2.5) << selected;
  }
}

}  // namespace
