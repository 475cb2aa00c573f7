#pragma once
// The program's own run-time texts, in Russian, each under the key a language file replaces it by:
// the texts built at run time (language section "DynText") and the message texts (section
// "Messages"). Line breaks are character 13. They are the defaults of every text lookup, and the
// Russian language file holds exactly these texts.

#include <QString>
#include <QVector>

struct TBuiltinText {
    QString Key;
    QString Text;
};

// In key order, as the language files list them.
const QVector<TBuiltinText> &BuiltinDynTexts();
const QVector<TBuiltinText> &BuiltinMessages();

// The built-in text of a key; empty for a key that has none.
QString BuiltinDynText(const QString &key);
QString BuiltinMessageText(const QString &key);
