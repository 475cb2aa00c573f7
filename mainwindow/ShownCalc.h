#pragma once
// What the main window shows of one calculation, as the texts it shows: the record the archive
// saves from and the printed report is filled from, free of the window's widgets.

#include <QList>
#include <QString>
#include <QStringList>

#include "mainwindow/ArchCodecs.h"

struct TShownCalc {
    QString hoz;                         // label_hoz: the organisation
    QString name;                        // gb1_name
    QString date;                        // gb1_date, as its text (dd.MM.yyyy)
    QString ceh, teplic, culture;        // the combos' texts; empty when nothing is chosen
    QString cehKey, teplicKey, cultureKey; // the keys of those items; empty when nothing is chosen
    QString labelTeplic, labelCulture, labelDate; // captions of gb1_label3, gb1_label4, gb1_label5

    // gb2_Grid1: heading and labels of column 1, then rows 1..3 (target, water, to add) of the
    // value columns 2..9 (HCO3, NO3, P, S, NH4, K, Ca, Mg).
    QString macroHeading;
    QStringList macroLabels;             // 3 texts
    QList<QStringList> macro;            // 3 rows of 8 texts
    QString anionSum, cationSum;         // gb2_Grid2 row 1
    QString waterEc;                     // gb2_Grid2 cell (2, 2)
    // gb2_Grid3: heading and label of column 1, then the value columns 2..7 (Fe, Mn, Zn, B, Cu, Mo).
    QString microHeading;
    QString microLabel;
    QStringList micro;                   // 6 texts
    QString ph;                          // gb2_Grid4 cell (1, 1)

    // The result.
    QString ec;                          // gb4_LabelECVal: water plus fertilizers
    QString ec1;                         // gb4_LabelECVal1: added by the fertilizers
    QString price;                       // gb4_LabelPriceN
    QString mistake;                     // gb4_LabelMistakeVal
    QString resultsCaption;              // GroupBox_4's title, with stock volume and dilution
    QString tankALabel, tankBLabel, tankCLabel; // gb4_tankA, gb4_tankB, gb4_tankC
    QList<TTankRow> tankA, tankB;        // every row of gb4_Grid1 and gb4_Grid2, empty ones too
    QString acidName, acidAmount;        // gb4_Grid3 rows 2 and 3
};

// Whether the inputs hold anything a new calculation does not: a name, a target, a water analysis
// (its EC other than 0), a micro level, a pH other than `defaultPh` (the one a new calculation
// takes), or tank C's acid or its amount. The date and the department, greenhouse and culture
// chosen do not count: they are chosen again in a moment, nothing typed is lost with them.
bool InputsTyped(const TShownCalc &calc, const QString &defaultPh);

// The results caption for a stock-tank volume and a dilution, as texts: " Распределение по бакам
// (на" + " " + volume + " " + "л маточного раствора, разбавление 1:" + dilution + ") ", in the
// language loaded.
QString ResultsCaption(const QString &bak, const QString &razb);
