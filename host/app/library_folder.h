// Where the host runs an application library from. The spring library and its engine write into their own
// folder (the engine's exchange file, the dictionary of the chosen language), so a library installed where
// the user may not write runs from a folder of the user's own that mirrors the installation with symbolic
// links: the library's files stay the installed ones, what it writes stays with the user.
#pragma once

#include <QString>

namespace tvhost::app {

// `library` itself when its folder is writable; else the same file name in `userFolder`, a mirror of the
// library's folder brought up to date now (a link for every installed file, links to files no longer
// installed removed, the user's own files kept). `library` when the mirror cannot be made.
QString UsableLibraryPath(const QString& library, const QString& userFolder);

// Brings `mirror` up to date with `installed`: a link for every installed file (folders made as needed),
// links to files no longer installed removed, every other file of the mirror kept. False when a link
// cannot be made.
bool MirrorLibraryFolder(const QString& installed, const QString& mirror);

// The user's mirror folder of the installed spring library ($XDG_DATA_HOME/tvhost/spring).
QString UserLibraryFolder();

}  // namespace tvhost::app
