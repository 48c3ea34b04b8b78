// The spring list of tvhost: its lines split without a shell, each checked with the single command's parser;
// and the list run with its worker processes over the test library, whose batch export can crash, refuse
// or print, so that a bad line is seen to end only itself.
#include "spring_list.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using tvhost::app::ParseSpringList;
using tvhost::app::SplitListLine;

namespace {

TEST(SpringListLine, FieldsAreSplitAsWordsWithNothingExpanded) {
  struct Case {
    const char* name;
    QString line;
    QStringList fields;
  };
  const Case cases[] = {
      {"blanks and tabs", QStringLiteral("  a.dat_crs\tdetail   out.pdf "), {"a.dat_crs", "detail", "out.pdf"}},
      {"double quotes keep blanks", QStringLiteral("\"my dir/a b.dat_crs\" detail x"), {"my dir/a b.dat_crs", "detail", "x"}},
      {"quotes inside a field", QStringLiteral("dir\"/a b\".dat_crs"), {"dir/a b.dat_crs"}},
      {"single quotes take everything", QStringLiteral("'a \"b\" \\c $HOME'"), {"a \"b\" \\c $HOME"}},
      {"backslash before a blank", QStringLiteral("a\\ b c"), {"a b", "c"}},
      {"backslash in double quotes before other characters", QStringLiteral("\"C:\\dir\\\"x\\\\\""), {"C:\\dir\"x\\"}},
      {"an empty quoted field counts", QStringLiteral("a \"\" b"), {"a", "", "b"}},
      {"shell characters are plain text", QStringLiteral("a;rm -rf ~ $(x) `y` *.pdf|z"),
       {"a;rm", "-rf", "~", "$(x)", "`y`", "*.pdf|z"}},
      {"Cyrillic", QStringLiteral("\"пружина 1.dat_crs\" report отчет.pdf"), {"пружина 1.dat_crs", "report", "отчет.pdf"}},
  };
  for (const Case& c : cases) {
    QStringList fields;
    QString error;
    ASSERT_TRUE(SplitListLine(c.line, fields, error)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(fields, c.fields) << c.name;
  }
  for (const QString& bad : {QStringLiteral("a \"b c"), QStringLiteral("a 'b"), QStringLiteral("a b\\")}) {
    QStringList fields;
    QString error;
    EXPECT_FALSE(SplitListLine(bad, fields, error)) << bad.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(SpringList, LinesBecomeSingleCommandsOrAreRefusedAlone) {
  const QByteArray text =
      "# product line\r\n"
      "\r\n"
      "a.dat_crs detail \"out/a 1.pdf\" --hook-left 1 --no-stamp\r\n"
      "   # indented comment\n"
      "b.dat_crs model b.step --hook-left 1 --hook-right 2\n"
      "c.dat_crs drawing c.pdf\n"
      "d.dat_crs detail\n"
      "e.dat_crs detail e.doc\n"
      "f.dat_crs detail f.pdf --hook-left\n"
      "g.dat_crs detail g.pdf --frobnicate\n"
      "h.dat_crs detail h.pdf --library /tmp/other.so\n"
      "i.dat_crs model ./out/../b.step\n"
      "j.dat_crs report 'j.pdf\n"
      "k.dat_crs report k.pdf --jobs 2\n"
      "l.dat_crs assembly l.svg --orientation 2 --bom";
  const QList<tvhost::app::SpringListEntry> entries = ParseSpringList(text);
  struct Expected {
    int line;
    QStringList arguments;  // empty: refused
  };
  const Expected expected[] = {
      {3, {"--spring", "a.dat_crs", "--detail", "out/a 1.pdf", "--hook-left", "1", "--no-stamp"}},
      {5, {"--spring", "b.dat_crs", "--model", "b.step", "--hook-left", "1", "--hook-right", "2"}},
      {6, {}},   // unknown kind
      {7, {}},   // no output
      {8, {}},   // suffix the single command refuses
      {9, {}},   // option without its value
      {10, {}},  // unknown option
      {11, {}},  // the library belongs to the whole list
      {12, {}},  // the same file as line 5
      {13, {}},  // open quote
      {14, {}},  // not an option of a line
      {15, {"--spring", "l.dat_crs", "--assembly", "l.svg", "--orientation", "2", "--bom"}},
  };
  ASSERT_EQ(entries.size(), static_cast<qsizetype>(std::size(expected)));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = entries[static_cast<qsizetype>(i)];
    EXPECT_EQ(e.lineNumber, expected[i].line);
    if (expected[i].arguments.isEmpty()) {
      EXPECT_FALSE(e.error.isEmpty()) << "line " << e.lineNumber;
    } else {
      EXPECT_TRUE(e.error.isEmpty()) << "line " << e.lineNumber << ": " << e.error.toStdString();
      EXPECT_EQ(e.arguments, expected[i].arguments) << "line " << e.lineNumber;
    }
  }
  EXPECT_NE(entries[8].error.indexOf(QStringLiteral("строке 5")), -1) << entries[8].error.toStdString();
}

// The list run over the test library: a crash, a refusal and a library that prints each end only their own
// line; the others are written, the results stand in the list's order, the exit code is the worst.
TEST(SpringListRun, ACrashOrARefusalEndsOnlyItsLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path folder = dir.path().toStdString();
  std::ofstream(folder / "list.txt") << "one detail " << (folder / "1.tvd").string() << "\n"
                                     << "crash detail " << (folder / "2.tvd").string() << "\n"
                                     << "three detail " << (folder / "3.dxf").string() << "\n"
                                     << "refuse detail " << (folder / "4.tvd").string() << "\n"
                                     << "leak detail " << (folder / "5.tvd").string() << "\n"
                                     << "six detail '" << (folder / "6 six.tvd").string() << "'\n"
                                     << "seven detail " << (folder / "7.tvd").string() << " --bad\n";
  for (const char* jobs : {"1", "3"}) {
    for (const char* name : {"1.tvd", "2.tvd", "3.dxf", "4.tvd", "5.tvd", "6 six.tvd", "7.tvd"})
      std::filesystem::remove(folder / name);
    QProcess run;
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"),
              {QStringLiteral("--spring-list"), QString::fromStdString((folder / "list.txt").string()),
               QStringLiteral("--jobs"), QString::fromLatin1(jobs), QStringLiteral("--library"),
               QStringLiteral(SPRING_HOST_FOLDER "../tests/host/host_test_library.so")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 3) << jobs;
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << jobs << ": " << lines.join(QLatin1Char('|')).toStdString();
    const QString f = QString::fromStdString(folder.string()) + QLatin1Char('/');
    EXPECT_EQ(lines[0], QStringLiteral("ok ") + f + QStringLiteral("1.tvd"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ошибка 3: строка 2: ") + f + QStringLiteral("2.tvd: ")))
        << lines[1].toStdString();
    EXPECT_NE(lines[1].indexOf(QStringLiteral("сигналом 6")), -1) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("ok ") + f + QStringLiteral("3.dxf"));
    // The library's message of several lines stays on the result's one line.
    EXPECT_EQ(lines[3], QStringLiteral("ошибка 2: строка 4: ") + f + QStringLiteral("4.tvd: отказ second line"));
    EXPECT_EQ(lines[4], QStringLiteral("ok ") + f + QStringLiteral("5.tvd"));
    EXPECT_EQ(lines[5], QStringLiteral("ok ") + f + QStringLiteral("6 six.tvd"));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("ошибка 2: строка 7: "))) << lines[6].toStdString();
    for (const char* name : {"1.tvd", "3.dxf", "5.tvd", "6 six.tvd"}) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : {"2.tvd", "4.tvd", "7.tvd"}) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    // Every drawing starts in an empty host: the same drawing gives the same bytes, the fifth as the first.
    std::ifstream first(folder / "1.tvd", std::ios::binary), fifth(folder / "5.tvd", std::ios::binary);
    const std::string a((std::istreambuf_iterator<char>(first)), {}), b((std::istreambuf_iterator<char>(fifth)), {});
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b) << jobs;
  }
}

