// The page base: two 2-pixel sunken panels framing the page body.
#include "TfrBaseFrame.h"

#include "WizardShell.h"

#include <QVBoxLayout>

TfrBaseFrame::TfrBaseFrame(QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const auto makeLine = [this](const char* name) {
    auto* line = new QFrame(this);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(2);
    return line;
  };
  Panel2 = makeLine("Panel2");
  Body = new QWidget(this);
  Body->setObjectName(QStringLiteral("Body"));
  Panel1 = makeLine("Panel1");
  layout->addWidget(Panel2);
  layout->addWidget(Body, 1);
  layout->addWidget(Panel1);
}

WizardShell* TfrBaseFrame::Shell() const { return dynamic_cast<WizardShell*>(MasterForm()); }

QWidget* TfrBaseFrame::MasterForm() const {
  QWidget* panel = parentWidget();
  QWidget* medium = panel ? panel->parentWidget() : nullptr;
  return medium ? medium->parentWidget() : nullptr;
}
