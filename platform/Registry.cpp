/*
 * Looks up the system-wide store through the XDG configuration folders and reads one string from
 * it with ProfileFile. Each call searches for the store again and opens it afresh.
 */
#include "platform/Registry.h"

#include <QFileInfo>

#include "platform/ProfileFile.h"

namespace Registry {

QString LocalMachineStorePath()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // Empty entries from doubled or trailing colons are skipped. The first folder whose file is a
    // regular file wins.
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString store = dir + QStringLiteral("/hortena/registry.ini");
        if (QFileInfo(store).isFile())
            return store;
    }
    return QString();
}

QString ReadLocalMachineString(const QString &keyPath, const QString &valueName)
{
    const QString store = LocalMachineStorePath();
    if (store.isEmpty())
        return QString();
    return ProfileFile(store).ReadString(keyPath, valueName, QString());
}

} // namespace Registry
