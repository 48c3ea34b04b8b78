// Help file reading, help contexts of widgets and the jump into the help window.
#include "WizardHelp.h"

#include "THelpWindow.h"
#include "translation.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVariant>
#include <QWidget>

namespace spr::wizard {
namespace {

constexpr const char* kContextProperty = "sprHelpContext";

QString& HelpFileName() {
  static QString name;
  return name;
}

// "[Name] 300, 305" -> name and contexts; false when the line is no topic header.
bool ParseHeader(const QString& line, HelpTopic& topic) {
  if (!line.startsWith(QLatin1Char('['))) return false;
  const qsizetype close = line.indexOf(QLatin1Char(']'));
  if (close < 2) return false;
  topic.name = line.mid(1, close - 1).trimmed();
  const QStringList numbers = line.mid(close + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString& number : numbers) {
    bool ok = false;
    const int context = number.trimmed().toInt(&ok);
    if (ok && context > 0) topic.contexts.append(context);
  }
  return !topic.name.isEmpty();
}

}  // namespace

std::vector<HelpTopic> ReadHelpFile(const QString& fileName) {
  std::vector<HelpTopic> topics;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return topics;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  QStringList body;
  const auto finish = [&] {
    if (topics.empty()) return;
    while (!body.isEmpty() && body.last().trimmed().isEmpty()) body.removeLast();
    topics.back().text = body.join(QLatin1Char('\n'));
    body.clear();
  };
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith(QLatin1Char(';'))) continue;
    HelpTopic header;
    if (ParseHeader(line, header)) {
      finish();
      topics.push_back(header);
      continue;
    }
    if (topics.empty()) continue;
    HelpTopic& topic = topics.back();
    if (topic.title.isEmpty()) {
      if (!line.trimmed().isEmpty()) topic.title = line.trimmed();
      continue;
    }
    if (body.isEmpty() && line.trimmed().isEmpty()) continue;
    body.append(line);
  }
  finish();
  return topics;
}

QString LibraryHelpFile(const QString& libraryFolder) {
  const QString english = libraryFolder + QLatin1String(kEnglishHelpFile);
  if (QFileInfo::exists(libraryFolder + QLatin1String(spr::kDictionaryFile)) && QFileInfo::exists(english))
    return english;
  return libraryFolder + QLatin1String(kHelpFile);
}

void SetHelpFile(const QString& fullName) { HelpFileName() = fullName; }
QString HelpFile() { return HelpFileName(); }

void SetHelpContext(QWidget* widget, int context) {
  if (widget) widget->setProperty(kContextProperty, context);
}

int HelpContext(const QWidget* widget) {
  return widget ? widget->property(kContextProperty).toInt() : 0;
}

int ResolveHelpContext(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const int context = HelpContext(w)) return context;
    if (w->isWindow()) break;
  }
  return 0;
}

bool ShowHelpTopic(QWidget* owner, const QString& topic) {
  THelpWindow* window = THelpWindow::Open(owner, HelpFile());
  if (!window) return false;
  if (window->ShowTopic(topic)) return true;
  window->close();
  return false;
}

bool ShowHelpContext(QWidget* owner, int context) {
  THelpWindow* window = THelpWindow::Open(owner, HelpFile());
  if (!window) return false;
  if (!window->ShowContext(context)) window->ShowContents();
  return true;
}

}  // namespace spr::wizard
