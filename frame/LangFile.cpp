/*
 * Reads and writes the language files through ProfileFile. ListLanguageFiles finds the ".lng"
 * files in a stable order, each with its display name. ReadLanguageSections loads each section
 * into parallel key and value lists and joins continuation chains with MergeChains. The choice in
 * "lang.ini" is read and written under one key. LanguageOfFile maps a file's display name or base
 * name to a QLocale language.
 */
#include "frame/LangFile.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "platform/ProfileFile.h"

namespace {

const QString kLanguageSection = QStringLiteral("Language");
const QString kChoiceKey = QStringLiteral("CurrentLangFile");
constexpr int kMaxChainPieces = 9;

// True when the key begins with "~" and the digit of piece. Piece is 1 to 9, so this is '1' to
// '9', and "~3Text" matches piece 3 only.
bool StartsPiece(const QString &key, int piece)
{
    return key.size() >= 2 && key[0] == QLatin1Char('~')
        && key[1] == QLatin1Char(char('0' + piece));
}

} // namespace

int TSection::IndexOf(const QString &key) const
{
    for (int i = 0; i < Keys.size(); ++i)
        if (QString::compare(Keys[i], key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LanguageFolder(const QString &appPath)
{
    return appPath + QStringLiteral("/Language");
}

QString LangChoiceFile(const QString &appPath)
{
    return LanguageFolder(appPath) + QStringLiteral("/lang.ini");
}

QString HashToCr(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("##"), QLatin1String("\r"));
    return result;
}

void MergeChains(TSection &section)
{
    for (int j = 0; j < section.Keys.size(); ++j) {
        if (!StartsPiece(section.Keys[j], 1))
            continue;
        // The head keeps its place and loses its "~1", so "~1Text" becomes "Text".
        section.Keys[j].remove(0, 2);
        // j stays on the head, and each removal moves the next key to j + 1. Keys ~1A, ~2A, ~3A
        // become A with the three values joined in order. A gap such as ~1A, ~3A stops the chain,
        // and ~3A stays as it is.
        for (int piece = 2; piece <= kMaxChainPieces; ++piece) {
            if (j + 1 >= section.Keys.size() || !StartsPiece(section.Keys[j + 1], piece))
                break;
            section.Values[j] += section.Values[j + 1];
            section.Keys.removeAt(j + 1);
            section.Values.removeAt(j + 1);
        }
    }
}

QVector<TSection> ReadLanguageSections(const QString &fileName)
{
    const ProfileFile file(fileName);
    QVector<TSection> sections;
    for (const QString &name : file.ReadSections()) {
        TSection section;
        section.Name = name;
        section.Keys = file.ReadSection(name);
        for (const QString &key : section.Keys)
            section.Values << file.ReadString(name, key, QString());
        MergeChains(section);
        sections << section;
    }
    return sections;
}

QString ReadLanguageName(const QString &fileName)
{
    return ProfileFile(fileName).ReadString(kLanguageSection, QStringLiteral("Name"),
                                            QStringLiteral("Unknown"));
}

QVector<TLangFile> ListLanguageFiles(const QString &appPath)
{
    const QString folder = LanguageFolder(appPath);
    QStringList names;
    // NoSort is used because the names are sorted below.
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort))
        if (entry.fileName().endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            names << entry.fileName();
    // Case-insensitive order with a case-sensitive tie-break keeps the order total. "english.lng"
    // comes before "Russian.lng", and of "A.lng" and "a.lng" the upper-case one comes first.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int blind = QString::compare(a, b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    QVector<TLangFile> files;
    for (const QString &name : names) {
        TLangFile file;
        file.FileName = folder + QLatin1Char('/') + name;
        file.Name = ReadLanguageName(file.FileName);
        files << file;
    }
    return files;
}

QString ReadChosenLangFile(const QString &appPath)
{
    return ProfileFile(LangChoiceFile(appPath))
        .ReadString(kLanguageSection, kChoiceKey, QString());
}

void WriteChosenLangFile(const QString &appPath, const QString &fileName)
{
    ProfileFile choice(LangChoiceFile(appPath));
    choice.WriteString(kLanguageSection, kChoiceKey, fileName);
    choice.UpdateFile();
}

QLocale::Language LanguageOfFile(const QString &displayName, const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const auto same = [](const QString &a, const QString &b) {
        // An empty name never matches, so an empty display name falls through to the file name.
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (const QString &name : {displayName.trimmed(), base}) {
        // Starts after C, skipping AnyLanguage and C themselves.
        for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
            const auto language = QLocale::Language(l);
            const QString english = QLocale::languageToString(language);
            if (same(name, english))
                return language;
            // Every language is tried against the display name before the file name. Native names
            // are tried only for the display name, so the file name matches in English only.
            if (name == displayName.trimmed()) {
                const QLocale locale(language);
                // QLocale may give a locale of another language when it has no data for this one.
                // The check keeps that other language's native name from matching.
                if (locale.language() == language && same(name, locale.nativeLanguageName()))
                    return language;
            }
        }
    }
    return QLocale::AnyLanguage;
}
