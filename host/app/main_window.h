// The host's main window: document tabs with their canvases, the File, View and Library menus, and the
// window the host hands to application libraries (GetHWindow).
#pragma once

#include "host_control.h"
#include "document_lock.h"
#include "library_loader.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <set>

class QAction;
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

  QTabWidget* tabs_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QAction* actRunLibrary_ = nullptr;
  QAction* actEditMacro_ = nullptr;
  QAction* actSave_ = nullptr;
  QAction* actSaveAs_ = nullptr;
  QAction* actExport_ = nullptr;
  QAction* actClose_ = nullptr;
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
  bool syncing_ = false;
};

}  // namespace tvhost::app
