// The about box: the add-on's name, the version, build and build date of the calculation engine file, the
// links of technical support and of news and updates, the maker's notice and a picture. The links, the
// notice and the picture are settings of the installation ("about.ini" in the installation folder).
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TagURLLabel;

inline constexpr const char* kAboutSettingsFile = "about.ini";

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* owner = nullptr);

  // Name of the file to describe, relative to the installation folder ("spr_crs.so").
  QString FileName;

  // Fills the texts (run when the box is shown).
  void FormShow();

  // The three-letter abbreviation of the user's language, from the locale: "RUS" for Russian.
  static QString UserLanguage();
  // Fills `text` to `width` characters with `fill` on the right (or the left); a longer text is cut.
  static QString FillTo(const QString& text, int width, QChar fill, bool onTheLeft = false);

  QLabel* imgPicture = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblSborka = nullptr;
  QLabel* lblDateSborka = nullptr;
  QLabel* lblCompatibility = nullptr;
  QLabel* lblTechSupport = nullptr;
  TagURLLabel* agURLLabel2 = nullptr;
  TagURLLabel* agURLLabel1 = nullptr;
  QLabel* lblNewsAndUpdate = nullptr;
  TagURLLabel* agURLLabel4 = nullptr;
  TagURLLabel* agURLLabel3 = nullptr;
  QLabel* lblNotice = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: Esc closes with Cancel

 private:
  void LoadSettings(const QString& folder, bool russian);
};

// The about routine of the wizard's info button: the box for `fileName`, modal over `owner`.
void ShowAboutBox(QWidget* owner, const QString& fileName);
