// Help viewer: the help file's topics read and shown as plain paragraphs.
#include "help_viewer.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextBrowser>

namespace tvhost::app {

std::vector<HelpTopic> ParseHelpTopics(const QString& text) {
  static const QRegularExpression heading(QStringLiteral("^\\[([^\\]]+)\\]"));
  std::vector<HelpTopic> topics;
  bool wantTitle = false;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch()) {
      topics.push_back(HelpTopic{m.captured(1), QString(), QString()});
      wantTitle = true;
      continue;
    }
    if (topics.empty()) continue;  // the file's notes
    if (wantTitle) {
      topics.back().title = line.trimmed();
      wantTitle = false;
      continue;
    }
    topics.back().text += line + QLatin1Char('\n');
  }
  for (HelpTopic& topic : topics) {
    topic.text = topic.text.trimmed();
    if (topic.title.isEmpty()) topic.title = topic.name;
  }
  return topics;
}

HelpViewer::HelpViewer(std::vector<HelpTopic> topics, const QString& title, QWidget* parent)
    : QDialog(parent), topics_(std::move(topics)) {
  setObjectName(QStringLiteral("dlgLibraryHelp"));
  setWindowTitle(title);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstHelpTopics"));
  page_ = new QTextBrowser(this);
  page_->setObjectName(QStringLiteral("txtHelpPage"));
  for (const HelpTopic& topic : topics_) list_->addItem(topic.title);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(page_, 2);
  connect(list_, &QListWidget::currentRowChanged, this, &HelpViewer::Show);
  if (!topics_.empty()) list_->setCurrentRow(0);
  resize(820, 560);
}

void HelpViewer::Show(int index) {
  if (index < 0 || index >= static_cast<int>(topics_.size())) return;
  const HelpTopic& topic = topics_[static_cast<std::size_t>(index)];
  // Plain text, never markup: the file's words are shown as they stand.
  QString html = QStringLiteral("<h3>%1</h3>").arg(topic.title.toHtmlEscaped());
  for (const QString& paragraph : topic.text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n"))))
    html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
  page_->setHtml(html);
}

}  // namespace tvhost::app
