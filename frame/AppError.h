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
