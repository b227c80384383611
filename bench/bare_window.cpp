// The floor for the packs' start-up: a bare Qt Widgets program with one fixed 478 × 362 window
// that shows one 480 × 360 picture, as a pack's background. Run by bench_startup beside them.
// With --labels it also shows a few lines of text in the packs' fonts, which splits the cost
// of loading fonts off from the rest of a pack's start-up.
#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace
{

void addLabel(QWidget* window, const QString& text, const QString& family, int pixels, int top)
{
    auto* label = new QLabel(text, window);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(family.endsWith(QLatin1String("Narrow")));
    label->setFont(font);
    label->move(10, top);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    // Drawn rather than loaded, so that only the toolkit's own cost is in the floor; not of
    // one colour, so that bench_startup sees when it is on the screen.
    QPixmap picture(480, 360);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 480, 360);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::darkCyan);
    painter.fillRect(picture.rect(), gradient);
    painter.end();

    QLabel window;
    window.setPixmap(picture);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setFixedSize(478, 362);
    if (app.arguments().contains(QStringLiteral("--labels"))) {
        addLabel(&window, QStringLiteral("HOSPITAL  OFICINA  ARTEFACTO  SAIR"),
                 QStringLiteral("Arial"), 11, 300);
        addLabel(&window, QStringLiteral("N\u00BA2"), QStringLiteral("Arial Narrow"), 13, 150);
    }
    window.show();
    return app.exec();
}
