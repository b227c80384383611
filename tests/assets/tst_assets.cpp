/*
 * Checks the program's embedded assets and the files that produce them. The two sounds are parsed
 * as RIFF/WAVE images and probed with a single-frequency Fourier sum, while the slot bitmaps and
 * the icon are checked field by field against their DIB headers. The DIB decoder is also fed
 * hand-built and broken inputs. Program files are searched for the same resource bytes, and their
 * version block is walked as a tree and compared with buildVersionBlock. initTestCase first runs
 * makeassets into a temporary folder, and the last two tests compare that output with the assets
 * kept in the source tree: exactly for sounds, within a pixel tolerance for pictures.
 */
#include "assets/dibdecoder.h"
#include "assets/littleendian.h"
#include "assets/resources.h"
#include "assets/versionblock.h"
#include "packs/packs.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

using namespace rescalo;

namespace
{

// Wraps the bytes of a span in a QByteArray so they can be compared or searched with QByteArray
// calls; the pointer-and-size constructor copies them.
QByteArray bytesOf(std::span<const std::byte> span)
{
    return QByteArray(reinterpret_cast<const char*>(span.data()), qsizetype(span.size()));
}

// The reverse view: a span over the array's own storage, usable only while that QByteArray lives
// and is not modified.
std::span<const std::byte> spanOf(const QByteArray& bytes)
{
    return std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
}

// Reads four bytes at `at` as Latin-1 text, the form RIFF chunk ids and list types take; subspan
// needs at + 4 to lie within the span.
QString fourCc(std::span<const std::byte> bytes, std::size_t at)
{
    return QString::fromLatin1(bytesOf(bytes.subspan(at, 4)));
}

// One RIFF chunk: its id ("LIST/INFO" for lists) and its body.
struct Chunk {
    // For a LIST chunk the list type is appended, so findChunk can tell "LIST/INFO" from
    // "LIST/adtl".
    QString id;
    // A view into the parsed buffer, without the 8-byte id-and-size header and without any pad
    // byte.
    std::span<const std::byte> body;
};

// Walks chunk headers from `from` up to `end`; each is a 4-byte id and a 32-bit little-endian
// size, followed by a body padded to an even length. A chunk whose declared body runs past `end`
// stops the walk, so it is left out along with everything after it. Example: a 9-byte body at
// offset 12 moves the cursor to 12 + 8 + 9 + 1 = 30.
std::vector<Chunk> riffChunks(std::span<const std::byte> riff, std::size_t from, std::size_t end)
{
    std::vector<Chunk> chunks;
    // at + 8 <= end makes sure a whole header fits before its size is read.
    for (std::size_t at = from; at + 8 <= end;) {
        const std::uint32_t size = readLe32(riff, at + 4);
        if (at + 8 + size > end)
            break;
        Chunk chunk{fourCc(riff, at), riff.subspan(at + 8, size)};
        // A list carries its type in its first four body bytes, which also stay in the body.
        if (chunk.id == "LIST")
            chunk.id += "/" + fourCc(riff, at + 8);
        chunks.push_back(chunk);
        // The pad byte after an odd body is not counted in size, so it is skipped here.
        at += 8 + size + size % 2;
    }
    return chunks;
}

// Returns the first chunk with that id, or null; the pointer refers into the vector and is valid
// only while the vector lives.
const Chunk* findChunk(const std::vector<Chunk>& chunks, const QString& id)
{
    for (const Chunk& chunk : chunks)
        if (chunk.id == id)
            return &chunk;
    return nullptr;
}

// Converts 16-bit signed little-endian PCM to doubles in [-1, 1), ignoring a trailing odd byte.
// Example: the bytes 00 80 read as 0x8000, which casts to -32768 and gives -1.0.
std::vector<double> samplesOf(std::span<const std::byte> data)
{
    std::vector<double> samples;
    for (std::size_t at = 0; at + 2 <= data.size(); at += 2)
        samples.push_back(double(std::int16_t(readLe16(data, at))) / 32768.0);
    return samples;
}

// Correlates the samples with a cosine and a sine at `frequency`, which is a single bin of a
// discrete Fourier transform, and returns the magnitude divided by the sample count. Over many
// periods, a pure tone of amplitude A at that frequency gives about A/2.
double amplitudeAt(const std::vector<double>& samples, double rate, double frequency)
{
    double re = 0;
    double im = 0;
    // Phase advance per sample in radians: 260 Hz at 22050 Hz gives about 0.074.
    const double step = 2 * std::numbers::pi * frequency / rate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        re += samples[i] * std::cos(step * double(i));
        im += samples[i] * std::sin(step * double(i));
    }
    return std::hypot(re, im) / double(samples.size());
}

// The frequency with the largest amplitude between `from` and `to`, in 10 Hz steps.
double strongestFrequency(const std::vector<double>& samples, double rate, double from, double to)
{
    // The negative starting amplitude makes the first probe always win. Only a strictly larger
    // amplitude replaces the best, so ties keep the lower frequency.
    double best = from;
    double bestAmplitude = -1;
    // The step is a fixed 10 Hz, so the result is always from + 10k; a tone lying between steps is
    // reported at a neighbouring step.
    for (double f = from; f <= to; f += 10) {
        const double amplitude = amplitudeAt(samples, rate, f);
        if (amplitude > bestAmplitude) {
            best = f;
            bestAmplitude = amplitude;
        }
    }
    return best;
}

