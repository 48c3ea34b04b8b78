// The library's help: the help file "spring.hlp" in the library folder, topics by name, help contexts by
// number; a widget's help context is a property that F1 looks up from the focused control outwards.
#pragma once

#include <QList>
#include <QString>

#include <vector>

class QWidget;

namespace spr::wizard {

inline constexpr const char* kHelpFile = "spring.hlp";
// The English help, shipped beside the English dictionary and shown while a dictionary is installed.
inline constexpr const char* kEnglishHelpFile = "Lang/spring.en.hlp";

// One topic of the help file: its name, the help contexts that open it, a title and the text.
struct HelpTopic {
  QString name;
  QList<int> contexts;
  QString title;
  QString text;  // paragraphs separated by empty lines
};

// Parses a help file (UTF-8): "[TopicName] context, context" opens a topic, its first non-empty line is the
// title, the following lines are its text; lines starting with ';' are comments. Missing file: no topics.
std::vector<HelpTopic> ReadHelpFile(const QString& fileName);

// The help file of the library folder (ending in '/'): the English one when the folder holds a dictionary
// and the English help, otherwise "spring.hlp" as written.
QString LibraryHelpFile(const QString& libraryFolder);

// The application's help file (what the wizard form sets when it is created).
void SetHelpFile(const QString& fullName);
QString HelpFile();

// Help context of a widget (0: none); a page or form sets it on itself or on its controls.
void SetHelpContext(QWidget* widget, int context);
int HelpContext(const QWidget* widget);
// The first non-zero help context from `widget` up through its parents; 0 when none.
int ResolveHelpContext(const QWidget* widget);

// Opens the help window owned by `owner` at the topic; false (nothing shown) when the topic is unknown or
// the file cannot be read.
bool ShowHelpTopic(QWidget* owner, const QString& topic);
// Opens the help window at the topic of a help context; an unknown context opens the list of topics.
bool ShowHelpContext(QWidget* owner, int context);

}  // namespace spr::wizard
