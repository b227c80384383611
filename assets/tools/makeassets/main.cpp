// Draws the pictures and synthesises the sounds that the programs carry, and writes them in
// the formats the program reads. The output is the same, byte for byte, on every run.
// Usage: makeassets OUTDIR [--preview PNGDIR]
#include "artwork.h"
#include "imagefiles.h"
#include "sounds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <exception>

namespace
{

// Creates the parent directories first. The mkpath result is ignored, so a failure there shows up
// as the open failing. Returns false after printing the path when the file cannot be opened or
// fewer bytes than given are written.
bool write(const QString& path, const rescalo::Bytes& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
        std::fprintf(stderr, "makeassets: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The window as the player sees it after the drop, to judge the art in place.
QImage windowPreview(const QImage& background, const QImage& pack, const QImage& strip,
                     const QImage (&slotPictures)[4], int kind)
{
    // The background is drawn first so the pack, the strip cell and the slot pictures sit on top
    // of it.
    QImage window(478, 362, QImage::Format_RGB32);
    window.fill(Qt::black);
    QPainter painter(&window);
    painter.drawImage(0, 0, background);
    painter.drawImage(56, 154, pack);
    // Shows only the third cell of the spool strip, index 2, shifted 16 pixels left.
    painter.drawImage(-16, 3,
                      strip.copy(2 * rescalo::stripCellWidth, 0, rescalo::stripCellWidth,
                                 rescalo::stripCellHeight));
    const int slotLefts[] = {15, 114, 220};
    // Only the slot whose number equals kind shows its own picture; the other two show
    // slotPictures[0]. For kind 2 the slots show the canister, the medicine jar, the canister.
    for (int slot = 1; slot <= 3; ++slot)
        painter.drawImage(slotLefts[slot - 1], 299,
                          slot == kind ? slotPictures[kind] : slotPictures[0]);
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    // The lettering needs fonts and so a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The argument list includes the program name, so two entries mean OUTDIR alone and four need
    // --preview as the third; anything else exits with 2.
    if (arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == "--preview")) {
        std::fprintf(stderr, "usage: makeassets OUTDIR [--preview PNGDIR]\n");
        return 2;
    }
    const QString out = arguments[1];
    try {
        using namespace rescalo;
        const QImage background = paintBackground();
        const QImage pack = paintPackPicture();
        const QImage strip = paintSpoolStrip();
        const QImage icon = paintWindowIcon();
        const QImage dragIcon = paintDragIcon();
        const QImage slotPictures[] = {paintCanister(), paintMedicineJar(), paintMachineParts(),
                                       paintRingDevice()};
        // The && chain stops at the first failed write and leaves the later files unwritten; write
        // has already reported that failure.
        const bool written = write(out + "/art/background.bmp", bmpFileBytes(background)) &&
                             write(out + "/art/pack.bmp", bmpFileBytes(pack)) &&
                             write(out + "/art/spoolstrip.bmp", bmpFileBytes(strip)) &&
                             write(out + "/art/icon.ico", icoFileBytes(icon)) &&
                             write(out + "/art/dragicon.ico", icoFileBytes(dragIcon)) &&
                             write(out + "/sounds/click.wav", clickSound()) &&
                             write(out + "/sounds/drop.wav", dropSound()) &&
                             write(out + "/slots/canister.dib", dibBytes(slotPictures[0])) &&
                             write(out + "/slots/medicinejar.dib", dibBytes(slotPictures[1])) &&
                             write(out + "/slots/machineparts.dib", dibBytes(slotPictures[2])) &&
                             write(out + "/slots/ringdevice.dib", dibBytes(slotPictures[3]));
        if (!written)
            return 1;
        // Previews are written only after every asset was written, and their save results are not
        // checked.
        if (arguments.size() == 4) {
            const QString preview = arguments[3];
            QDir().mkpath(preview);
            const auto enlarged = [](const QImage& image, int factor) {
                // Fast transformation keeps hard edges, so each source pixel becomes a
                // factor-by-factor block.
                return image.scaled(image.size() * factor, Qt::KeepAspectRatio,
                                    Qt::FastTransformation);
            };
            background.save(preview + "/background.png");
            enlarged(pack, 4).save(preview + "/pack.png");
            strip.save(preview + "/spoolstrip.png");
            enlarged(icon, 8).save(preview + "/icon.png");
            enlarged(dragIcon, 8).save(preview + "/dragicon.png");
            for (int i = 0; i < 4; ++i)
                enlarged(slotPictures[i], 4).save(preview + QString("/slot%1.png").arg(20 + i));
            // Kinds 1 to 3 each get a window preview.
            for (int i = 1; i < 4; ++i)
                windowPreview(background, pack, strip, slotPictures, i)
                    .save(preview + QString("/window-kind%1.png").arg(i));
        }
    } catch (const std::exception& error) {
        // Exceptions from the writers, such as an icon of the wrong size or a sound of an
        // unexpected length, end here with exit status 1.
        std::fprintf(stderr, "makeassets: %s\n", error.what());
        return 1;
    }
    return 0;
}