// Root mean square of `count` samples starting at `from`; indexing is unchecked, so the caller
// keeps from + count within the vector.
double rms(const std::vector<double>& samples, std::size_t from, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / double(count));
}

// A sound's chunk list with its rate and samples; rate stays 0 and samples stay empty when no "fmt
// " or "data" chunk is found.
struct WaveImage {
    std::vector<Chunk> chunks;
    std::uint32_t rate = 0;
    std::vector<double> samples;
};

// Reads the RIFF size at offset 4 and walks chunks from offset 12, past "RIFF", the size and
// "WAVE". Bytes beyond 8 + size, such as the click's trailing zeros, are excluded, and the end is
// clamped to the buffer when the declared size is larger. The rate is the 32-bit field at offset 4
// of the format body.
WaveImage readWave(std::span<const std::byte> resource)
{
    WaveImage wave;
    const std::size_t end = 8 + readLe32(resource, 4);
    wave.chunks = riffChunks(resource, 12, std::min(end, resource.size()));
    if (const Chunk* format = findChunk(wave.chunks, "fmt "))
        wave.rate = readLe32(format->body, 4);
    if (const Chunk* data = findChunk(wave.chunks, "data"))
        wave.samples = samplesOf(data->body);
    return wave;
}

// A node of a VS_VERSIONINFO tree.
struct VersionNode {
    // The node's whole size in bytes, including header, key, value and children; a child reading
    // zero ends its parent's child walk.
    std::uint16_t length = 0;
    // Counted in UTF-16 units for text nodes (type 1) and in bytes otherwise, as converted in
    // readVersionNode.
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;
    QString key;
    std::span<const std::byte> value;
    std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
std::size_t alignedTo32Bits(std::size_t at)
{
    return (at + 3) / 4 * 4;
}

// Parses one node at `start`: three 16-bit fields, a null-terminated UTF-16 key, padding to 32
// bits, the value, padding again, then children until start + length. Each child is read
// recursively, and the cursor moves past that child's own length, aligned, so siblings are located
// by their lengths rather than by scanning.
VersionNode readVersionNode(std::span<const std::byte> block, std::size_t start)
{
    VersionNode node;
    node.length = readLe16(block, start);
    node.valueLength = readLe16(block, start + 2);
    node.type = readLe16(block, start + 4);
    std::size_t at = start + 6;
    for (std::uint16_t c; (c = readLe16(block, at)) != 0 && at < block.size(); at += 2)
        node.key += QChar(c);
    // Steps over the key's null terminator before aligning.
    at = alignedTo32Bits(at + 2);
    // Text values count UTF-16 units, binary ones bytes.
    const std::size_t valueBytes = node.type == 1 ? node.valueLength * 2u : node.valueLength;
    // Both the start and the size are clamped to the block, so a value reaching past the end is
    // cut short instead of overrunning subspan.
    node.value = block.subspan(std::min(at, block.size()),
                               std::min(valueBytes, block.size() - std::min(at, block.size())));
    at = alignedTo32Bits(at + valueBytes);
    const std::size_t end = start + node.length;
    while (at < end && at < block.size()) {
        node.children.push_back(readVersionNode(block, at));
        // A zero-length child would never advance the cursor, so the walk ends there.
        if (node.children.back().length == 0)
            break;
        at = alignedTo32Bits(at + node.children.back().length);
    }
    return node;
}

// Builds text from the value's UTF-16 units and drops every null unit, so the terminator counted
// in valueLength does not appear in the result.
QString textValue(const VersionNode& node)
{
    QString text;
    for (std::size_t at = 0; at + 2 <= node.value.size(); at += 2)
        if (const std::uint16_t c = readLe16(node.value, at); c != 0)
            text += QChar(c);
    return text;
}

// Reads the built program named rescalo plus the number from the build folder; a missing or
// unreadable file yields an empty array, which the callers check.
QByteArray programFile(int number)
{
    QFile file(QStringLiteral(RESCALO_BINARY_DIR "/rescalo%1").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Turns an ASCII key into UTF-16 little-endian bytes by following each character with a zero byte,
// the form keys take inside the version block; "VS" becomes 'V', 0, 'S', 0.
QByteArray utf16Key(const char* key)
{
    QByteArray bytes;
    for (const char* c = key; *c != 0; ++c)
        bytes.append(*c).append('\0');
    return bytes;
}

// The block of a program file, found by its key and cut to its wLength.
QByteArray versionBlockIn(const QByteArray& program)
{
    // The key sits 6 bytes after its node's start, behind wLength, wValueLength and wType, so a
    // match nearer the start than that cannot have a header.
    const qsizetype key = program.indexOf(utf16Key("VS_VERSION_INFO"));
    if (key < 6)
        return {};
    // The wLength at the node's start is the block's size, so mid cuts out exactly the root node.
    const auto length = readLe16(spanOf(program), std::size_t(key - 6));
    return program.mid(key - 6, length);
}

// The sixteen colours the icons may use, as opaque QRgb values in palette order; programIcon
// compares the icon's colour table against them entry by entry.
constexpr QRgb windowsPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// An exact match including alpha, so only opaque palette colours pass.
bool inWindowsPalette(QRgb colour)
{
    return std::find(std::begin(windowsPalette), std::end(windowsPalette), colour) !=
           std::end(windowsPalette);
}

// The share of pixels whose Qt grey level is above 24, used to check that a picture is not mostly
// black; 2000 lit pixels out of 10000 give 0.2.
double shareNotBlack(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 24)
                ++lit;
    return double(lit) / (image.width() * image.height());
}

// A 24-bit DIB of 2 x 2 pixels: rows of 6 bytes padded to 8, stored in the given order.
Bytes twoByTwoDib(std::int32_t height, std::uint16_t bitCount = 24, std::uint32_t compression = 0)
{
    Bytes dib;
    // The 40-byte BITMAPINFOHEADER: size, width 2, and the height as given (positive for
    // bottom-up, negative for top-down), followed by one plane, the bit count and the compression.
    appendLe32(dib, 40);
    appendLe32(dib, 2);
    appendLe32(dib, std::uint32_t(height));
    appendLe16(dib, 1);
    appendLe16(dib, bitCount);
    appendLe32(dib, compression);
    // Five zeros fill the image size, both resolutions and both colour counts, completing the 40
    // bytes.
    for (int i = 0; i < 5; ++i)
        appendLe32(dib, 0);
    // First stored row: blue, green; second: red, white (BGR order), each padded by two zeros.
    for (unsigned value :
         {255u, 0u, 0u, 0u, 255u, 0u, 0u, 0u, 0u, 0u, 255u, 255u, 255u, 255u, 0u, 0u})
        dib.push_back(std::byte(value));
    return dib;
}

// Adds one row per pack definition, named by its program name and carrying its pack number.
void addProgramRows()
{
    QTest::addColumn<int>("number");
    for (const PackDefinition& pack : packDefinitions)
        QTest::newRow(pack.programName.data()) << pack.packNumber;
}

} // namespace

// QTest runs initTestCase before any test, so regenerated_ is filled before the regeneration tests
// read it; the other slots then run in declaration order.
class TestAssets : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void soundLayout_data();
    void soundLayout();
    void clickMarksItsWholeDataAsOneRegion();
    void soundFrequencies_data();
    void soundFrequencies();
    void dropToneBeatsFiveTimesASecond();
    void clickIsSteadyFromFirstToLastSample();
    void slotBitmaps_data();
    void slotBitmaps();
    void unknownIdsAndTypesFindNothing_data();
    void unknownIdsAndTypesFindNothing();
    void programIcon();
    void dibRowsPaddedAndOrdered_data();
    void dibRowsPaddedAndOrdered();
    void malformedDibsDecodeToNull_data();
    void malformedDibsDecodeToNull();
    void windowPictures_data();
    void windowPictures();
    // Both program-file tests take their rows from addProgramRows, so they cover the same packs.
    void programFilesCarryTheSameAssets_data() { addProgramRows(); }
    void programFilesCarryTheSameAssets();
    void programFilesCarryTheirVersionBlock_data() { addProgramRows(); }
    void programFilesCarryTheirVersionBlock();
    void regeneratedAssetsAreTheCommittedFiles();
    void regeneratedFileMatches_data();
    void regeneratedFileMatches();

