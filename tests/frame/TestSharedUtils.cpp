#include <QtTest>

#include "frame/SharedUtils.h"

class TestSharedUtils : public QObject
{
    Q_OBJECT
private slots:
    void varToStrComma_data();
    void varToStrComma();
    void pathParts_data();
    void pathParts();
};

void TestSharedUtils::varToStrComma_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed with a point") << QVariant(QStringLiteral("12.5")) << "12,5";
    QTest::newRow("empty cell") << QVariant(QString()) << "";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("every point") << QVariant(QStringLiteral("1.2.3")) << "1,2,3";
    QTest::newRow("number") << QVariant(0.25) << "0,25";
    QTest::newRow("integer") << QVariant(7) << "7";
}

void TestSharedUtils::varToStrComma()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(VarToStrComma(value), text);
}

void TestSharedUtils::pathParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("nameTail");
    QTest::addColumn<QString>("dirHead");
    QTest::newRow("file in folder") << "/opt/Prog/Language/Eng.lng" << "Eng.lng" << "/opt/Prog/Language";
    QTest::newRow("bare name") << "Eng.lng" << "Eng.lng" << "Eng.lng";
    QTest::newRow("trailing slash") << "/opt/Prog/" << "/opt/Prog/" << "/opt/Prog";
    QTest::newRow("in the root") << "/app" << "app" << "";
}

void TestSharedUtils::pathParts()
{
    QFETCH(QString, path);
    QFETCH(QString, nameTail);
    QFETCH(QString, dirHead);
    QCOMPARE(ExtractNameTail(path), nameTail);
    QCOMPARE(ExtractDirHead(path), dirHead);
}

QTEST_APPLESS_MAIN(TestSharedUtils)
#include "TestSharedUtils.moc"