// A build that never ends is stopped at the line's time limit: that line fails with code 3 and names the
// limit, a new worker takes the lines after it, the list ends long before the hanging build would.
TEST(SpringListRun, ALineOverItsTimeIsStoppedAndTheRestAreBuilt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path folder = dir.path().toStdString();
  std::ofstream(folder / "list.txt") << "one detail " << (folder / "1.tvd").string() << "\n"
                                     << "hang detail " << (folder / "2.tvd").string() << "\n"
                                     << "three detail " << (folder / "3.tvd").string() << "\n"
                                     << "hang detail " << (folder / "4.tvd").string() << "\n"
                                     << "five detail " << (folder / "5.tvd").string() << "\n";
  for (const char* jobs : {"1", "2"}) {
    for (const char* name : {"1.tvd", "3.tvd", "5.tvd"}) std::filesystem::remove(folder / name);
    QProcess run;
    QElapsedTimer clock;
    clock.start();
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"),
              {QStringLiteral("--spring-list"), QString::fromStdString((folder / "list.txt").string()),
               QStringLiteral("--jobs"), QString::fromLatin1(jobs), QStringLiteral("--line-timeout"),
               QStringLiteral("0.5"), QStringLiteral("--library"),
               QStringLiteral(SPRING_HOST_FOLDER "../tests/host/host_test_library.so")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_LT(clock.elapsed(), 20000) << jobs;
    EXPECT_EQ(run.exitCode(), 3) << jobs;
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << jobs << ": " << lines.join(QLatin1Char('|')).toStdString();
    const QString f = QString::fromStdString(folder.string()) + QLatin1Char('/');
    for (int i : {0, 2, 4}) EXPECT_EQ(lines[i], QStringLiteral("ok ") + f + QString::number(i + 1) + QStringLiteral(".tvd"));
    for (int i : {1, 3}) {
      EXPECT_TRUE(lines[i].startsWith(QStringLiteral("ошибка 3: строка %1: ").arg(i + 1) + f)) << lines[i].toStdString();
      EXPECT_NE(lines[i].indexOf(QStringLiteral("за 0.5 с (предел --line-timeout)")), -1) << lines[i].toStdString();
    }
  }
}

// The results speak the host's language, as the single command's messages do: in English every fixed part
// and every message of the host, the OUTPUT's name as it stands (a name that reads like a message too).
TEST(SpringListRun, TheResultsSpeakTheHostsLanguage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path folder = dir.path().toStdString();
  const std::string tricky = (folder / "строка не построена.tvd").string();
  std::ofstream(folder / "list.txt") << "one detail " << (folder / "1.tvd").string() << "\n"
                                     << "crash detail '" << tricky << "'\n"
                                     << "a b\n"
                                     << "hang detail " << (folder / "4.tvd").string() << "\n";
  struct Case {
    const char* language;
    QStringList expected;  // after the folder's name where a line names a file
  };
  const QString f = QString::fromStdString(folder.string()) + QLatin1Char('/');
  const Case cases[] = {
      {"ru",
       {QStringLiteral("ok ") + f + QStringLiteral("1.tvd"),
        QStringLiteral("ошибка 3: строка 2: ") + f + QStringLiteral("строка не построена.tvd: рабочий процесс построения прерван сигналом 6"),
        QStringLiteral("ошибка 2: строка 3: строка списка: ФАЙЛ.dat_crs detail|assembly|report|model ФАЙЛ [ключи]"),
        QStringLiteral("ошибка 3: строка 4: ") + f +
            QStringLiteral("4.tvd: построение не закончено за 0.5 с (предел --line-timeout): рабочий процесс остановлен")}},
      {"en",
       {QStringLiteral("ok ") + f + QStringLiteral("1.tvd"),
        QStringLiteral("error 3: line 2: ") + f + QStringLiteral("строка не построена.tvd: the build worker was ended by signal 6"),
        QStringLiteral("error 2: line 3: a line of the list: FILE.dat_crs detail|assembly|report|model FILE [options]"),
        QStringLiteral("error 3: line 4: ") + f +
            QStringLiteral("4.tvd: the build did not end within 0.5 s (the limit --line-timeout): the worker was stopped")}},
  };
  for (const Case& c : cases) {
    QTemporaryDir settings;
    ASSERT_TRUE(QDir(settings.path()).mkpath(QStringLiteral("tvhost")));
    std::ofstream(settings.path().toStdString() + "/tvhost/tvhost.conf") << "[General]\nlanguage=" << c.language << "\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"),
              {QStringLiteral("--spring-list"), QString::fromStdString((folder / "list.txt").string()),
               QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--line-timeout"), QStringLiteral("0.5"),
               QStringLiteral("--library"), QStringLiteral(SPRING_HOST_FOLDER "../tests/host/host_test_library.so")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 3) << c.language;
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.expected)
        << c.language;
  }
}

TEST(SpringListRun, AListThatCannotBeReadOrBadJobsAreRefused) {
  struct Case {
    QStringList arguments;
    int exitCode;
  };
  const Case cases[] = {
      {{"--spring-list", "/nonexistent/list.txt"}, 2},
      {{"--spring-list", "-", "--jobs", "0"}, 2},
      {{"--spring-list", "-", "--jobs", "x"}, 2},
      {{"--jobs", "2"}, 2},
      {{"--spring-list"}, 2},
      {{"--spring-list", "-", "--line-timeout", "0"}, 2},
      {{"--spring-list", "-", "--line-timeout", "nan"}, 2},
      {{"--spring-list", "-", "--line-timeout", "1e9"}, 2},
      {{"--spring-list", "-", "--line-timeout"}, 2},
      {{"--line-timeout", "5"}, 2},
  };
  for (const Case& c : cases) {
    QProcess run;
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), c.arguments);
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), c.exitCode) << c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(run.readAllStandardError().startsWith("tvhost: ")) << c.arguments.join(QLatin1Char(' ')).toStdString();
  }
}

}  // namespace