  private:
    // QTemporaryDir deletes the folder when the test object is destroyed.
    QTemporaryDir regenerated_; // what makeassets makes now
};

void TestAssets::soundLayout_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("resourceBytes");
    QTest::addColumn<int>("riffSize");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("sampleCount");
    QTest::addColumn<QStringList>("chunkIds");
    // For the click, 20342 + 8 = 20350, two bytes short of the 20352-byte resource, which leaves
    // the two trailing zeros; for the drop, 141212 + 8 equals the resource size exactly.
    QTest::newRow("10 click") << 10 << 20352 << 20342 << 44100 << 10063
                              << QStringList{"fmt ", "data", "LIST/INFO", "cue ", "LIST/adtl"};
    QTest::newRow("11 drop") << 11 << 141220 << 141212 << 22050 << 70528
                             << QStringList{"fmt ", "data", "LIST/INFO"};
}

void TestAssets::soundLayout()
{
    QFETCH(int, id);
    QFETCH(int, resourceBytes);
    QFETCH(int, riffSize);
    QFETCH(int, rate);
    QFETCH(int, sampleCount);
    QFETCH(QStringList, chunkIds);
    // Sounds are looked up under a named resource type instead of a ResourceType value.
    const auto sound = findResource(std::uint16_t(id), "JQX_SOUND");
    QCOMPARE(qsizetype(sound.size()), qsizetype(resourceBytes));
    QCOMPARE(fourCc(sound, 0), "RIFF");
    QCOMPARE(readLe32(sound, 4), std::uint32_t(riffSize));
    QCOMPARE(fourCc(sound, 8), "WAVE");
    // What lies after the RIFF image must be zeros (two of them for the click).
    for (std::size_t at = std::size_t(riffSize) + 8; at < sound.size(); ++at)
        QCOMPARE(std::to_integer<int>(sound[at]), 0);

    // The walk stops at the RIFF end so the trailing zeros are not read as a chunk header.
    const auto chunks = riffChunks(sound, 12, std::size_t(riffSize) + 8);
    QStringList ids;
    for (const Chunk& chunk : chunks)
        ids << chunk.id;
    QCOMPARE(ids, chunkIds);
    // Adds up each chunk's header, body and pad byte from offset 12; a total of riffSize + 8 means
    // the chunks fill the RIFF image with no gap or leftover.
    std::size_t covered = 12;
    for (const Chunk& chunk : chunks)
        covered += 8 + chunk.body.size() + chunk.body.size() % 2;
    QCOMPARE(covered, std::size_t(riffSize) + 8);

    // The format chunk must come first and be the 16-byte PCM form; offsets 8, 12 and 14 hold the
    // byte rate, block align and bits per sample, so the byte rate of 16-bit mono is rate × 2.
    const auto format = chunks[0].body;
    QCOMPARE(format.size(), std::size_t(16));
    QCOMPARE(readLe16(format, 0), 1); // PCM
    QCOMPARE(readLe16(format, 2), 1); // mono
    QCOMPARE(readLe32(format, 4), std::uint32_t(rate));
    QCOMPARE(readLe32(format, 8), std::uint32_t(rate * 2));
    QCOMPARE(readLe16(format, 12), 2);
    QCOMPARE(readLe16(format, 14), 16);
    // At two bytes a sample, 10063 samples give a 20126-byte data chunk.
    QCOMPARE(chunks[1].body.size(), std::size_t(sampleCount) * 2);
}

