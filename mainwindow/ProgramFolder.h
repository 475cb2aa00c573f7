#pragma once
// Where the program folder is: the folder the installation recorded, else the executable's folder,
// else the current folder, with the warning the grower is shown when the record is missing or
// names a folder that no longer exists.

#include <QString>

struct TProgramFolder {
    QString path;       // without a trailing '/' unless the recorded value has one
    QString warningKey; // "", "PathNotFound" or "NoRegistryPath"
};

TProgramFolder ResolveProgramFolder(const QString &recordedPath, const QString &executablePath,
                                    const QString &currentFolder);

// An empty folder text stands for the root, as the part before the slash of "/program" is empty.
bool ProgramFolderExists(const QString &folder);
