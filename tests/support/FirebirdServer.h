#pragma once
// A Firebird server of a test's own: the installed server program, run as a separate process on a
// free loopback port, with its own configuration, security database (SYSDBA with the password
// given), lock and temporary folders, all inside a temporary folder. Stopped when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FirebirdServer
{
public:
    explicit FirebirdServer(const QString &password);
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // Starts the server, or starts it again after Stop or Kill (same port, same files). False
    // when it cannot run here; Problem() then tells why.
    bool Start();
    // Stops the server: in order, or at once when it does not end within a few seconds.
    void Stop();
    // Ends the server at once, as a crash or a power cut would.
    void Kill();
    // The server stops answering (its process stopped), as a server whose machine hangs or whose
    // network cable is pulled: connections stay open, nothing comes back. Resume lets it go on.
    void Freeze();
    void Resume();
    // What the engine's validation of `file` (through this server) finds wrong; the empty text
    // when the file is sound.
    QString ValidationProblems(const QString &file);
    bool Running() const { return process_.state() == QProcess::Running; }

    QString Problem() const { return problem_; }
    // A folder for database files the server serves.
    QString DataFolder() const;
    // The name by which a client reaches `file` through this server ("127.0.0.1/port:file").
    QString NameOf(const QString &file) const;

private:
    bool Prepare();
    bool RunUtility(const QString &program, const QStringList &arguments, QString *output = nullptr);
    QProcessEnvironment Environment() const;

    QString password_;
    QTemporaryDir dir_;
    QString serverProgram_;
    QString messageFolder_;
    int port_ = 0;
    bool prepared_ = false;
    QString problem_;
    QProcess process_;
};