void TestAssets::clickMarksItsWholeDataAsOneRegion()
{
    // The cue body is a count followed by one point: its id, its position, the chunk id at 12 and
    // its sample offset at 24.
    const auto chunks = readWave(findResource(10, "JQX_SOUND")).chunks;
    const Chunk* cue = findChunk(chunks, "cue ");
    const Chunk* associated = findChunk(chunks, "LIST/adtl");
    QVERIFY(cue && associated);
    QCOMPARE(readLe32(cue->body, 0), 1u); // one cue point
    // The cue point's id, which both the ltxt and labl entries must refer to.
    const std::uint32_t name = readLe32(cue->body, 4);
    QCOMPARE(readLe32(cue->body, 8), 0u); // position
    QCOMPARE(fourCc(cue->body, 12), "data");
    QCOMPARE(readLe32(cue->body, 24), 0u); // sample offset

    // The adtl list body begins with its 4-byte type, so its sub-chunks start at offset 4.
    const auto inner = riffChunks(associated->body, 4, associated->body.size());
    const Chunk* region = findChunk(inner, "ltxt");
    const Chunk* label = findChunk(inner, "labl");
    QVERIFY(region && label);
    QCOMPARE(readLe32(region->body, 0), name);
    // The ltxt length equals the data's sample count, so the labelled region spans the whole
    // sound.
    QCOMPARE(readLe32(region->body, 4), 10063u);
    QCOMPARE(readLe32(label->body, 0), name);
    QVERIFY(label->body.size() > 4);
    QCOMPARE(std::to_integer<int>(label->body.back()), 0); // a null-terminated text
}

void TestAssets::soundFrequencies_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("strongest");
    QTest::addColumn<double>("otherFrom");
    QTest::addColumn<double>("otherTo");
    QTest::addColumn<double>("other");
    // The second tone is looked for away from the first, where it must stand out.
    QTest::newRow("10 beep") << 10 << 4250.0 << 500.0 << 3000.0 << 1400.0;
    QTest::newRow("11 drop") << 11 << 260.0 << 1500.0 << 4000.0 << 2200.0;
}

void TestAssets::soundFrequencies()
{
    QFETCH(int, id);
    QFETCH(double, strongest);
    QFETCH(double, otherFrom);
    QFETCH(double, otherTo);
    QFETCH(double, other);
    const WaveImage wave = readWave(findResource(std::uint16_t(id), "JQX_SOUND"));
    const double rate = wave.rate;
    // The search stops at 6 kHz or half the rate, whichever is lower; for the drop's 22050 Hz that
    // is 6000, since half is 11025.
    const double top = strongestFrequency(wave.samples, rate, 100, std::min(6000.0, rate / 2));
    // 60 Hz is six search steps; the second peak is allowed 200 Hz.
    QVERIFY2(std::abs(top - strongest) <= 60, qPrintable(QString::number(top)));
    const double second = strongestFrequency(wave.samples, rate, otherFrom, otherTo);
    QVERIFY2(std::abs(second - other) <= 200, qPrintable(QString::number(second)));
    // The second peak must be weaker than the first, yet more than five times the amplitude at a
    // probe between them: (1400 + 4250) / 2 + 35 = 2860 Hz for the beep, and (2200 + 260) / 2 + 35
    // = 1265 Hz for the drop.
    QVERIFY(amplitudeAt(wave.samples, rate, second) < amplitudeAt(wave.samples, rate, top));
    // A real tone, not the floor of the band: well above a frequency between the two.
    QVERIFY(amplitudeAt(wave.samples, rate, second) >
            5 * amplitudeAt(wave.samples, rate, (other + strongest) / 2 + 35));
}

