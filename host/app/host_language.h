// The interface language of the host and of the spring library it runs: Russian (the texts as written) or
// English (the host's own table, Qt's texts untranslated, the library's dictionary laid into its folder).
#pragma once

#include <QString>

#include <functional>

class QMainWindow;
class QWidget;

namespace tvhost::app {

enum class Language { Russian = 0, English = 1 };

// The choice kept between sessions; before one is made, the system's language (Russian for a Russian
// locale, English for any other).
Language StoredLanguage();
Language SystemLanguage();
Language CurrentLanguage();
// Switches the host's texts and Qt's translation and keeps the choice; open windows follow when they are
// translated again (TranslateWindow).
void SetCurrentLanguage(Language language);
// Qt's own texts for the language: Qt's Russian translation installed, or removed for English. False when
// Russian is wanted and the translation is not on this machine.
bool ApplyQtLanguage(Language language);

// A host text in the current language. Multi-line texts are translated line by line; a line of the table
// may hold %1, %2 for any text, which is carried over into the translation as it stands.
QString HostText(const QString& text);
// The English of a host text, whatever the current language.
QString EnglishHostText(const QString& text);
// The labels of the sheet's form in English for the documents made in English, and the language of the
// documents made from now on: the current one. Called at start and on every switch.
void ApplyDocumentLanguage();
// The other way: the Russian of a text HostText gave (the text itself when it is none of ours).
QString RussianHostText(const QString& text);

// The window's title, its menus and actions, labels, buttons, group titles and table column titles, in the
// current language (from either language; texts of neither table are left alone).
void TranslateWindow(QWidget* window);

// The spring library's dictionary "spring.dic" in its installation folder: for English a copy of
// "Lang/spring.en.dic" (written beside it under a temporary name, then renamed), for Russian none. False
// with `error` (in the current language) when the folder cannot be changed.
bool InstallLibraryLanguage(const QString& libraryFolder, Language language, QString& error);

// Makes the library folder's dictionary follow the host's language (InstallLibraryLanguage with the current
// one): run at every start, so that the host and the library speak one language whatever the folder held.
bool FollowHostLanguage(const QString& libraryFolder, QString& error);

// The menu "Язык" with both languages, before the window's last menu. `libraryFolder` answers the
// installation folder of the library in use when a language is chosen; `changed` runs after a switch.
void AddLanguageMenu(QMainWindow* window, std::function<QString()> libraryFolder,
                     std::function<void()> changed = {});

}  // namespace tvhost::app
