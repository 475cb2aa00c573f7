#pragma once
// The connection dialog: shows whether the database is connected, disconnects it, and connects
// the file the grower picks or types.

#include <functional>

#include "frame/FormBase.h"

class AppError;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAnimatedImage;
class TProgramDatabase;

class TDBConnectionFrm : public TDialogForm
{
    Q_OBJECT
public:
    TDBConnectionFrm();

    // The connection the dialog opens and closes.
    void SetDatabase(TProgramDatabase &database);
    // Where the file chooser opens for a name it cannot find on this computer.
    void SetDatabaseFolder(const QString &folder);
    // What follows a connection just opened (the main window reads its lists), and one just closed.
    std::function<void()> AfterConnect;
    std::function<void()> AfterDisconnect;
    // Asked before the connection is closed, as closing it empties the main window: false keeps
    // the connection and everything shown (the grower cancelled).
    std::function<bool()> MayDisconnect;

    // Shows the connected or the closed look, by the connection's own flag.
    void OnActivateFormDB();
    void db_connectClick();
    void db_disconnectClick();
    void db_opendialogClick();

    QLabel *db_label1;
    QLabel *db_label;
    TAnimatedImage *db_gif;
    QPushButton *db_connect;
    QPushButton *db_disconnect;
    QLabel *db_label2;
    QLineEdit *db_edit;
    QToolButton *db_opendialog;
    QFileDialog *db_shell;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void FitToTexts() override;

private:
    void ShowLook(bool connected);

    TProgramDatabase *database_ = nullptr;
    QString databaseFolder_;
};

extern TDBConnectionFrm *DBConnectionFrm;

// Message texts about the connection, in the grower's language.
QString NoConnectionText();  // the start could not connect the database
QString CanNotConnectText(); // the dialog could not connect the file
QString NoDataBaseText();    // a command needs the database
// The file `file` cannot be read: it holds no database of the program, or it is damaged.
QString UnreadableDataBaseText(const QString &file);
// What the grower is told when connecting failed: the error's own message when it names one (a
// server name without the password setting), with what it names; else `general`.
QString ConnectFailureText(const AppError &error, const QString &general);
