// Test fixture of the page tests: an offscreen shell-like host for a page (the page area of the wizard
// with a Next button), a recorder for message boxes, a hand-driven repeat timer and a picture strip.
#pragma once

#include "RepeatTimer.h"
#include "WizardShell.h"
#include "file_dialog_service.h"
#include "library_state.h"
#include "message_service.h"

#include <QDir>
#include <QObject>
#include <QUrl>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class TfrResulTable;

namespace pages_test {

// A repeat timer driven by the test: Advance(ms) lets time pass and fires as a QTimer would.
class ManualRepeatTimer : public spr::wizard::RepeatTimer {
 public:
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    active_ = true;
    untilExpiry_ = intervalMs;
  }
  // As QTimer: a running timer starts over with the new period.
  void SetInterval(int intervalMs) override {
    interval_ = intervalMs;
    untilExpiry_ = intervalMs;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  // Lets `ms` milliseconds pass in 1-ms ticks.
  void Advance(int ms);

 private:
  int interval_ = 0;
  int untilExpiry_ = 0;
  bool active_ = false;
};

// Receives the addresses QDesktopServices hands to a registered scheme handler.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

// The wizard form as a page sees it: its Next button and the shell calls, which are recorded.
class ShellForm : public QWidget, public WizardShell {
 public:
  QPushButton* next = nullptr;
  QString caption;
  std::vector<Step> opened;
  bool busy = false;

  void SetNextEnabled(bool enabled) override { next->setEnabled(enabled); }
  void FocusNext() override { next->setFocus(); }
  void FocusCancel() override {}
  void SetBusy(bool on) override { busy = on; }
  void SetStepCaption(const QString& text) override { caption = text; }
  int ButtonBarHeight() const override { return 40; }
  void Open(Step step, QObject*) override { opened.push_back(step); }
  spr::FileDialogRequest& OpenFileRequest() override { return openFile; }

 private:
  spr::FileDialogRequest openFile;
};

// The page area of the wizard form: master -> pnlMedium -> pnlFramePlace, the buttons in master.
class ShellHost {
 public:
  ShellHost();
  ~ShellHost();
  QWidget* master() const { return master_.get(); }
  QWidget* place() const { return place_; }
  QPushButton* next() const { return next_; }
  // Lays the page into the page area (532 x 333 minus buttons and status bar) and shows it.
  void Show(QWidget* page);

 private:
  std::unique_ptr<ShellForm> master_;
  QWidget* medium_ = nullptr;
  QWidget* place_ = nullptr;
  QPushButton* next_ = nullptr;
};

// Every page test: fresh records, an installation folder with a picture strip, the message recorder and
// the manual timers.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The last timer a page created.
  ManualRepeatTimer* LastTimer() const { return timers_.empty() ? nullptr : timers_.back(); }
  std::size_t TimerCount() const { return timers_.size(); }
  // Writes a strip of four 120x125 pictures (colours red, green, blue, yellow on a magenta background).
  void WriteFigureStrip() const;
  // Copies a file of the installation folder (the engine, the diameter table) into the test's folder.
  void Install(const char* relative) const;
  // Saves a picture of a widget under /tmp for a look.
  static void SaveShot(QWidget* widget, const QString& name);

  QTemporaryDir folder_;
  spr::RecordingMessageService messages_;
  std::vector<ManualRepeatTimer*> timers_;
};

// The variants table page in the shell host, opened over DesignVariants by Open().
class VariantsPageTest : public PageTest {
 protected:
  void Open();

  ShellHost host;
  TfrResulTable* page = nullptr;
};

// A design variant: wire diameter, torque and twist angle at maximum deformation, turns, assembly length.
spr::SpringResult Variant(double d, double m3, double angle, double turns, double height);

// The label's text is shown whole: every line (wrapped or not) fits, no word is cut.
void ExpectTextWhole(const QLabel* label);

// Types a text into a widget key by key; characters beyond ASCII come as text of an unknown key.
void Type(QWidget* widget, const QString& text);
// Puts `text` into the clipboard and pastes it with Ctrl+V.
void Paste(QLineEdit* edit, const QString& text);

}  // namespace pages_test
