// Templates: the shipped sheets use only keys the exchange file carries within its first 49 lines, texts
// expand their variables, and a template that is not well formed is refused with the line of the fault.
#include "report_fixture.h"

#include "ReportTemplate.h"
#include "ReportVariables.h"

#include "TranslateForm.h"
#include "cp1251.h"
#include "translation.h"

#include <QFile>
#include <QRegularExpression>

using namespace report_test;
using spr::report::ParseTemplate;

namespace {

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
  return file.readAll();
}

// The keys of an exchange file among its first 49 lines.
QStringList KeysOf(const QString& fileName) {
  QStringList keys;
  const QList<QByteArray> lines = ReadAll(fileName).split('\n');
  for (qsizetype i = 0; i < lines.size() && i < 64; ++i) {
    const QString line = QString::fromStdString(spr::cp1251::toUtf8(lines[i].trimmed().toStdString()));
    keys.push_back(line.section(QLatin1Char(' '), 0, 0));
  }
  return keys;
}

TEST(ShippedTemplates, UseOnlyKeysOfTheExchangeFile) {
  App();
  const QString source = QStringLiteral(SPRING_SOURCE_DIR) + QStringLiteral("install/Forms/Report/");
  const struct {
    const char* name;
    const char* data;
  } sheets[] = {{"spr_crs_pr.frf", "design/spr_crs.tmp"}, {"spr_crs_ts.frf", "verify/spr_crs.tmp"}};
  for (const auto& sheet : sheets) {
    QString error;
    const auto parsed = ParseTemplate(ReadAll(source + QLatin1String(sheet.name)), &error);
    ASSERT_TRUE(parsed) << sheet.name << ": " << error.toStdString();
    // A ruled table may land on the next page: without a header row its columns would be unnamed there.
    for (const auto& block : parsed->body) {
      if (block.kind == spr::report::TemplateBlock::Kind::Table) {
        EXPECT_FALSE(block.header.isEmpty()) << sheet.name << ": a table without a header row";
      }
    }
    const QStringList keys = KeysOf(Data(sheet.data));
    const QStringList used = parsed->Variables();
    EXPECT_GT(used.size(), 30) << sheet.name;
    for (const QString& name : used) {
      // The library derives some from the file's own: they answer from the file's keys too.
      const bool derived = spr::report::DerivedVariable(name, [](const QString&) { return std::optional<QString>(); })
                               .has_value();
      EXPECT_TRUE(keys.contains(name) || derived) << sheet.name << " uses " << name.toStdString();
    }
    // Every result the engine writes is on the sheet.
    for (const char* result : {"Rm", "Sigma3", "SigmaZul", "Density", "ShearModulus", "ElasticModulus", "PoissonRatio",
                               "WireLength", "q", "Rate", "d", "n", "M3", "M2", "Alpha1", "Alpha2", "Alpha3", "Sigma2",
                               "Dm", "Di3", "L0", "Mass", "Mat_Spring", "TorqueM1", "OuterDiameter", "Clearance",
                               "SpringClass", "SpringGrade", "SafetyFatigue", "Endurance", "WorkAngle"})
      EXPECT_TRUE(used.contains(QLatin1String(result))) << sheet.name << " lacks " << result;
  }
}

TEST(TemplateText, ExpandsVariables) {
  const auto value = [](const QString& name) -> QString {
    if (name == u"M") return QStringLiteral("526.316");
    if (name == u"T") return QStringLiteral("60С2А-2");
    if (name == u"Z") return QStringLiteral("-0.0001");
    if (name == u"A2") return QStringLiteral("145.25");
    if (name == u"A1") return QStringLiteral("58.1");
    return {};
  };
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"M = [M]", "M = 526.316"},
      {"M = [M:1] Н·мм", "M = 526,3 Н·мм"},
      {"[M:0]", "526"},
      {"[T:2]", "60С2А-2"},      // not a number: as it is
      {"[Z:2]", "0,00"},         // no negative zero
      {"[Absent:2]", ""},
      {"[[σ] = [M:1]", "[σ] = 526,3"},
      {"open [bracket", "open [bracket"},
      // The difference of two variables: rounded like any number; empty when a side is not a number.
      {"[A2-A1:2]", "87,15"},
      {"[A2 - A1]", "87.15"},
      {"[A1-A2:1]", "-87,2"},
      {"[A2-A2:2]", "0,00"},
      {"[A2-Absent:2]", ""},
      {"[T-A1]", ""},
      // A name times a factor (the limits of a toleranced value).
      {"[A2*1.015:2]", "147,43"},
      {"[A1*0.92:1]", "53,5"},
      {"[M * 2]", "1052.632"},
      {"[T*2:1]", ""},
      {"[Absent*1.5:1]", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spr::report::ExpandText(QString::fromUtf8(c.text), value), QString::fromUtf8(c.expanded)) << c.text;
  EXPECT_EQ(spr::report::VariablesOf(QStringLiteral("φ = [A2-A1:2], [[x] [M]")),
            QStringList({QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("M")}));
}

