// Pictures of the tables window and the save dialogs for looking them over: the shipped database of
// the language, the shipped language file, a few edits as a grower makes them. Not a test.
// Usage: TablesShots <output folder> Russian|English

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "frame/FormBase.h"
#include "frame/Grid.h"
#include "frame/Langs.h"
#include "frame/MessageForm.h"
#include "frame/Modal.h"
#include "frame/Statements.h"
#include "refdata/SaveLevelForm.h"
#include "refdata/SaveWaterForm.h"
#include "refdata/TablesForm.h"
#include "tests/support/LanguageFolder.h"
#include "tests/support/TempDatabase.h"

namespace {

QString out;

void Shot(QWidget *widget, const QString &name)
{
    QApplication::processEvents();
    widget->grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void Type(TsGrid *grid, int col, int row, const QString &text)
{
    grid->StartEdit(col, row);
    if (auto *editor = grid->findChild<QLineEdit *>()) {
        editor->selectAll();
        editor->insert(text);
    }
    grid->EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    out = QString::fromLocal8Bit(argv[1]);
    const bool english = QLatin1String(argv[2]) == QLatin1String("English");
    QDir().mkpath(out);

    QTemporaryDir folder;
    InstallShippedLanguages(folder.path(), english ? "English.lng" : "Russian.lng");
    const QString shipped = ProgramDir() + (english ? "/DataBase/LumoDB_Eng.fdb" : "/DataBase/LumoDB_Rus.fdb");
    const QString file = folder.path() + QStringLiteral("/db.fdb");
    QFile::copy(shipped, file);
    TDatabase db(QStringLiteral("Shots"));
    db.SetDBName(file);
    db.Open();
    TTransaction tr(db);
    TDataSet ds(tr), cultures(tr);
    TQuery q(tr);
    cultures.SelectSQL = Sql::CultureListSQL();

    MessageFrm = new TMessageFrm;
    TablesFrm = new TTablesFrm;
    SaveLevelFrm = new TSaveLevelFrm;
    SaveWaterFrm = new TSaveWaterFrm;
    for (QWidget *form : std::initializer_list<QWidget *>{TablesFrm, SaveWaterFrm, SaveLevelFrm, MessageFrm})
        RegisterApplicationForm(form);
    EnumLanguages(folder.path());
    LoadLanguage();
    TablesFrm->SetDatabase(ds, q, cultures);

    // Message boxes are pictured, then answered with OK.
    int boxes = 0;
    Modal::SetResponder([&](QDialog &dialog) {
        dialog.show();
        Shot(&dialog, QStringLiteral("message%1").arg(++boxes));
        dialog.hide();
        return 1;
    });

    // Edit mode: all three pages.
    TablesFrm->setWindowTitle(GetDynText(QStringLiteral("TabFrmCaption1")));
    TablesFrm->show();
    Shot(TablesFrm, QStringLiteral("tables-levels"));
    TablesFrm->PageControl->setCurrentIndex(tpWater);
    Type(TablesFrm->ta_Grid, 4, 2, QStringLiteral("0.75"));
    TablesFrm->ta_Grid->SetCurrentCell(3, 2);
    Shot(TablesFrm, QStringLiteral("tables-water-edited"));
    TablesFrm->OnCancel();
    Shot(TablesFrm, QStringLiteral("tables-water-undone"));
    TablesFrm->OnAdd();
    TablesFrm->ta_ButCommit->click();
    Shot(TablesFrm, QStringLiteral("tables-water-check"));
    // A name longer than its column reaches the commit: nothing is stored, the row is named.
    const int row = TablesFrm->ta_Grid->Rows();
    TablesFrm->ta_Grid->SetCell(2, row, QStringLiteral("05.05.2024"));
    TablesFrm->ta_Grid->SetCell(3, row, QString(45, QLatin1Char('x')));
    TablesFrm->ta_Grid->SetCell(4, row, QStringLiteral("1"));
    TablesFrm->ta_ButCommit->click();
    TablesFrm->PageControl->setCurrentIndex(tpMicro);
    Shot(TablesFrm, QStringLiteral("tables-micro"));
    TablesFrm->close();

    // Pick mode: a macro level.
    TablesFrm->setWindowTitle(GetDynText(QStringLiteral("TabFrmCaption2")));
    for (int i = 0; i < 3; ++i)
        TablesFrm->PageControl->setTabVisible(i, i == tpLevels);
    TablesFrm->PageControl->setCurrentIndex(tpLevels);
    TablesFrm->tl_Grid->SetGridMode(gmListBox);
    for (QPushButton *b : {TablesFrm->tl_ButNew, TablesFrm->tl_ButDel, TablesFrm->tl_ButCommit,
                           TablesFrm->tl_ButCancel, TablesFrm->tl_ButCancelAll})
        b->hide();
    TablesFrm->tl_ButPaste->move(772, 16);
    TablesFrm->tl_ButClose->move(772, 42);
    TablesFrm->tl_Image->show();
    TablesFrm->FindCultureRow = [](TsGrid &grid) { return qMin(3, grid.Rows()); };
    TablesFrm->show();
    Shot(TablesFrm, QStringLiteral("tables-pick-level"));
    TablesFrm->close();

    // Save dialogs.
    Sql::SelectCultureNames(ds);
    ds.Open();
    for (int r = 0; r < ds.RecordCount(); ++r)
        SaveLevelFrm->L_Combo->addItem(ds.Value(r, 0));
    ds.Close();
    SaveLevelFrm->L_Combo->setCurrentIndex(1);
    SaveLevelFrm->L_Name->setText(english ? QStringLiteral("Spring tomato") : QStringLiteral("Томат весна"));
    const QStringList values{"0,5", "16", "1,5", "1,5", "1,2", "9", "4,5", "2"};
    for (int c = 1; c <= 4; ++c) {
        SaveLevelFrm->L_Grid->SetCell(c, 1, values[c - 1]);
        SaveLevelFrm->L_Grid->SetCell(c, 3, values[c + 3]);
        SaveWaterFrm->W_Grid->SetCell(c, 1, c == 1 ? QStringLiteral("4,2") : QString());
        SaveWaterFrm->W_Grid->SetCell(c, 3, c == 3 ? QStringLiteral("1,5") : QStringLiteral("0,2"));
    }
    SaveLevelFrm->show();
    Shot(SaveLevelFrm, QStringLiteral("save-level"));
    SaveLevelFrm->L_Name->setText(QString(41, QLatin1Char('x')));
    SaveLevelFrm->L_SaveClick();
    SaveWaterFrm->W_Date->setDate(QDate(2024, 5, 6));
    SaveWaterFrm->W_EC->setText(QStringLiteral("0,4"));
    SaveWaterFrm->show();
    Shot(SaveWaterFrm, QStringLiteral("save-water"));
    SaveWaterFrm->W_SaveClick();

    Modal::SetResponder({});
    UnregisterApplicationForms();
    delete SaveWaterFrm;
    delete SaveLevelFrm;
    delete TablesFrm;
    delete MessageFrm;
    return 0;
}
