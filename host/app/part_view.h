// The tab of a part document: its feature list (names, the hidden flag as a check box "shown") beside the
// 3D view of what is not hidden, and the host's notes on the solid below.
#pragma once

#include "host_control.h"
#include "host_language.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tvhost::app {

class SolidView;

class PartView : public QWidget {
  Q_OBJECT

 public:
  PartView(Ref document, QWidget* parent = nullptr);
  // Waits for a picture still being made: its work must not outlive the program's libraries.
  ~PartView() override;

  Ref document() const { return document_; }
  SolidView* view() const { return view_; }
  QTreeWidget* features() const { return features_; }
  // Reads the feature list again when the document changed since the last time, and starts its picture:
  // the triangles are made on a worker thread, a coarse picture first and the fine one after it, so the
  // window keeps painting meanwhile.
  void Refresh();
  // True until the fine picture of the last change is shown (or there is none to show).
  bool picturing() const { return picturing_; }

 signals:
  void pictureShown(bool fine);

 protected:
  void showEvent(QShowEvent*) override;

 private:
  void FeatureToggled(QTreeWidgetItem* item);
  void StartPicture(bool fine);

  Ref document_;
  std::uint64_t shownRevision_ = ~0ull;
  Language shownLanguage_ = Language::Russian;
  QTreeWidget* features_ = nullptr;
  SolidView* view_ = nullptr;
  QLabel* status_ = nullptr;
  bool filling_ = false;
  bool picturing_ = false;
  std::uint64_t picture_ = 0;  // counts the pictures started: a late one of an older change is dropped
};

// The document a tab of the main window shows: a drawing's canvas or a part's view; 0 for anything else.
Ref DocumentOfTab(const QWidget* tab);
// True for a drawing, and for a part whose feature list reads; else false with the reason (UTF-8).
bool PartReadable(Ref document, std::string& error);
// The tab showing `document`, or null.
QWidget* TabOfDocument(const QTabWidget* tabs, Ref document);

}  // namespace tvhost::app
