// The host's window for a library's help file ("[Topic] contexts" sections of UTF-8 text): its topics in
// a list, the chosen one's title and paragraphs beside it.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QListWidget;
class QTextBrowser;

namespace tvhost::app {

struct HelpTopic {
  QString name;   // between the brackets
  QString title;  // the first line after the heading
  QString text;   // the lines after it; an empty line separates paragraphs
};

// The topics of a help file's text, in their order; lines starting with ';' before the first topic are notes.
std::vector<HelpTopic> ParseHelpTopics(const QString& text);

class HelpViewer : public QDialog {
  Q_OBJECT
 public:
  HelpViewer(std::vector<HelpTopic> topics, const QString& title, QWidget* parent);
  QListWidget* topicList() const { return list_; }
  QTextBrowser* page() const { return page_; }

 private:
  void Show(int index);

  std::vector<HelpTopic> topics_;
  QListWidget* list_ = nullptr;
  QTextBrowser* page_ = nullptr;
};

}  // namespace tvhost::app