// One rounding for the sheet's tables and its pictures: the value as its decimal text reads, half away
// from zero, whatever the double's last bit says.
TEST(TemplateText, NumbersRoundAsTheirDecimalTextReads) {
  const struct {
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {12.075, 2, "12.08"},  // the double is 12.07499...: printf would give 12.07
      {1.005, 2, "1.01"},   {0.125, 2, "0.13"},  {-12.075, 2, "-12.08"}, {9.995, 2, "10.00"},
      {99.5, 0, "100"},     {2.5, 0, "3"},       {-0.004, 2, "0.00"},    {42.61, 1, "42.6"},
      {3, 3, "3.000"},      {1e-7, 3, "0.000"},  {123456.78, 1, "123456.8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spr::report::RoundedNumber(c.x, c.decimals), QString::fromLatin1(c.text)) << c.x << ":" << c.decimals;
  const auto value = [](const QString&) { return QStringLiteral("12.075"); };
  EXPECT_EQ(spr::report::ExpandText(QStringLiteral("[L0:2]"), value), QStringLiteral("12,08"));
  EXPECT_EQ(spr::report::ExpandText(QStringLiteral("[L0:2]"), value, QLatin1Char('.')), QStringLiteral("12.08"));
}

TEST(TemplateText, Conditions) {
  const auto value = [](const QString& name) -> QString {
    if (name == u"A") return QStringLiteral("736.7");
    if (name == u"B") return QStringLiteral("824.2");
    if (name == u"Zero") return QStringLiteral("0.000");
    if (name == u"Text") return QStringLiteral("60С2А");
    return {};
  };
  const struct {
    const char* condition;
    bool holds;
  } cases[] = {
      {"A", true},        {"Zero", false},      {"Absent", false},   {"!Zero", true},       {"!A", false},
      {"Text", true},     {"A le B", true},     {"A gt B", false},   {"B >= A", true},      {"A eq 736.7", true},
      {"A ne 736.7", false}, {"Text lt 1", false}, {"A, B", true},   {"A, Zero", false},    {"A lt", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spr::report::EvaluateCondition(QString::fromUtf8(c.condition), value), c.holds) << c.condition;
}

TEST(TemplateParser, RefusesMalformedTemplates) {
  const struct {
    const char* what;
    const char* text;
    const char* mentions;
  } cases[] = {
      {"not XML", "это не шаблон", "строка 1"},
      {"empty", "", "пуст"},
      {"wrong root", "<sheet/>", "<report>"},
      {"unclosed element", "<report>\n<title>Т\n</report>", "строка"},
      {"unknown element", "<report>\n<chart/>\n</report>", "строка 2"},
      {"unknown attribute", "<report colour=\"red\"><text>x</text></report>", "colour"},
      {"cells do not match", "<report>\n<table widths=\"1,1\">\n<row>a|b|c</row>\n</table>\n</report>", "3 ячеек"},
      {"no widths", "<report><table><row>a</row></table></report>", "widths"},
      {"bad margins", "<report margins=\"1,2\"><text>x</text></report>", "margins"},
      {"paper size", "<report page=\"A3\"><text>x</text></report>", "A3"},
      {"bad condition", "<report><text if=\"a b c d\">x</text></report>", "условие"},
      {"no content", "<report></report>", "нет содержимого"},
      {"table in header", "<report><header><table widths=\"1\"><row>a</row></table></header><text>x</text></report>",
       "колонтитуле"},
      {"low picture", "<report><spring height=\"5\"/></report>", "20 мм"},
      // Nothing but the difference of two names or a name times a positive number is an expression.
      {"sum", "<report>\n<text>[A+B]</text></report>", "строка 2"},
      {"three terms", "<report><table widths=\"1\"><row>[A-B-C:2]</row></table></report>", "разность двух переменных"},
      {"number", "<report><text>[A-1]</text></report>", "[A-1]"},
      {"brackets", "<report><text>[(A-B)]</text></report>", "разность"},
      {"product of names", "<report><footer><text>[A*B]</text></footer><text>x</text></report>", "множитель"},
      {"factor first", "<report><text>[2*A]</text></report>", "множитель"},
      {"zero factor", "<report><text>[A*0:1]</text></report>", "[A*0]"},
      {"negative factor", "<report><text>[A*-1.5]</text></report>", "множитель"},
      {"two factors", "<report><text>[A*2*3]</text></report>", "множитель"},
      {"in a picture", "<report><spring height=\"50\" turns=\"[n/2]\"/></report>", "разность"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_EQ(ParseTemplate(QByteArray(c.text), &error), nullptr) << c.what;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.what << ": " << error.toStdString();
  }
}

}  // namespace

namespace {

// The fixed texts of a template pass through a translation before its variables are answered: variables
// may move within a translated text, a running text is translated part by part, and a translation whose
// references are no valid ones is not taken.
TEST(TemplateTranslation, FixedTextsTranslatedVariablesKept) {
  const QByteArray source = R"(<report title="Расчет">
      <header><text>Лист [#page]|[#date]</text></header>
      <body>
        <heading>Исходные данные</heading>
        <text>Момент M1 = [TorqueM1:1] Нмм</text>
        <table widths="1,1"><head>Параметр|Значение</head><row>Угол|[Alpha1:2]</row><group>Группа</group></table>
        <text>Сломанный</text>
      </body></report>)";
  QString error;
  auto t = ParseTemplate(source, &error);
  ASSERT_NE(t, nullptr) << error.toStdString();
  const QMap<QString, QString> english = {
      {QStringLiteral("Расчет"), QStringLiteral("Calculation")},
      {QStringLiteral("Лист [#page]"), QStringLiteral("Sheet [#page]")},
      {QStringLiteral("Исходные данные"), QStringLiteral("Input data")},
      {QStringLiteral("Момент M1 = [TorqueM1:1] Нмм"), QStringLiteral("[TorqueM1:1] N·mm is the torque M1")},
      {QStringLiteral("Параметр"), QStringLiteral("Parameter")},
      {QStringLiteral("Угол"), QStringLiteral("Angle")},
      {QStringLiteral("Группа"), QStringLiteral("Group")},
      {QStringLiteral("Сломанный"), QStringLiteral("Broken [A*B]")},
  };
  QStringList asked;
  spr::report::TranslateTemplate(*t, [&](const QString& text) {
    asked << text;
    return english.value(text, text);
  });
  EXPECT_EQ(t->title, QStringLiteral("Calculation"));
  EXPECT_EQ(t->header.at(0).text, QStringLiteral("Sheet [#page]|[#date]"));
  ASSERT_GE(t->body.size(), 4u);
  EXPECT_EQ(t->body[0].text, QStringLiteral("Input data"));
  EXPECT_EQ(t->body[1].text, QStringLiteral("[TorqueM1:1] N·mm is the torque M1"));
  EXPECT_EQ(t->body[2].header, (QStringList{QStringLiteral("Parameter"), QStringLiteral("Значение")}));
  EXPECT_EQ(t->body[2].rows.at(0).cells, (QStringList{QStringLiteral("Angle"), QStringLiteral("[Alpha1:2]")}));
  EXPECT_EQ(t->body[2].rows.at(1).cells.value(0), QStringLiteral("Group"));
  EXPECT_EQ(t->body[3].text, QStringLiteral("Сломанный"));
  EXPECT_TRUE(t->Variables().contains(QStringLiteral("TorqueM1")));
  EXPECT_FALSE(asked.contains(QStringLiteral("Лист [#page]|[#date]")));  // parts, not the whole
}

}  // namespace

namespace {

// Every fixed text of the shipped sheets, shown or not for a given spring, is in the English dictionary.
TEST(TemplateTranslation, TheShippedSheetsAreEnglishWithTheEnglishDictionary) {
  App();
  spr::LoadDictionary(SPRING_LIBRARY_FOLDER "Lang/spring.en.dic");
  ASSERT_TRUE(spr::DictionaryLoaded());
  const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  for (const char* sheet : {"spr_crs_pr.frf", "spr_crs_ts.frf"}) {
    QString error;
    auto t = ParseTemplate(ReadAll(QStringLiteral(SPRING_SOURCE_DIR "install/Forms/Report/") + QLatin1String(sheet)),
                           &error);
    ASSERT_NE(t, nullptr) << error.toStdString();
    spr::report::TranslateTemplate(*t, [](const QString& text) { return spr::TranslateText(text); });
    QStringList texts{t->title};
    for (const auto* part : {&t->header, &t->footer, &t->body})
      for (const spr::report::TemplateBlock& block : *part) {
        texts << block.text << block.header;
        for (const spr::report::TemplateRow& row : block.rows) texts << row.cells;
      }
    for (const QString& text : texts) EXPECT_FALSE(text.contains(cyrillic)) << sheet << ": " << text.toStdString();
  }
  spr::UnloadDictionary();
}

}  // namespace
