// Base of every wizard page: a frame with a thin lowered line above and below the page area.
#pragma once

#include <QFrame>

class QWidget;
class WizardShell;

class TfrBaseFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TfrBaseFrame(QWidget* parent = nullptr);
  // The wizard form hosting the page: the parent of the parent of the page's parent panel.
  QWidget* MasterForm() const;
  // The same form as the shell a page may talk to, or nullptr outside a wizard.
  WizardShell* Shell() const;

 protected:
  QFrame* Panel2 = nullptr;  // line above the page
  QFrame* Panel1 = nullptr;  // line below the page
  // Area between the two lines where a page lays out its controls.
  QWidget* Body = nullptr;
};
