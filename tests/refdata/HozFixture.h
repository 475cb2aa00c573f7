#pragma once
// The organisation window on a fresh copy of the sample database, with the grower's answers to
// its input boxes and message boxes given in advance.

#include <functional>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "app/Startup.h"
#include "frame/Database.h"
#include "frame/Grid.h"
#include "frame/InputBox.h"
#include "mainwindow/MainForm.h"
#include "refdata/HozForm.h"
#include "tests/support/GridCells.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempProgramFolder.h"

class HozFixture
{
public:
    HozFixture()
    {
        modal.respond = [this](QDialog &dialog) { return Answer(dialog); };
        CreateForms();
        MainFrm->InitProgram();
        HozFrm->OnActivateHozForm();
    }
    ~HozFixture() { DestroyForms(); }

    // The grower's answer to an input box or a message box, as given in advance below.
    int Answer(QDialog &dialog)
    {
        if (auto *box = qobject_cast<TInputBox *>(&dialog)) {
            prompts << box->Prompt->text();
            captions << box->windowTitle();
            if (inputs.isEmpty())
                return int(QDialog::Rejected);
            box->Edit->setText(inputs.takeFirst());
            return int(QDialog::Accepted);
        }
        if (dialog.objectName() == QLatin1String("MessageFrm"))
            messages << modal.shown.last().text;
        return messageAnswers.isEmpty() ? 1 : messageAnswers.takeFirst();
    }

    // When the main window opens the organisation window next, `steps` act in it, then it closes;
    // the boxes it shows are answered as given in advance.
    void InWindow(const std::function<void(THozFrm &)> &steps)
    {
        modal.respond = [this, steps](QDialog &dialog) {
            if (&dialog != HozFrm)
                return Answer(dialog);
            steps(*HozFrm);
            return 2;
        };
    }

    THozFrm &f() { return *HozFrm; }
    TsGrid &grid() { return *HozFrm->hoz_Grid; }

    // The texts of a name column from row 1 down to its first empty cell.
    QStringList Column(int col)
    {
        QStringList names;
        for (int r = 1; r <= grid().Rows() && !grid().Cell(col, r).isEmpty(); ++r)
            names << grid().Cell(col, r);
        return names;
    }
    int RowOf(int col, const QString &name) { return ::RowOf(&grid(), col, name); }
    void Click(int col, const QString &name) { f().OnCellClicked(col, RowOf(col, name)); }
    // The fertilizer deleted from the set and the deletion committed.
    void DeleteFert(const QString &name)
    {
        f().fert_Grid->SetCurrentRow(::RowOf(f().fert_Grid, 2, name));
        f().fert_delClick();
        f().fert_commitClick();
    }
    QList<QStringList> Rows(const QString &select) { return SelectRows(MainFrm->LumoDB, select); }
    int Count(const QString &select) { return Rows(select).at(0).at(0).toInt(); }
    // Runs a fixture statement (no outside values) on the program's connection.
    void Exec(const QString &statement)
    {
        TQuery query(MainFrm->TransactionRw);
        query.SQL = QStringList{statement};
        ExecQuery(query);
    }

    TempProgramFolder folder;
    ModalAnswers modal;
    QStringList inputs;        // typed into the input box in turn; none left: Cancel
    QStringList prompts;       // what the input box asked
    QStringList captions;
    QList<int> messageAnswers; // answers to the message box in turn; none left: OK
    QStringList messages;      // what the message box said
};