void TestAssets::dropToneBeatsFiveTimesASecond()
{
    const WaveImage wave = readWave(findResource(11, "JQX_SOUND"));
    // At 22050 Hz a tenth of a second is 2205 samples. The sound is split into 0.2-second periods,
    // and the 260 Hz amplitude is summed separately over the first and second tenth of each. The
    // first halves must total over 20 times the second: on for 0.1 s, off for 0.1 s, five beats a
    // second.
    const std::size_t tenth = wave.rate / 10;
    double on = 0;
    double off = 0;
    // A last period shorter than two tenths is left out.
    for (std::size_t start = 0; start + 2 * tenth <= wave.samples.size(); start += 2 * tenth) {
        // Each half is passed as a temporary vector built from the iterator range.
        on += amplitudeAt(
            {wave.samples.begin() + long(start), wave.samples.begin() + long(start + tenth)},
            wave.rate, 260);
        off += amplitudeAt({wave.samples.begin() + long(start + tenth),
                            wave.samples.begin() + long(start + 2 * tenth)},
                           wave.rate, 260);
    }
    QVERIFY2(on > 20 * off, qPrintable(QStringLiteral("on %1 off %2").arg(on).arg(off)));
}

void TestAssets::clickIsSteadyFromFirstToLastSample()
{
    const auto samples = readWave(findResource(10, "JQX_SOUND")).samples;
    // The 200-sample RMS in the middle is the reference; the first and last 200 samples must each
    // reach 80% of it, so the click neither fades in nor fades out.
    const double middle = rms(samples, samples.size() / 2, 200);
    QVERIFY(middle > 0.02 && middle < 0.3); // heard, but low
    QVERIFY(rms(samples, 0, 200) > 0.8 * middle);
    QVERIFY(rms(samples, samples.size() - 200, 200) > 0.8 * middle);
}

void TestAssets::slotBitmaps_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("resourceBytes");
    QTest::addColumn<int>("imageBytes");
    // Row sizes: 48 pixels × 3 bytes = 144, already a multiple of 4, × 48 rows = 6912; 67 × 3 =
    // 201, padded to 204, × 68 rows = 13872. Each resource adds the 40-byte header.
    QTest::newRow("20 canister") << 20 << 48 << 48 << 6952 << 6912;
    QTest::newRow("21 medicine jar") << 21 << 67 << 68 << 13912 << 13872;
    QTest::newRow("22 machine parts") << 22 << 67 << 68 << 13912 << 13872;
    QTest::newRow("23 ring device") << 23 << 67 << 68 << 13912 << 13872;
}

void TestAssets::slotBitmaps()
{
    QFETCH(int, id);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, resourceBytes);
    QFETCH(int, imageBytes);
    // A bitmap resource has no file header; its DIB starts with the 40-byte info header.
    const auto dib = findResource(std::uint16_t(id), ResourceType::Bitmap);
    QCOMPARE(qsizetype(dib.size()), qsizetype(resourceBytes));
    QCOMPARE(readLe32(dib, 0), 40u);
    QCOMPARE(std::int32_t(readLe32(dib, 4)), width);
    QCOMPARE(std::int32_t(readLe32(dib, 8)), height); // positive: bottom-up
    QCOMPARE(readLe16(dib, 12), 1);
    QCOMPARE(readLe16(dib, 14), 24);
    QCOMPARE(readLe32(dib, 16), 0u); // BI_RGB
    QCOMPARE(readLe32(dib, 20), std::uint32_t(imageBytes));
    QCOMPARE(readLe32(dib, 24), 2834u);
    QCOMPARE(readLe32(dib, 28), 2834u);
    QCOMPARE(readLe32(dib, 32), 0u); // no colour table
    QCOMPARE(40 + imageBytes, resourceBytes);

    const QImage picture = loadBitmapResource(std::uint16_t(id));
    QCOMPARE(picture.size(), QSize(width, height));
    // The first stored row is the picture's bottom row, its pixels blue, green, red.
    const QRgb bottomLeft = picture.pixel(0, height - 1);
    QCOMPARE(qBlue(bottomLeft), std::to_integer<int>(dib[40]));
    QCOMPARE(qGreen(bottomLeft), std::to_integer<int>(dib[41]));
    QCOMPARE(qRed(bottomLeft), std::to_integer<int>(dib[42]));
    // The row stride comes from the stored image size, padding included: 13872 / 68 = 204.
    const std::size_t rowBytes = std::size_t(imageBytes / height);
    // In a bottom-up DIB the top row is stored last, and its last pixel starts (width - 1) × 3
    // bytes into that row; for 67 × 68 that is 40 + 204 × 67 + 66 × 3 = 13906.
    const std::size_t topRight =
        40 + rowBytes * std::size_t(height - 1) + std::size_t(width - 1) * 3;
    QCOMPARE(picture.pixel(width - 1, 0),
             qRgb(std::to_integer<int>(dib[topRight + 2]), std::to_integer<int>(dib[topRight + 1]),
                  std::to_integer<int>(dib[topRight])));
    // On black, with a subject that fills a good part of the slot.
    QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 0));
    QVERIFY(shareNotBlack(picture) > 0.2);
}

void TestAssets::unknownIdsAndTypesFindNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<int>("type");
    // A type of -1 sends the lookup through a type name; any other value goes through
    // ResourceType.
    QTest::newRow("sound 12") << 12 << "JQX_SOUND" << -1;
    QTest::newRow("sound of another type name") << 10 << "WAVE" << -1;
    QTest::newRow("sound asked as bitmap") << 10 << "" << int(ResourceType::Bitmap);
    QTest::newRow("bitmap 19") << 19 << "" << int(ResourceType::Bitmap);
    QTest::newRow("bitmap 24") << 24 << "" << int(ResourceType::Bitmap);
    QTest::newRow("bitmap asked as icon") << 20 << "" << int(ResourceType::Icon);
    QTest::newRow("icon group 2") << 2 << "" << int(ResourceType::IconGroup);
}

