// The chunk reader on the two real sounds and on small images built here, each with one
// fault or one oddity of the RIFF layout.
#include "assets/resources.h"
#include "sound/wavereader.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

using rescalo::readPcmWave;

namespace
{

QByteArray le16(quint16 value)
{
    // Low byte first, so 0x1234 gives the bytes 0x34, 0x12.
    const char bytes[] = {char(value & 0xff), char(value >> 8)};
    return QByteArray(bytes, 2);
}

QByteArray le32(quint32 value)
{
    // Lower half first: 0x00010002 gives 02 00 01 00.
    return le16(quint16(value & 0xffff)) + le16(quint16(value >> 16));
}

// A chunk with its pad byte when its size is odd.
QByteArray chunk(const char* id, const QByteArray& body)
{
    // The size field counts only the body, not the pad byte; a 3-byte body makes 4 + 4 + 3 + 1 =
    // 12 bytes.
    QByteArray bytes = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

QByteArray fmtChunk(quint16 formatTag, quint16 channels, quint32 rate, quint16 bits)
{
    // Integer division: stereo 16-bit gives 4, mono 4-bit gives 0.
    const quint16 blockAlign = quint16(channels * bits / 8);
    // Byte rate is rate times block align, 44100 * 2 = 88200 for mono16; the body is always 16
    // bytes, so the chunk is 24.
    return chunk("fmt ", le16(formatTag) + le16(channels) + le32(rate) + le32(rate * blockAlign) +
                             le16(blockAlign) + le16(bits));
}

QByteArray samples(int count)
{
    QByteArray bytes(count, '\0');
    // Byte i is i * 7 + 1 cut to eight bits: 1, 8, 15 and so on.
    for (int i = 0; i < count; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

// A RIFF WAVE image of the given chunks whose size field is that of the chunks, or the one
// given.
QByteArray riff(const QByteArray& chunks, std::optional<quint32> sizeField = std::nullopt)
{
    // The default size counts "WAVE" and every chunk: mono16 plus 100 samples gives 4 + 24 + 108 =
    // 136, in an image of 144 bytes.
    return "RIFF" + le32(sizeField.value_or(quint32(chunks.size() + 4))) + "WAVE" + chunks;
}

QByteArray soundResource(std::uint16_t id)
{
    const auto bytes = rescalo::findResource(id, rescalo::SoundResourceType);
    // QByteArray copies the resource bytes, so spans taken from the result point into this copy.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::span<const std::byte> spanOf(const QByteArray& bytes)
{
    // A view without a copy, valid only while bytes lives unchanged; the offset check in
    // readsFormatAndSamples measures against this pointer.
    return std::as_bytes(std::span(bytes.constData(), std::size_t(bytes.size())));
}

// Mono, 44100 Hz, 16 bits, 24 bytes: a data chunk right after it has its samples at 12 + 24 + 8 =
// 44.
const QByteArray mono16 = fmtChunk(1, 1, 44100, 16);

} // namespace

class tst_WaveReader : public QObject
{
    Q_OBJECT

  private slots:
    void readsFormatAndSamples_data();
    void readsFormatAndSamples();
    void truncatedAnywhere_data();
    void truncatedAnywhere();
};

void tst_WaveReader::readsFormatAndSamples_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("bits");
    // Rows that are not playable supply only image and playable; the test never fetches the other
    // columns for them.
    QTest::addColumn<int>("samplesAt");
    QTest::addColumn<int>("samplesLength");

    // Both real sounds: a 16-byte "fmt " chunk, then "data", then metadata chunks; sound 10
    // is followed by two bytes that are not part of its image.
    QTest::newRow("sound 10") << soundResource(10) << true << 1 << 44100 << 16 << 44 << 20126;
    QTest::newRow("sound 11") << soundResource(11) << true << 1 << 22050 << 16 << 44 << 141056;

    // 144 bytes: header 0..12, format 12..36, data header 36..44, samples 44..144; the rows below
    // cut or alter it at these bounds.
    const QByteArray whole = riff(mono16 + chunk("data", samples(100)));
    QTest::newRow("truncated in the samples") << whole.left(whole.size() - 30) << false;
    // 30 falls in the format body at 20..36, and 40 in the data header at 36..44.
    QTest::newRow("truncated in the format") << whole.left(30) << false;
    QTest::newRow("truncated in a chunk header") << whole.left(40) << false;
    QTest::newRow("header only") << whole.left(12) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not RIFF") << "RIFX" + whole.mid(4) << false;
    QTest::newRow("not WAVE") << whole.left(8) + "AVI " + whole.mid(12) << false;

    // The reader is expected to stop at the end of the span, not at the 5000-byte end that the
    // size field claims.
    QTest::newRow("RIFF size larger than the span")
        << riff(mono16 + chunk("data", samples(100)), 5000) << true << 1 << 44100 << 16 << 44
        << 100;
    // Size 86 ends the RIFF at 8 + 86 = 94, halfway into samples 44..144.
    QTest::newRow("RIFF size ending inside the samples")
        << riff(mono16 + chunk("data", samples(100)), 4 + 24 + 8 + 50) << false;
    // The chunks total 24 + 108 + 48 = 180, but size 140 ends at 148, inside the LIST header at
    // 144..152; with format and samples whole, this cut is expected not to matter.
    QTest::newRow("RIFF size ending inside a later chunk")
        << riff(mono16 + chunk("data", samples(100)) + chunk("LIST", samples(40)), 140) << true << 1
        << 44100 << 16 << 44 << 100;

    // The 3-byte LIST takes 8 + 3 + 1 = 12 bytes, moving the format to 24..48 and the samples to
    // 56; skipping without the pad would land one byte early.
    QTest::newRow("odd chunk and its pad byte before the format")
        << riff(chunk("LIST", samples(3)) + mono16 + chunk("data", samples(10))) << true << 1
        << 44100 << 16 << 56 << 10;
    // Samples at 44..49, the pad at 49, so the cue chunk starts at 50.
    QTest::newRow("odd sample chunk with its pad byte, then metadata")
        << riff(fmtChunk(1, 1, 8000, 8) + chunk("data", samples(5)) + chunk("cue ", samples(28)))
        << true << 1 << 8000 << 8 << 44 << 5;
    // chopped(1) drops the pad, and the default size field follows the shorter image, so the file
    // ends right after the fifth sample.
    QTest::newRow("odd sample chunk last, without its pad byte")
        << riff(fmtChunk(1, 1, 8000, 8) + chunk("data", samples(5)).chopped(1)) << true << 1 << 8000
        << 8 << 44 << 5;
    // Samples at 12 + 8 = 20, with the format only after them.
    QTest::newRow("samples before the format")
        << riff(chunk("data", samples(10)) + mono16) << true << 1 << 44100 << 16 << 20 << 10;
    // An 18-byte body, the mono16 fields plus two zero bytes, makes the chunk 26 bytes, so the
    // samples start at 12 + 26 + 8 = 46.
    QTest::newRow("longer format chunk")
        << riff(chunk("fmt ", mono16.mid(8) + le16(0)) + chunk("data", samples(10))) << true << 1
        << 44100 << 16 << 46 << 10;

    QTest::newRow("no sample chunk") << riff(mono16 + chunk("LIST", samples(10))) << false;
    QTest::newRow("no format chunk") << riff(chunk("data", samples(10))) << false;
    QTest::newRow("no samples") << riff(mono16 + chunk("data", {})) << false;
    // 14 bytes: the mono16 body without its bits-per-sample field.
    QTest::newRow("short format chunk")
        << riff(chunk("fmt ", mono16.mid(8, 14)) + chunk("data", samples(10))) << false;
    QTest::newRow("IEEE float") << riff(fmtChunk(3, 1, 44100, 32) + chunk("data", samples(8)))
                                << false;
    QTest::newRow("ADPCM") << riff(fmtChunk(2, 1, 44100, 4) + chunk("data", samples(8))) << false;
    QTest::newRow("zero channels")
        << riff(fmtChunk(1, 0, 44100, 16) + chunk("data", samples(8))) << false;
    QTest::newRow("three channels")
        << riff(fmtChunk(1, 3, 44100, 16) + chunk("data", samples(12))) << false;
    QTest::newRow("24 bits") << riff(fmtChunk(1, 1, 44100, 24) + chunk("data", samples(12)))
                             << false;
    QTest::newRow("zero sample rate")
        << riff(fmtChunk(1, 1, 0, 16) + chunk("data", samples(8))) << false;

    // Block align 2: 7 bytes hold 3 whole frames, so 6 bytes are expected.
    QTest::newRow("8-bit stereo, a half frame at the end")
        << riff(fmtChunk(1, 2, 11025, 8) + chunk("data", samples(7))) << true << 2 << 11025 << 8
        << 44 << 6;
    // Block align 4: 10 bytes hold 2 frames, 8 bytes.
    QTest::newRow("16-bit stereo, a half frame at the end")
        << riff(fmtChunk(1, 2, 48000, 16) + chunk("data", samples(10))) << true << 2 << 48000 << 16
        << 44 << 8;
    // 3 bytes are under one 4-byte frame, leaving no whole frame and so no samples.
    QTest::newRow("less than one frame")
        << riff(fmtChunk(1, 2, 48000, 16) + chunk("data", samples(3))) << false;
}

void tst_WaveReader::readsFormatAndSamples()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, playable);

    const auto wave = readPcmWave(spanOf(image));
    QCOMPARE(wave.has_value(), playable);
    if (!playable)
        return;
    QFETCH(int, channels);
    QFETCH(int, sampleRate);
    QFETCH(int, bits);
    QFETCH(int, samplesAt);
    QFETCH(int, samplesLength);
    QCOMPARE(int(wave->channels), channels);
    QCOMPARE(qint64(wave->sampleRate), qint64(sampleRate));
    QCOMPARE(int(wave->bitsPerSample), bits);
    // The samples are expected to be a view into image itself, starting samplesAt bytes in.
    QCOMPARE(wave->samples.data() - spanOf(image).data(), samplesAt);
    QCOMPARE(qsizetype(wave->samples.size()), samplesLength);
}

void tst_WaveReader::truncatedAnywhere_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("samplesEnd");
    QTest::newRow("sound 10") << 10 << 44 + 20126;
    QTest::newRow("sound 11") << 11 << 44 + 141056;
}

