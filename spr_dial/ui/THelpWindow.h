// The help window: the topics of the library's help file in a list beside the text of the chosen topic.
#pragma once

#include "WizardHelp.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QListWidget;
class QSplitter;
class QTextBrowser;

class THelpWindow : public QDialog {
  Q_OBJECT
 public:
  // The help window of `owner` (reused while it is open), reading `fileName`; nullptr when the file holds
  // no topics. The window is not modal and deletes itself when closed.
  static THelpWindow* Open(QWidget* owner, const QString& fileName);
  // The open help window, if any (tests and the help-context jump).
  static THelpWindow* Current();

  bool ShowTopic(const QString& name);
  bool ShowContext(int context);
  void ShowContents();
  QString CurrentTopic() const;  // empty on the list of topics

  QListWidget* lstTopics = nullptr;
  QTextBrowser* txtTopic = nullptr;

 private:
  explicit THelpWindow(QWidget* owner);
  void Load(const QString& fileName);
  void ShowIndex(int index);
  // The topic list as wide as its longest title, up to half the window; longer titles wrap.
  void FitTopicList();

  QSplitter* splitter_ = nullptr;
  std::vector<spr::wizard::HelpTopic> topics_;
  QString fileName_;
  int current_ = -1;
  static QPointer<THelpWindow> current;
};