void TestAssets::unknownIdsAndTypesFindNothing()
{
    QFETCH(int, id);
    QFETCH(QString, typeName);
    QFETCH(int, type);
    const QByteArray name = typeName.toLatin1();
    const auto found = type < 0 ? findResource(std::uint16_t(id), name.toStdString())
                                : findResource(std::uint16_t(id), ResourceType(type));
    QVERIFY(found.empty());
    // For bitmap rows, loadBitmapResource must also return a null image when nothing is found.
    if (type == int(ResourceType::Bitmap))
        QVERIFY(loadBitmapResource(std::uint16_t(id)).isNull());
}

void TestAssets::programIcon()
{
    const auto group = findResource(1, ResourceType::IconGroup);
    QCOMPARE(group.size(), std::size_t(20));
    // Group directory: reserved zero, type 1 and one entry. The entry gives width and height 32,
    // 16 colours, a reserved byte, 1 plane, 4 bits, the image's byte count and its resource id.
    QCOMPARE(readLe16(group, 0), 0);
    QCOMPARE(readLe16(group, 2), 1); // icon
    QCOMPARE(readLe16(group, 4), 1); // one entry
    QCOMPARE(std::to_integer<int>(group[6]), 32);
    QCOMPARE(std::to_integer<int>(group[7]), 32);
    QCOMPARE(std::to_integer<int>(group[8]), 16);
    QCOMPARE(std::to_integer<int>(group[9]), 0);
    QCOMPARE(readLe16(group, 10), 1);
    QCOMPARE(readLe16(group, 12), 4);
    QCOMPARE(readLe32(group, 14), 744u);
    QCOMPARE(readLe16(group, 18), 30001);

    const auto image = findResource(30001, ResourceType::Icon);
    // 744 bytes = 40 header + 64 palette + 32 rows × 16 bytes of 4-bit colour + 32 rows × 4 bytes
    // of 1-bit mask.
    QCOMPARE(image.size(), std::size_t(744));
    QCOMPARE(readLe32(image, 0), 40u);
    QCOMPARE(readLe32(image, 4), 32u);
    QCOMPARE(readLe32(image, 8), 64u); // colour image and mask
    QCOMPARE(readLe16(image, 14), 4);
    // The colour table follows the 40-byte header as 16 four-byte entries in blue, green, red,
    // reserved order.
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = 40 + i * 4;
        QCOMPARE(qRgb(std::to_integer<int>(image[at + 2]), std::to_integer<int>(image[at + 1]),
                      std::to_integer<int>(image[at])),
                 windowsPalette[i]);
    }
    // The window's icon picture must be exactly what decodeIconImage makes of this resource.
    QCOMPARE(windowPicture(WindowPicture::Icon), decodeIconImage(image));
}

void TestAssets::dibRowsPaddedAndOrdered_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");
    // Bottom-up, the first stored row (blue, green) is the bottom one, so top-left is red and
    // bottom-right green; top-down keeps the stored order, so top-left is blue and bottom-right
    // white.
    QTest::newRow("bottom-up") << 2 << qRgb(255, 0, 0) << qRgb(0, 255, 0);
    QTest::newRow("top-down") << -2 << qRgb(0, 0, 255) << qRgb(255, 255, 255);
}

void TestAssets::dibRowsPaddedAndOrdered()
{
    QFETCH(int, height);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);
    // decodeDib takes a bare info header followed by pixels, with no file header.
    const QImage image = decodeDib(twoByTwoDib(height));
    QCOMPARE(image.size(), QSize(2, 2));
    QCOMPARE(image.pixel(0, 0), topLeft);
    QCOMPARE(image.pixel(1, 1), bottomRight);
}

void TestAssets::malformedDibsDecodeToNull_data()
{
    QTest::addColumn<QByteArray>("dib");
    // Each row breaks one thing in an otherwise good 56-byte DIB: no bytes at all, a 40-byte
    // header without pixels, a last row one byte short, an unsupported bit count, compression 1,
    // or a height of zero.
    const Bytes good = twoByTwoDib(2);
    const auto asArray = [](const Bytes& bytes) { return bytesOf(bytes); };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << asArray(good).left(40);
    QTest::newRow("last row cut short") << asArray(good).chopped(1);
    QTest::newRow("16 bits a pixel") << asArray(twoByTwoDib(2, 16));
    QTest::newRow("run-length compressed") << asArray(twoByTwoDib(2, 24, 1));
    QTest::newRow("zero height") << asArray(twoByTwoDib(0));
}

void TestAssets::malformedDibsDecodeToNull()
{
    QFETCH(QByteArray, dib);
    QVERIFY(decodeDib(spanOf(dib)).isNull());
}

void TestAssets::windowPictures_data()
{
    QTest::addColumn<WindowPicture>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sixteenColours");
    QTest::newRow("background") << WindowPicture::Background << QSize(480, 360) << false;
    QTest::newRow("pack") << WindowPicture::PackPicture << QSize(67, 68) << false;
    QTest::newRow("strip") << WindowPicture::AnimationStrip << QSize(582, 420) << false;
    QTest::newRow("icon") << WindowPicture::Icon << QSize(32, 32) << true;
    QTest::newRow("drag icon") << WindowPicture::DragIcon << QSize(32, 32) << true;
}

