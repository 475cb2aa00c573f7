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
// "Messages" section. message() holds the technical cause, in case no text can be looked up.
class MessageError : public AppError
{
public:
    MessageError(const QString &key, const QString &cause) : AppError(cause), key_(key) {}
    const QString &key() const { return key_; }

private:
    QString key_;
};
