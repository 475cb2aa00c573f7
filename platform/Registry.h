#pragma once
// The local-machine registry hive, kept on this system as an INI-format store that follows the
// XDG conventions for system-wide settings: the first "hortena/registry.ini" found in the folders
// of $XDG_CONFIG_DIRS (default /etc/xdg). A key path is a section of the store, a value name one
// of its keys:
//
//     [Software\Vamo\Hortena]
//     Path=/opt/hortena

#include <QString>

namespace Registry {

// The store file in use, or the empty text when none exists.
QString LocalMachineStorePath();

// A string value of the local-machine hive; a missing store, key or value gives the empty text.
QString ReadLocalMachineString(const QString &keyPath, const QString &valueName);

} // namespace Registry