// The prefixes of a real sound that end in its headers or near the end of its samples, each
// in a block of its own length, so that a read past the end shows under the address
// sanitizer. The image plays once its samples are whole.
void tst_WaveReader::truncatedAnywhere()
{
    QFETCH(int, id);
    QFETCH(int, samplesEnd);
    const QByteArray image = soundResource(std::uint16_t(id));
    // The image must run past its samples so that prefixes from samplesEnd up to the full size
    // exist.
    QVERIFY(image.size() > samplesEnd);

    // Lengths 0 to 64 end in the 44 header bytes or the first 20 sample bytes.
    std::vector<int> lengths;
    for (int length = 0; length <= 64; ++length)
        lengths.push_back(length);
    // For sound 10 this starts at 20170 - 64 = 20106: the first 64 lengths cut the samples, the
    // rest cut what follows them.
    for (int length = samplesEnd - 64; length <= image.size(); ++length)
        lengths.push_back(length);
    for (const int length : lengths) {
        // Exactly length bytes, so any read beyond it leaves the allocation; length 0 gives an
        // empty vector.
        std::vector<std::byte> prefix(static_cast<std::size_t>(length));
        std::copy_n(spanOf(image).begin(), prefix.size(), prefix.begin());
        const auto wave = readPcmWave(prefix);
        // Playable exactly from samplesEnd on: for sound 10, length 20170 must play and 20169 must
        // not.
        if (wave.has_value() != (length >= samplesEnd))
            QFAIL(qPrintable(QStringLiteral("wrong answer at length %1").arg(length)));
    }
}

QTEST_GUILESS_MAIN(tst_WaveReader)
#include "tst_wavereader.moc"
