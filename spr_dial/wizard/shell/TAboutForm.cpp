// About box: engine version record and file date, English texts for other languages, installation settings.
#include "TAboutForm.h"

#include "TagURLLabel.h"
#include "TranslateForm.h"
#include "engine_version.h"
#include "library_state.h"
#include "module_path.h"
#include "text_functions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionWidth = 14;
const char* const kZeroDate = "30.12.1899";  // the date of a file that is not there

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(Q(text), parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

TagURLLabel* MakeLink(QWidget* parent, const char* name) {
  auto* link = new TagURLLabel(parent);
  link->setObjectName(QLatin1String(name));
  return link;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(Q("О программе"));
  // Only the title with its system menu and close button: without CustomizeWindowHint the window manager
  // decorates the box as it likes, a minimise button included.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* pnlPicture = new QWidget(this);
  pnlPicture->setObjectName(QStringLiteral("pnlPicture"));
  pnlPicture->setAutoFillBackground(true);
  QPalette white = pnlPicture->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnlPicture->setPalette(white);
  imgPicture = new QLabel(pnlPicture);
  imgPicture->setObjectName(QStringLiteral("imgPicture"));
  imgPicture->setFixedSize(139, 259);
  imgPicture->setScaledContents(true);
  auto* pictureLayout = new QVBoxLayout(pnlPicture);
  pictureLayout->setContentsMargins(0, 0, 0, 0);
  pictureLayout->addWidget(imgPicture);

  lblTitle = MakeLabel(this, "lblTitle", "TORVAL-SPRING");
  QFont bold = lblTitle->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  lblTitle->setFont(bold);
  QPalette navy = lblTitle->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  lblTitle->setPalette(navy);
  Label1 = MakeLabel(this, "Label1", "Расчет и проектирование пружин кручения");
  lblVersion = MakeLabel(this, "lblVersion", "Версия                 - 6.2");
  lblSborka = MakeLabel(this, "lblSborka", "Номер сборки     - R01");
  lblDateSborka = MakeLabel(this, "lblDateSborka", "Дата сборки");
  lblCompatibility = MakeLabel(this, "lblCompatibility", "Совместимость с TORVAL-3D V7");
  lblTechSupport = MakeLabel(this, "lblTechSupport", "Техническая поддержка:");
  agURLLabel2 = MakeLink(this, "agURLLabel2");
  agURLLabel1 = MakeLink(this, "agURLLabel1");
  lblNewsAndUpdate = MakeLabel(this, "lblNewsAndUpdate", "Новости и обновления:");
  agURLLabel4 = MakeLink(this, "agURLLabel4");
  agURLLabel3 = MakeLink(this, "agURLLabel3");
  lblNotice = MakeLabel(this, "lblNotice", "");
  QPalette grey = lblNotice->palette();
  grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
  lblNotice->setPalette(grey);
  lblNotice->setAlignment(Qt::AlignRight | Qt::AlignBottom);

  auto* text = new QVBoxLayout;
  text->setSpacing(3);
  text->addWidget(lblTitle);
  text->addWidget(Label1);
  text->addSpacing(8);
  for (QLabel* line : {lblVersion, lblSborka, lblDateSborka}) text->addWidget(line);
  text->addSpacing(8);
  text->addWidget(lblCompatibility);
  text->addSpacing(8);
  text->addWidget(lblTechSupport);
  for (QLabel* link : {static_cast<QLabel*>(agURLLabel2), static_cast<QLabel*>(agURLLabel1)})
    text->addWidget(link, 0, Qt::AlignLeft);
  text->addSpacing(4);
  text->addWidget(lblNewsAndUpdate);
  for (QLabel* link : {static_cast<QLabel*>(agURLLabel4), static_cast<QLabel*>(agURLLabel3)})
    text->addWidget(link, 0, Qt::AlignLeft);
  text->addStretch(1);
  text->addWidget(lblNotice);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 12, 8);
  text->setContentsMargins(0, 10, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(pnlPicture);
  layout->addLayout(text, 1);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // sized to its content
}

QString TAboutForm::UserLanguage() {
  const QLocale locale;
  if (locale.language() == QLocale::Russian) return QStringLiteral("RUS");
  return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T).toUpper();
}

