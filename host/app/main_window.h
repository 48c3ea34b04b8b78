// The host's main window: document tabs with their canvases, the File, View and Library menus, and the
// window the host hands to application libraries (GetHWindow).
#pragma once

#include "host_control.h"
#include "document_lock.h"
#include "library_loader.h"
#include "undo_history.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTabWidget;

namespace tvhost::app {

class Canvas;
class CanvasInputSource;

class MainWindow : public QMainWindow, public HostListener {
  Q_OBJECT

 public:
  // `libraryPath`: the spring library offered in the Library menu (loaded on first use).
  explicit MainWindow(const QString& libraryPath, QWidget* parent = nullptr);
  ~MainWindow() override;

  Canvas* CanvasFor(Ref document) const;
  Canvas* CurrentCanvas() const;
  ApplicationLibrary& library() { return library_; }
  UndoHistory& history() { return history_; }
  // For tests: the context menu and the help window are handed over instead of being shown.
  void SetContextMenuHook(std::function<void(QMenu&)> hook) { contextMenuHook_ = std::move(hook); }
  void SetHelpHook(std::function<void(QDialog&)> hook) { helpHook_ = std::move(hook); }
  bool OpenFile(const QString& path);
  void ShowPrompt(const QString& prompt);

  // HostListener
  void DocumentsChanged() override;
  void CurrentDocumentChanged(Ref document) override;
  void RefreshRequested(Ref document) override;
  void ZoomChanged(Ref document) override;
  void InputStateChanged() override;

 public slots:
  void NewDrawing();
  void NewPart();
  void Open();
  bool Save();
  bool SaveAs();
  void Export();
  void CloseCurrent();
  void RunLibrary();
  void LoadLibrary();
  void EditSelected();
  // Deletes the selected object of the current drawing (a placed spring with everything its build made).
  void DeleteSelected();
  void Undo();
  void Redo();
  void ShowLibraryHelp();
  void ShowAbout();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool EnsureLibrary();
  void RunEntry(Ref editMacro);
  void UpdateActions();
  void UpdateTitles();
  bool SaveDocument(Ref document, bool askName);
  // True when `path` may be written: not write-protected, or the user agreed to replace it.
  bool AgreeToReplace(const QString& path);
  // The open document kept in the file `path` (compared by canonical path), other than `except`.
  Document* DocumentWithFile(const QString& path, Ref except) const;
  bool ConfirmClose(Ref document);
  // The title of a document's tab without the modified mark ("Чертёж 1", "пружина.tvd").
  QString DocumentTitle(Ref document) const;
  // Ends a step of every document that changed (not while a library works).
  void CommitChanges();
  // The changes of one turn of the event loop become one step when it turns.
  void ScheduleCommit();
  void CommitScheduled();
  // Where a file dialog starts: the current document's folder, else the folder used last, else home.
  QString StartFolder() const;
  void RememberFile(const QString& path);
  void UpdateRecentMenu();
  void ShowContextMenu(Canvas* canvas, const QPoint& at);

  QTabWidget* tabs_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QAction* actRunLibrary_ = nullptr;
  QAction* actEditMacro_ = nullptr;
  QAction* actSave_ = nullptr;
  QAction* actSaveAs_ = nullptr;
  QAction* actExport_ = nullptr;
  QAction* actClose_ = nullptr;
  QAction* actUndo_ = nullptr;
  QAction* actRedo_ = nullptr;
  QAction* actDelete_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  UndoHistory history_;
  std::function<void(QMenu&)> contextMenuHook_;
  std::function<void(QDialog&)> helpHook_;
  QString defaultLibrary_;
  ApplicationLibrary library_;
  CanvasInputSource* input_ = nullptr;
  // Export dialog memory for this session: the type chosen last and the folders exported to.
  int lastExportType_ = 2;  // PDF
  int lastPartExportType_ = 0;  // STEP
  QString lastExportFolder_;
  std::map<Ref, QString> exportFolders_;
  // The locks on the files of open documents, and the documents opened as read-only copies of a file
  // another process holds (saved only under another name).
  std::map<Ref, std::unique_ptr<DocumentLock>> locks_;
  std::set<Ref> readOnlyCopies_;
  bool entryRunning_ = false;
  bool commitScheduled_ = false;  // changes made since the event loop last turned, not yet a step
  bool syncing_ = false;
};

}  // namespace tvhost::app
