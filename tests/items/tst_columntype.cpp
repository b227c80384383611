/*
 * Checks, row by row, what ColumnType::fromDeclaration makes of a declared SQL column type: which
 * values it accepts and whether it stores each one as an integer or as text. It also checks that
 * every refusal is thrown as a DatabaseError carrying SQLite's generic error code. Each row gives
 * a declaration, a value and the expected rendering, which is left empty for a refusal.
 */
#include "items/columntype.h"
#include "items/databaseerror.h"

#include <QTest>

using namespace rescalo;

class TestColumnType : public QObject
{
    Q_OBJECT
  private slots:
    void declarationDecidesWhatIsStored_data();
    void declarationDecidesWhatIsStored();
};

void TestColumnType::declarationDecidesWhatIsStored_data()
{
    QTest::addColumn<QString>("declaredType");
    QTest::addColumn<QVariant>("value"); // an int is a 16-bit integer, a string a text
    QTest::addColumn<QString>("stored"); // empty when refused

    // The rows pair declarations with values just inside and just outside what they allow.
    // SMALLINT holds 16-bit values, so 32768 (one past 32767) is refused there but kept by
    // INTEGER. Case and blanks in the declaration do not matter, and TEXT with no length takes
    // text of any length.
    QTest::newRow("number text into SMALLINT") << "SMALLINT" << QVariant("100") << "integer:100";
    QTest::newRow("letter into SMALLINT") << "SMALLINT" << QVariant("S") << "";
    QTest::newRow("empty text into SMALLINT") << "SMALLINT" << QVariant("") << "";
    QTest::newRow("decimal into SMALLINT") << "SMALLINT" << QVariant("1.5") << "";
    QTest::newRow("beyond SMALLINT") << "smallint" << QVariant("32768") << "";
    QTest::newRow("beyond SMALLINT, INTEGER") << "INTEGER" << QVariant("32768") << "integer:32768";
    QTest::newRow("letter into INTEGER") << "INTEGER" << QVariant("S") << "";
    QTest::newRow("one letter into TEXT(1)") << "TEXT(1)" << QVariant("S") << "text:S";
    QTest::newRow("two letters into TEXT(1)") << "TEXT(1)" << QVariant("SS") << "";
    QTest::newRow("two letters into VARCHAR(1)") << "VARCHAR(1)" << QVariant("SS") << "";
    QTest::newRow("length with blanks") << "varchar ( 2 )" << QVariant("SS") << "text:SS";
    // Length counts characters, not UTF-8 bytes: é takes two bytes yet fits TEXT(1).
    QTest::newRow("accented letter is one character")
        << "TEXT(1)" << QVariant(QStringLiteral("\u00E9")) << QStringLiteral("text:\u00E9");
    // An integer offered to a text column is judged by its rendered length: 100 is three
    // characters, so TEXT(1) refuses it and TEXT(3) keeps it as the text 100.
    QTest::newRow("integer into TEXT(1)") << "TEXT(1)" << QVariant(100) << "";
    QTest::newRow("integer into TEXT(3)") << "TEXT(3)" << QVariant(100) << "text:100";
    QTest::newRow("long text, no length") << "TEXT" << QVariant("Activado") << "text:Activado";
    // REAL keeps numeric text as text, while the integer types convert it, and it still refuses a
    // letter.
    QTest::newRow("number text into REAL") << "REAL" << QVariant("12.5") << "text:12.5";
    QTest::newRow("letter into REAL") << "DOUBLE" << QVariant("S") << "";
    QTest::newRow("anything, no type") << "" << QVariant("S") << "text:S";
}

void TestColumnType::declarationDecidesWhatIsStored()
{
    QFETCH(QString, declaredType);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    const ColumnType type = ColumnType::fromDeclaration(declaredType.toStdString());
    try {
        // An int variant goes through the 16-bit overload, the way packs write Estado or Saude;
        // any other variant goes through the string overload. All the int values in the rows fit
        // 16 bits.
        const FieldValue accepted = value.typeId() == QMetaType::Int
                                        ? type.accept(std::int16_t(value.toInt()))
                                        : type.accept(value.toString().toStdString());
        // Renders the result in the same type:text form that the expected column uses.
        const QString rendered =
            std::holds_alternative<std::int64_t>(accepted)
                ? "integer:" + QString::number(std::get<std::int64_t>(accepted))
                : "text:" + QString::fromStdString(std::get<std::string>(accepted));
        QCOMPARE(rendered, stored);
    } catch (const DatabaseError& error) {
        QVERIFY2(stored.isEmpty(), error.what());
        QCOMPARE(error.code(), 1); // SQLITE_ERROR
    }
}

// The tests run without any Qt application object.
QTEST_APPLESS_MAIN(TestColumnType)
#include "tst_columntype.moc"