void TestAssets::windowPictures()
{
    QFETCH(WindowPicture, picture);
    QFETCH(QSize, size);
    QFETCH(bool, sixteenColours);
    const QImage image = windowPicture(picture);
    QCOMPARE(image.size(), size);
    // 24-bit pictures are checked for their decoded format and enough non-black area;
    // sixteen-colour ones for transparency and palette colours.
    if (!sixteenColours) {
        QCOMPARE(image.format(), QImage::Format_RGB888); // what a 24-bit file decodes to
        QVERIFY(shareNotBlack(image) > 0.15);
        return;
    }
    // Every opaque pixel must be a palette colour, at least one pixel must be transparent, and the
    // top-left corner must be transparent.
    QVERIFY(image.hasAlphaChannel());
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                ++transparent;
            else
                QVERIFY(inWindowsPalette(pixel));
        }
    QVERIFY(transparent > 0);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestAssets::programFilesCarryTheSameAssets()
{
    QFETCH(int, number);
    const QByteArray program = programFile(number);
    QVERIFY(!program.isEmpty());
    // Each resource must appear byte for byte somewhere in the built program file; an empty lookup
    // fails before the search.
    const std::pair<const char*, std::span<const std::byte>> assets[] = {
        {"sound 10", findResource(10, "JQX_SOUND")},
        {"sound 11", findResource(11, "JQX_SOUND")},
        {"bitmap 20", findResource(20, ResourceType::Bitmap)},
        {"bitmap 21", findResource(21, ResourceType::Bitmap)},
        {"bitmap 22", findResource(22, ResourceType::Bitmap)},
        {"bitmap 23", findResource(23, ResourceType::Bitmap)},
        {"icon image", findResource(30001, ResourceType::Icon)},
    };
    for (const auto& [name, bytes] : assets) {
        QVERIFY2(!bytes.empty(), name);
        QVERIFY2(program.contains(bytesOf(bytes)), name);
    }
}

void TestAssets::programFilesCarryTheirVersionBlock()
{
    QFETCH(int, number);
    const PackDefinition& pack = packNumbered(number);
    const QByteArray program = programFile(number);
    const QByteArray block = versionBlockIn(program);
    QVERIFY(!block.isEmpty());
    // A single key ensures versionBlockIn cannot pick the wrong match; the block must equal what
    // buildVersionBlock makes for this pack.
    QCOMPARE(program.count(utf16Key("VS_VERSION_INFO")), 1);
    QCOMPARE(block, bytesOf(buildVersionBlock(pack)));

    // The tree walk checks the layout independently of the builder: the root's length must cover
    // the whole block, and its 52-byte value holds the 13 32-bit fields checked below.
    const VersionNode root = readVersionNode(spanOf(block), 0);
    QCOMPARE(root.key, "VS_VERSION_INFO");
    QCOMPARE(root.length, block.size());
    QCOMPARE(root.valueLength, 52);
    QCOMPARE(root.type, 0);
    // Only the two revision fields come from the pack definition; the rest are fixed.
    const std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000,
                                     0x00010000, pack.versionRevision,
                                     0x00010000, pack.versionRevision,
                                     0,          0,
                                     4,          1,
                                     0,          0,
                                     0};
    for (std::size_t i = 0; i < 13; ++i)
        QCOMPARE(readLe32(root.value, i * 4), fixed[i]);

    QCOMPARE(root.children.size(), std::size_t(2));
    const VersionNode& strings = root.children[0];
    QCOMPARE(strings.key, "StringFileInfo");
    QCOMPARE(strings.children.size(), std::size_t(1));
    const VersionNode& table = strings.children[0];
    QCOMPARE(table.key, "040904B0");
    const QString version = QString::fromStdString(fileVersionText(pack));
    const QString name =
        QString::fromUtf8(pack.programName.data(), qsizetype(pack.programName.size()));
    // Key and value pairs in table order. Each value's valueLength counts its UTF-16 units plus
    // the terminating null, so a 7-letter value gives 8.
    const QStringList expected{"Comments",         "Rescalo modulo de ajuda ao Zorvath",
                               "CompanyName",      "Rescalo Team",
                               "FileDescription",  "Rescalo",
                               "LegalCopyright",   "Copyright (C) Rescalo Team",
                               "LegalTrademarks",  "Rescalo",
                               "ProductName",      "Rescalo",
                               "FileVersion",      version,
                               "ProductVersion",   version,
                               "InternalName",     name,
                               "OriginalFilename", name + ".Exe"};
    QStringList found;
    for (const VersionNode& entry : table.children) {
        found << entry.key << textValue(entry);
        QCOMPARE(entry.type, 1);
        QCOMPARE(entry.valueLength, textValue(entry).size() + 1); // units, with the null
    }
    QCOMPARE(found, expected);

    // VarFileInfo holds one binary Translation value of two 16-bit fields, which must match the
    // halves of the table key "040904B0".
    const VersionNode& variables = root.children[1];
    QCOMPARE(variables.key, "VarFileInfo");
    QCOMPARE(variables.children.size(), std::size_t(1));
    const VersionNode& translation = variables.children[0];
    QCOMPARE(translation.key, "Translation");
    QCOMPARE(translation.type, 0);
    QCOMPARE(translation.valueLength, 4);
    QCOMPARE(readLe16(translation.value, 0), 0x0409);
    QCOMPARE(readLe16(translation.value, 2), 0x04B0);
}

