#pragma once
// The program's error: a failure that ends the handler it arose in and is shown to the grower by
// the general error report, after which the program goes on.

#include <stdexcept>

#include <QString>

class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString &message() const { return message_; }

private:
    QString message_;
};

// An error the grower is told in one of the program's own messages: `key` names the text in the
// "Messages" section, and `detail` what the text names, shown right after it (the characters a
// text cannot hold, a column's limit); message() holds the technical cause, in case no text can
// be looked up.
class MessageError : public AppError
{
public:
    MessageError(const QString &key, const QString &cause, const QString &detail = QString())
        : AppError(cause), key_(key), detail_(detail)
    {
    }
    const QString &key() const { return key_; }
    const QString &detail() const { return detail_; }

private:
    QString key_;
    QString detail_;
};