QString TAboutForm::FillTo(const QString& text, int width, QChar fill, bool onTheLeft) {
  if (text.size() >= width) return text.left(width);
  const QString filling(width - text.size(), fill);
  return onTheLeft ? filling + text : text + filling;
}

void TAboutForm::LoadSettings(const QString& folder, bool russian) {
  QSettings settings(folder + QLatin1String(kAboutSettingsFile), QSettings::IniFormat);
  const auto link = [&settings](TagURLLabel* label, const QString& group, int number) {
    const QString key = group + QStringLiteral("/Link%1").arg(number);
    label->setText(settings.value(key + QLatin1String("Caption")).toString());
    label->SetURL(settings.value(key + QLatin1String("Url")).toString());
    label->setVisible(!label->text().isEmpty());
  };
  link(agURLLabel1, QStringLiteral("Support"), 1);
  link(agURLLabel2, QStringLiteral("Support"), 2);
  link(agURLLabel3, QStringLiteral("News"), 1);
  link(agURLLabel4, QStringLiteral("News"), 2);
  lblNotice->setText(
      settings.value(russian ? QStringLiteral("Notice/Russian") : QStringLiteral("Notice/English")).toString());
  const QString picture = settings.value(QStringLiteral("Picture/File")).toString();
  if (!picture.isEmpty()) imgPicture->setPixmap(QPixmap(folder + picture));
}

void TAboutForm::FormShow() {
  QString folder = QString::fromStdString(spr::LibraryFolder);
  static const char anchor = 0;  // an address inside the library's own module
  if (folder.isEmpty()) folder = QString::fromStdString(spr::ModuleFolderOf(&anchor));
  spr::TranslateForm(this);

  const bool russian = UserLanguage() == QLatin1String("RUS");
  QString versionCaption = Q("Версия");
  QString buildCaption = Q("Номер сборки");
  QString dateCaption = Q("Дата сборки");
  if (!russian) {
    versionCaption = QStringLiteral("Version");
    buildCaption = QStringLiteral("Number release");
    dateCaption = QStringLiteral("Date release");
    lblTitle->setText(QStringLiteral("TORVAL-SPRING"));
    lblCompatibility->setText(QStringLiteral("Compatibility about\na TORVAL-3D V7 "));
    lblTechSupport->setText(QStringLiteral("Technical support - "));
    lblNewsAndUpdate->setText(QStringLiteral("News and updating -"));
  }
  LoadSettings(folder, russian);

  const QString name = QString::fromStdString(spr::RemoveBlanks(FileName.toStdString()));
  if (name.isEmpty()) {
    for (QLabel* line : {lblVersion, lblSborka, lblDateSborka}) line->hide();
    return;
  }
  const QString path = folder + name;
  spr::EngineVersion version;
  if (spr::ReadEngineVersion(path.toStdString(), version)) {
    const QStringList words = QString::fromStdString(version.text()).split(QLatin1Char('.'));
    lblVersion->setText(FillTo(versionCaption, kCaptionWidth, QLatin1Char(' ')) + QLatin1String("\t- ") +
                        words.value(0) + QLatin1Char('.') + words.value(1));
    lblSborka->setText(FillTo(buildCaption, kCaptionWidth, QLatin1Char(' ')) + QLatin1String("\t- R") +
                       FillTo(words.value(2), 2, QLatin1Char('0'), true));
  }
  const QFileInfo file(path);
  const QString date = file.exists() ? file.lastModified().toString(QStringLiteral("dd.MM.yyyy")) : Q(kZeroDate);
  lblDateSborka->setText(FillTo(dateCaption, kCaptionWidth, QLatin1Char(' ')) + QLatin1String("\t- ") + date);
}

void TAboutForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ShowAboutBox(QWidget* owner, const QString& fileName) {
  TAboutForm form(owner);
  form.FileName = fileName;
  form.adjustSize();
  if (owner) form.move(owner->geometry().center() - form.rect().center());
  form.exec();
}
