// The results view page: a strip with the report-menu button and the page indicator above the preview.
#include "TfrViewCalc.h"

#include "Report.h"
#include "ReportMenu.h"
#include "ReportPreview.h"

#include "library_state.h"
#include "translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using spr::report::Report;
using spr::report::ReportPreview;
using spr::report::ZoomMode;

namespace {

QString Tr(const char* text) { return QString::fromStdString(spr::Translate(text)); }

}  // namespace

TfrViewCalc::TfrViewCalc(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("TfrViewCalc"));
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel3 = new QWidget(Body);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* strip = new QHBoxLayout(Panel3);
  strip->setContentsMargins(2, 1, 6, 1);
  strip->setSpacing(6);
  ToolBar1 = new QToolBar(Panel3);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setFixedSize(31, 28);
  ToolBar1->setIconSize(QSize(20, 20));
  itmViewParam = new QToolButton(ToolBar1);
  itmViewParam->setObjectName(QStringLiteral("itmViewParam"));
  itmViewParam->setToolTip(Tr("Вид"));
  itmViewParam->setAutoRaise(true);
  itmViewParam->setFixedHeight(26);
  itmViewParam->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  itmViewParam->setPopupMode(QToolButton::InstantPopup);
  ToolBar1->addWidget(itmViewParam);
  strip->addWidget(ToolBar1);
  auto* status = new QLabel(Panel3);
  status->setObjectName(QStringLiteral("lblPreviewState"));
  strip->addWidget(status, 1);
  layout->addWidget(Panel3);

  frPreviewCalc = new ReportPreview(Body);
  layout->addWidget(frPreviewCalc, 1);
  frPreviewCalc->hide();

  // The strip tells the page in view and the zoom, as a report viewer's status line does.
  const auto refresh = [this, status] {
    if (!frPreviewCalc || frPreviewCalc->PageCount() == 0) {
      status->clear();
      return;
    }
    // Joined from translated words: a translated text is never used as a format.
    status->setText(Tr("Страница") + QLatin1Char(' ') + QString::number(frPreviewCalc->CurrentPage() + 1) +
                    QLatin1Char(' ') + Tr("из") + QLatin1Char(' ') + QString::number(frPreviewCalc->PageCount()) +
                    QStringLiteral("   ") + QString::number(std::lround(frPreviewCalc->Zoom() * 100)) +
                    QLatin1Char('%'));
  };
  connect(frPreviewCalc, &ReportPreview::zoomChanged, status, refresh);
  connect(frPreviewCalc->verticalScrollBar(), &QScrollBar::valueChanged, status, refresh);
  connect(frPreviewCalc->verticalScrollBar(), &QScrollBar::rangeChanged, status, refresh);
}

TfrViewCalc::~TfrViewCalc() = default;

Report* TfrViewCalc::ReportObject() {
  if (QWidget* form = window(); form && form != this)
    if (auto* report = form->findChild<Report*>(QStringLiteral("frReportCRS"))) return report;
  if (!ownReport_) ownReport_ = new Report(this);
  return ownReport_;
}

QMenu* TfrViewCalc::ReportPopup() {
  if (QWidget* form = window(); form && form != this)
    if (auto* menu = form->findChild<QMenu*>(QStringLiteral("pmnReport"))) return menu;
  if (!ownMenu_) {
    ownMenu_ = new QMenu(this);
    ownMenu_->setObjectName(QStringLiteral("pmnReport"));
    new spr::report::ReportMenu(ReportObject(), ownMenu_);
  }
  return ownMenu_;
}

void TfrViewCalc::prViewCalcCreate() {
  if (frPreviewCalc) frPreviewCalc->SetZoomMode(ZoomMode::PageWidth);
}

void TfrViewCalc::prViewCalcShow(QObject* /*sender*/) {
  prViewCalcCreate();
  QMenu* menu = ReportPopup();
  itmViewParam->setMenu(menu);
  if (!frPreviewCalc) return;
  frPreviewCalc->SetPopupMenu(menu);
  if (spr::SpringKind == spr::kTorsionKind) ReportObject()->BuildReport(frPreviewCalc);
  frPreviewCalc->show();
}

void TfrViewCalc::ListForm(int mode) {
  if (!frPreviewCalc) return;
  static constexpr double kZooms[] = {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1};
  if (mode >= 0 && mode <= 6) {
    frPreviewCalc->SetZoom(kZooms[mode]);
  } else if (mode == 7) {
    frPreviewCalc->SetZoomMode(ZoomMode::WholePage);
  } else if (mode == 8) {
    frPreviewCalc->SetZoomMode(ZoomMode::PageWidth);
  } else if (mode == 9) {
    frPreviewCalc->SetZoomMode(ZoomMode::TwoPages);
  }
}

void TfrViewCalc::HidePreview() {
  if (!frPreviewCalc) return;
  frPreviewCalc->hide();
  delete frPreviewCalc.data();
}
