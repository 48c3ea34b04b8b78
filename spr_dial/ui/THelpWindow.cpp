// The help window over the parsed help file.
#include "THelpWindow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>

#include "translation.h"

#include <algorithm>

QPointer<THelpWindow> THelpWindow::current;

THelpWindow::THelpWindow(QWidget* owner) : QDialog(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmHelp"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QString::fromStdString(spr::Translate("Справка")));
  resize(800, 460);
  splitter_ = new QSplitter(this);
  lstTopics = new QListWidget(splitter_);
  lstTopics->setObjectName(QStringLiteral("lstTopics"));
  lstTopics->setWordWrap(true);
  lstTopics->setTextElideMode(Qt::ElideNone);
  lstTopics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtTopic = new QTextBrowser(splitter_);
  txtTopic->setObjectName(QStringLiteral("txtTopic"));
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({250, 470});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter_);
  connect(lstTopics, &QListWidget::currentRowChanged, this, [this](int row) { ShowIndex(row); });
}

THelpWindow* THelpWindow::Open(QWidget* owner, const QString& fileName) {
  std::vector<spr::wizard::HelpTopic> topics = spr::wizard::ReadHelpFile(fileName);
  if (topics.empty()) return nullptr;
  if (current && (current->parentWidget() != owner || current->fileName_ != fileName)) current->close();
  if (!current) current = new THelpWindow(owner);
  current->topics_ = std::move(topics);
  current->Load(fileName);
  current->show();
  current->raise();
  current->activateWindow();
  return current;
}

THelpWindow* THelpWindow::Current() { return current; }

void THelpWindow::Load(const QString& fileName) {
  fileName_ = fileName;
  const QSignalBlocker block(lstTopics);
  lstTopics->clear();
  for (const auto& topic : topics_) {
    lstTopics->addItem(topic.title);
    lstTopics->item(lstTopics->count() - 1)->setToolTip(topic.title);
  }
  current_ = -1;
  FitTopicList();
}

void THelpWindow::FitTopicList() {
  int widest = 0;
  const QFontMetrics metrics = lstTopics->fontMetrics();
  for (const auto& topic : topics_) widest = std::max(widest, metrics.horizontalAdvance(topic.title));
  // The item's own margins, the frame and a vertical scroll bar that a long list shows.
  const int wanted = widest + 4 * lstTopics->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8 +
                     2 * lstTopics->frameWidth() + lstTopics->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int total = std::max(splitter_->width(), width() - 8);
  const int list = std::min(wanted, total / 2);
  splitter_->setSizes({list, total - list});
}

void THelpWindow::ShowIndex(int index) {
  if (index < 0 || index >= static_cast<int>(topics_.size())) {
    current_ = -1;
    txtTopic->setHtml(QStringLiteral("<h3>%1</h3>")
                          .arg(QString::fromStdString(spr::Translate("Содержание")).toHtmlEscaped()));
    return;
  }
  current_ = index;
  const auto& topic = topics_[static_cast<std::size_t>(index)];
  QString html = QStringLiteral("<h3>%1</h3>").arg(topic.title.toHtmlEscaped());
  for (const QString& paragraph : topic.text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
    html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                             QStringLiteral("<br>")));
  txtTopic->setHtml(html);
  const QSignalBlocker block(lstTopics);
  lstTopics->setCurrentRow(index);
}

bool THelpWindow::ShowTopic(const QString& name) {
  for (std::size_t i = 0; i < topics_.size(); ++i) {
    if (topics_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
      ShowIndex(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool THelpWindow::ShowContext(int context) {
  for (std::size_t i = 0; i < topics_.size(); ++i) {
    if (topics_[i].contexts.contains(context)) {
      ShowIndex(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void THelpWindow::ShowContents() {
  {
    const QSignalBlocker block(lstTopics);
    lstTopics->setCurrentRow(-1);
  }
  ShowIndex(-1);
}

QString THelpWindow::CurrentTopic() const {
  return current_ < 0 ? QString() : topics_[static_cast<std::size_t>(current_)].name;
}
