#include "packs/packs.h"

#include <QTest>

using namespace rescalo;

class TestPacks : public QObject
{
    Q_OBJECT
  private slots:
    void derivedTexts_data();
    void derivedTexts();
    void rowsHoldTheirTextsWhole();
    void tagSelectsKindExactly_data();
    void tagSelectsKindExactly();
};

void TestPacks::derivedTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("originalFilename");
    QTest::newRow("rescalo1") << 1 << u"N\u00BA1"_qs << "1.00.0003"
                              << "rescalo1.Exe";
    QTest::newRow("rescalo2") << 2 << u"N\u00BA2"_qs << "1.00.0006"
                              << "rescalo2.Exe";
    QTest::newRow("rescalo4") << 4 << u"N\u00BA4"_qs << "1.00.0009"
                              << "rescalo4.Exe";
    QTest::newRow("rescalo5") << 5 << u"N\u00BA5"_qs << "1.00.0009"
                              << "rescalo5.Exe";
    QTest::newRow("rescalo6") << 6 << u"N\u00BA6"_qs << "1.00.0012"
                              << "rescalo6.Exe";
    QTest::newRow("rescalo7") << 7 << u"N\u00BA7"_qs << "1.00.0016"
                              << "rescalo7.Exe";
}

void TestPacks::derivedTexts()
{
    QFETCH(int, number);
    QFETCH(QString, numero);
    QFETCH(QString, fileVersion);
    QFETCH(QString, originalFilename);
    const PackDefinition& pack = packNumbered(number);
    const QString caption = QString::fromStdString(numeroCaption(pack));
    QCOMPARE(caption, numero);
    QVERIFY(!caption.contains(QChar(0x00B0))); // a degree sign would be another text
    QCOMPARE(QString::fromStdString(fileVersionText(pack)), fileVersion);
    QCOMPARE(QString::fromStdString(rescalo::originalFilename(pack)), originalFilename);
}

// The accented texts must survive as UTF-8, and the rescalo7 key differs from its description.
void TestPacks::rowsHoldTheirTextsWhole()
{
    const auto text = [](std::string_view s) {
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    };
    QCOMPARE(text(packNumbered(2).description), u"Este Item Restabelece o Piloto: Sa\u00FAde"_qs);
    QCOMPARE(text(packNumbered(1).notFoundText),
             u"O CPU2 n\u00E3o se encontra em condi\u00E7\u00F5es de repara\u00E7\u00E3o."_qs);
    QCOMPARE(text(packNumbered(7).itemKey), u"Eng. Sistemas"_qs);
    QCOMPARE(text(packNumbered(7).notFoundText), u"N\u00E3o existe Eng. Sistemas a bordo."_qs);
    QVERIFY(text(packNumbered(7).description).contains(u"Engenheiro Sistemas"_qs));
}

void TestPacks::tagSelectsKindExactly_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::newRow("Pacote1") << "Pacote1" << 1;
    QTest::newRow("Pacote2") << "Pacote2" << 2;
    QTest::newRow("Pacote3") << "Pacote3" << 3;
    QTest::newRow("lower case") << "pacote1" << 0;
    QTest::newRow("trailing blank") << "Pacote1 " << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestPacks::tagSelectsKindExactly()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    const QByteArray utf8 = tag.toUtf8();
    QCOMPARE(int(kindOfTag(std::string_view(utf8.constData(), std::size_t(utf8.size())))), kind);
}

QTEST_APPLESS_MAIN(TestPacks)
#include "tst_packs.moc"
