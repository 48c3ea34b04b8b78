// What a wizard page may ask of the form that shows it. The pages see the shell only through this, so the
// shell may include every page while no page includes the shell.
#pragma once

class QObject;
class QString;

namespace spr {
struct FileDialogRequest;
}

class WizardShell {
 public:
  // The steps a page may open in its own place.
  enum class Step { SpringClass, Material, Report };

  virtual void SetNextEnabled(bool enabled) = 0;
  virtual void FocusNext() = 0;
  virtual void FocusCancel() = 0;
  // Shows or hides the busy animation of the status bar.
  virtual void SetBusy(bool busy) = 0;
  virtual void SetStepCaption(const QString& caption) = 0;
  // Height of the button bar under the page area.
  virtual int ButtonBarHeight() const = 0;
  // Replaces the asking page (which is destroyed) by the step's page; origin is the control that asked.
  virtual void Open(Step step, QObject* origin) = 0;
  // The open-file dialog the pages prepare and run through spr::FileDialogs().
  virtual spr::FileDialogRequest& OpenFileRequest() = 0;

 protected:
  ~WizardShell() = default;
};
