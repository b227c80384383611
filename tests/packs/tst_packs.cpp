/*
 * Checks the seven pack definitions against a table written out by hand: each field, the caption,
 * version and file-name texts, that each built program file holds its own pack's texts and no
 * other pack's, and that tag lookup accepts only exact tags. The first two tests share the same
 * data rows from addRowNumbers, one per table row. No application object is created for them.
 */
#include "packs/packs.h"

#include <QFile>
#include <QTest>

using namespace rescalo;

namespace
{

// The seven rows as players read them, written out here rather than taken from the packs, so
// that a changed letter or accent in a pack fails.
struct Row {
    int number;
    const char* programName;
    const char* tag;
    int kind;
    const char* description;
    const char* itemKey;
    const char* successText;
    const char* notFoundText;
    int label5Left;
    int revision;
    const char* numero;
    const char* fileVersion;
    const char* originalFilename;
};

// Tests reach a row by its index, but each row is matched to its pack through number, so the
// table's order does not choose the pack.
const Row rows[] = {
    {1, "rescalo1", "Pacote2", 2, "Este Item Repara o CPU2", "CPU2", "CPU2 Reparado.",
     "O CPU2 não se encontra em condições de reparação.", 360, 3, "Nº1", "1.00.0003",
     "rescalo1.Exe"},
    {2, "rescalo2", "Pacote1", 1, "Este Item Restabelece o Piloto: Saúde", "Piloto",
     "Piloto Restabelecido.", "Não existe Piloto a bordo.", 240, 6, "Nº2", "1.00.0006",
     "rescalo2.Exe"},
    {3, "rescalo3", "Pacote2", 2, "Este Item Repara o CPU1", "CPU1", "CPU1 Reparado.",
     "O CPU1 não se encontra em condições de reparação.", 240, 7, "Nº3", "1.00.0007",
     "rescalo3.Exe"},
    {4, "rescalo4", "Pacote3", 3, "Este Item Repara o SV1", "SV1", "SV1 Reparado.",
     "O SV1 não se encontra em condições de reparação.", 240, 9, "Nº4", "1.00.0009",
     "rescalo4.Exe"},
    {5, "rescalo5", "Pacote3", 3, "Este Item Repara o SV2", "SV2", "SV2 Reparado.",
     "O SV2 não se encontra em condições de reparação.", 360, 9, "Nº5", "1.00.0009",
     "rescalo5.Exe"},
    {6, "rescalo6", "Pacote3", 3, "Este Item Repara o IA", "IA", "IA Reparado.",
     "O IA não se encontra em condições de reparação.", 360, 12, "Nº6", "1.00.0012",
     "rescalo6.Exe"},
    {7, "rescalo7", "Pacote1", 1, "Este Item Restabelece o Engenheiro Sistemas: Saúde",
     "Eng. Sistemas", "Eng. Sistemas Restabelecido.", "Não existe Eng. Sistemas a bordo.", 360, 16,
     "Nº7", "1.00.0016", "rescalo7.Exe"},
};

QString text(std::string_view s)
{
    // The explicit length means views need not end with a null, and UTF-8 keeps accented letters
    // such as "ã" equal to the table's literals.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void addRowNumbers()
{
    QTest::addColumn<int>("row");
    // Each row index becomes one data row tagged with the program name, so "rescalo3" carries
    // index 2.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        QTest::newRow(rows[i].programName) << int(i);
}

} // namespace

class TestPacks : public QObject
{
    Q_OBJECT
  private slots:
    void rowsAsWritten_data() { addRowNumbers(); }
    void rowsAsWritten();
    void programFileHoldsOnlyItsOwnPack_data() { addRowNumbers(); }
    void programFileHoldsOnlyItsOwnPack();
    void tagSelectsKindExactly_data();
    void tagSelectsKindExactly();
};

void TestPacks::rowsAsWritten()
{
    QFETCH(int, row);
    const Row& expected = rows[row];
    // The pack is looked up by the expected number rather than by position, so a pack filed under
    // the wrong number fails here.
    const PackDefinition& pack = packNumbered(expected.number);
    QCOMPARE(pack.packNumber, expected.number);
    QCOMPARE(text(pack.programName), expected.programName);
    QCOMPARE(text(pack.packTag), expected.tag);
    QCOMPARE(int(pack.kind), expected.kind);
    QCOMPARE(text(pack.description), expected.description);
    QCOMPARE(text(pack.itemKey), expected.itemKey);
    QCOMPARE(text(pack.successText), expected.successText);
    QCOMPARE(text(pack.notFoundText), expected.notFoundText);
    QCOMPARE(pack.label5Left, expected.label5Left);
    QCOMPARE(int(pack.versionRevision), expected.revision);

    const QString caption = QString::fromStdString(numeroCaption(pack));
    QCOMPARE(caption, expected.numero);
    QVERIFY(!caption.contains(QChar(0x00B0))); // a degree sign would be another text
    QCOMPARE(QString::fromStdString(fileVersionText(pack)), expected.fileVersion);
    QCOMPARE(QString::fromStdString(rescalo::originalFilename(pack)), expected.originalFilename);
}

// A program knows its own item and none of the others': their texts are nowhere in its file.
void TestPacks::programFileHoldsOnlyItsOwnPack()
{
    QFETCH(int, row);
    const Row& program = rows[row];
    // The file is the built program named by the row, e.g. "<binary dir>/rescalo4", and must exist
    // and open for reading.
    QFile file(QStringLiteral(RESCALO_BINARY_DIR "/%1").arg(program.programName));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    for (const Row& other : rows) {
        const bool own = other.number == program.number;
        // Each text is searched as raw UTF-8 bytes and must be found exactly when the row is the
        // program's own; a failure reads like "holds rescalo2 \"Piloto Restabelecido.\"".
        for (const char* shown : {other.description, other.successText, other.notFoundText})
            QVERIFY2(bytes.contains(shown) == own,
                     qPrintable(QStringLiteral("%1 %2 \"%3\"")
                                    .arg(own ? "lacks" : "holds", other.programName, shown)));
    }
}

void TestPacks::tagSelectsKindExactly_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("kind");
    QTest::newRow("Pacote1") << "Pacote1" << 1;
    QTest::newRow("Pacote2") << "Pacote2" << 2;
    QTest::newRow("Pacote3") << "Pacote3" << 3;
    // Any text that is not exactly one of the three tags gives kind 0, so case and trailing blanks
    // matter.
    QTest::newRow("lower case") << "pacote1" << 0;
    QTest::newRow("trailing blank") << "Pacote1 " << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestPacks::tagSelectsKindExactly()
{
    QFETCH(QString, tag);
    QFETCH(int, kind);
    const QByteArray utf8 = tag.toUtf8();
    // The size comes from the UTF-8 bytes rather than the character count, and the view carries no
    // terminating null.
    QCOMPARE(int(kindOfTag(std::string_view(utf8.constData(), std::size_t(utf8.size())))), kind);
}

// No application object is created, so none of these tests may need one.
QTEST_APPLESS_MAIN(TestPacks)
#include "tst_packs.moc"
