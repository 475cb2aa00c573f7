#pragma once
// Sets an environment variable for the life of the object (a null value unsets it), then puts
// back what was there.

#include <QByteArray>
#include <QtGlobal>

class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    EnvironmentValue(const EnvironmentValue &) = delete;
    EnvironmentValue &operator=(const EnvironmentValue &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};