void TestAssets::initTestCase()
{
    QVERIFY(regenerated_.isValid());
    // Runs makeassets with the temporary folder as its only argument and waits up to 120 s; a
    // timeout, crash or non-zero exit fails initTestCase, and QTest then runs none of the tests.
    QProcess tool;
    tool.start(MAKEASSETS_PATH, {regenerated_.path()});
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
}

void TestAssets::regeneratedAssetsAreTheCommittedFiles()
{
    // Lists the files in the three folders, prefixed with their folder and sorted, so both trees
    // compare regardless of iteration order; subfolders are not entered.
    const auto listed = [](const QString& root) {
        QStringList names;
        for (const QString folder : {"art", "sounds", "slots"}) {
            QDirIterator files(root + "/" + folder, QDir::Files);
            while (files.hasNext())
                names << folder + "/" + QFileInfo(files.next()).fileName();
        }
        names.sort();
        return names;
    };
    const QStringList names = listed(regenerated_.path());
    QCOMPARE(names, listed(QStringLiteral(RESCALO_SOURCE_DIR "/assets")));
    // Eleven files, one for each row of regeneratedFileMatches_data.
    QCOMPARE(names.size(), 11);
}

void TestAssets::regeneratedFileMatches_data()
{
    QTest::addColumn<QString>("name");
    // How many leading bytes (headers, palette) must be equal; the rest is compared as a
    // picture. -1: the whole file, for what no font or rasteriser draws.
    QTest::addColumn<int>("exactBytes");
    // 14 + 40 covers the BMP file header and the info header.
    QTest::newRow("background") << "art/background.bmp" << 14 + 40;
    QTest::newRow("pack") << "art/pack.bmp" << 14 + 40;
    QTest::newRow("spool strip") << "art/spoolstrip.bmp" << 14 + 40;
    // Directory, its entry, the bitmap header and the 16-colour palette.
    QTest::newRow("icon") << "art/icon.ico" << 6 + 16 + 40 + 64;
    QTest::newRow("drag icon") << "art/dragicon.ico" << 6 + 16 + 40 + 64;
    // .dib files have no file header, only the 40 info-header bytes.
    QTest::newRow("canister") << "slots/canister.dib" << 40;
    QTest::newRow("medicine jar") << "slots/medicinejar.dib" << 40;
    QTest::newRow("machine parts") << "slots/machineparts.dib" << 40;
    QTest::newRow("ring device") << "slots/ringdevice.dib" << 40;
    QTest::newRow("click") << "sounds/click.wav" << -1;
    QTest::newRow("drop") << "sounds/drop.wav" << -1;
}

// The art is drawn with anti-aliasing and lettering, so another FreeType, font or Qt may move
// the odd edge pixel; the sounds are plain arithmetic and must not change at all.
void TestAssets::regeneratedFileMatches()
{
    QFETCH(QString, name);
    QFETCH(int, exactBytes);
    QFile madeFile(regenerated_.path() + "/" + name);
    QFile keptFile(QStringLiteral(RESCALO_SOURCE_DIR "/assets/") + name);
    QVERIFY(madeFile.open(QIODevice::ReadOnly) && keptFile.open(QIODevice::ReadOnly));
    const QByteArray made = madeFile.readAll();
    const QByteArray kept = keptFile.readAll();
    // Sizes must match first; sounds are then compared whole.
    QCOMPARE(made.size(), kept.size());
    if (exactBytes < 0) {
        QVERIFY(made == kept);
        return;
    }
    QCOMPARE(made.left(exactBytes), kept.left(exactBytes));

    // Picks the decoder by file extension; icons are converted to ARGB32 before their pixels are
    // compared.
    const auto decoded = [&name](const QByteArray& file) {
        if (name.endsWith(".bmp"))
            return decodeBmpFile(spanOf(file));
        if (name.endsWith(".ico"))
            return decodeIcoFile(spanOf(file)).convertToFormat(QImage::Format_ARGB32);
        return decodeDib(spanOf(file));
    };
    const QImage madePicture = decoded(made);
    const QImage keptPicture = decoded(kept);
    // Only the kept picture must decode; a null made picture fails at the size comparison.
    QVERIFY(!keptPicture.isNull());
    QCOMPARE(madePicture.size(), keptPicture.size());
    // A pixel counts as changed when a channel moves by more than a quarter of its range; at
    // most one pixel in a hundred may change.
    constexpr int ChannelTolerance = 64;
    int changed = 0;
    for (int y = 0; y < keptPicture.height(); ++y)
        for (int x = 0; x < keptPicture.width(); ++x) {
            const QRgb a = madePicture.pixel(x, y);
            const QRgb b = keptPicture.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > ChannelTolerance ||
                std::abs(qGreen(a) - qGreen(b)) > ChannelTolerance ||
                std::abs(qBlue(a) - qBlue(b)) > ChannelTolerance ||
                std::abs(qAlpha(a) - qAlpha(b)) > ChannelTolerance)
                ++changed;
        }
    const int pixels = keptPicture.width() * keptPicture.height();
    // The 480 × 360 background has 172800 pixels, so up to 1728 of them may change.
    QVERIFY2(changed * 100 <= pixels,
             qPrintable(QStringLiteral("%1 of %2 pixels changed").arg(changed).arg(pixels)));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so all pictures here are decoded without a GUI
// application.
QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
