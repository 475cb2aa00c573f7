/*
 * Chooses the program folder: the recorded path if it is an existing folder, else the executable's
 * folder, else the current one. It also gives a warning key saying why the record was passed over.
 */
#include "mainwindow/ProgramFolder.h"

#include <QFileInfo>

#include "frame/SharedUtils.h"

bool ProgramFolderExists(const QString &folder)
{
    return QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).isDir();
}

TProgramFolder ResolveProgramFolder(const QString &recordedPath, const QString &executablePath,
                                    const QString &currentFolder)
{
    if (!recordedPath.isEmpty() && ProgramFolderExists(recordedPath))
        return {recordedPath, QString()};
    QString folder = ExtractDirHead(executablePath);
    if (!ProgramFolderExists(folder))
        folder = currentFolder;
    // The key is empty only when the recorded path was used.
    return {folder, recordedPath.isEmpty() ? QStringLiteral("NoRegistryPath")
                                           : QStringLiteral("PathNotFound")};
}
