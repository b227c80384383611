/*
 * Replaces the audio backend with a recorder and gives the window tests helpers to read those
 * records back and to drive a shown window. Each playSound call appends its bytes and flags to
 * soundRequests and then calls onSoundRequest. soundsPlayed turns that record into sound ids by
 * comparing bytes with resources 10 and 11, and forgetSounds empties it between steps. The gesture
 * helpers send events through the window's native handle, so the window must come from showWindow,
 * which shows and exposes it.
 */
#include "tests/support/packtesting.h"

#include "assets/resources.h"
#include "packs/packs.h"
#include "sound/soundplay.h"

#include <QCoreApplication>
#include <QTest>

namespace rescalo
{

// Stands in for the audio backend: records each request instead of playing it.
bool playSound(std::span<const std::byte> image, std::uint32_t flags)
{
    // The bytes are copied into a QByteArray, so the record outlives the caller's buffer.
    testing::soundRequests.push_back(
        {QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())), flags});
    // The hook runs only after the request is stored, so it can already find it at
    // soundRequests.back().
    if (testing::onSoundRequest)
        testing::onSoundRequest(testing::soundRequests.back());
    // An empty image returns false; soundsPlayed treats such requests as stops and skips them.
    return !image.empty();
}

namespace testing
{

std::vector<SoundRequest> soundRequests;
std::function<void(const SoundRequest&)> onSoundRequest;

std::vector<int> soundsPlayed()
{
    const auto bytesOf = [](std::uint16_t id) {
        const auto bytes = findResource(id, SoundResourceType);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    std::vector<int> ids;
    for (const SoundRequest& request : soundRequests) {
        if (request.image.isEmpty())
            continue;
        // Only this exact flag set counts. A request with matching bytes but any other flags still
        // yields -1.
        const bool wellFormed = request.flags == (SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
        // The resource bytes are read again for each request. For example, bytes equal to resource
        // 11 sent with the exact flags yield 11.
        if (wellFormed && request.image == bytesOf(10))
            ids.push_back(10);
        else if (wellFormed && request.image == bytesOf(11))
            ids.push_back(11);
        else
            ids.push_back(-1);
    }
    return ids;
}

void forgetSounds()
{
    soundRequests.clear();
}

std::unique_ptr<Rescalo> showWindow(int packNumber)
{
    // The timer is stopped before the window is shown, so no tick can move frameIndex while the
    // test runs.
    auto w = std::make_unique<Rescalo>(packNumbered(packNumber));
    w->Timer1->stop();
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    w->show();
    // Gestures go to windowHandle(), which needs an exposed native window. Without one, the run
    // ends through qFatal.
    if (!QTest::qWaitForWindowExposed(w.get()))
        qFatal("the window was never exposed");
    return w;
}

void dragPack(Rescalo& w, QPoint to)
{
    QWindow* window = w.windowHandle();
    const QPoint from = w.Pack1->geometry().center();
    // Arrive first, as a hand does: a press that also moves is delivered as a move, then
    // the press.
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The halfway step puts a move between press and release. From Pack1's centre (89,187) to
    // Pack2's centre (85,72), it passes (87,130), since QPoint division rounds 129.5 up.
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    // Releasing at `to` lets Control::finishDrag choose the drop target at that point.
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

QPoint pack2Centre(Rescalo& w)
{
    // For Pack2 at (62,49,48,48), this gives (85,72): QRect's right and bottom are 109 and 96.
    return w.Pack2->geometry().center();
}

void clickUsar(Rescalo& w)
{
    // Press and release arrive together at Usar's centre. They reach Usar only while it is shown,
    // because a hidden control is not hit there.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.Usar->geometry().center());
}

void postUsarClick(Rescalo& w)
{
    QWindow* window = w.windowHandle();
    const QPointF at = w.Usar->geometry().center();
    // The events are queued, not sent, so they are delivered only when the event loop next runs. A
    // test can act between posting and delivery.
    const QPointF global = window->mapToGlobal(at);
    // The press carries LeftButton in its held buttons and the release carries none, as a real
    // click reports.
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

} // namespace testing
} // namespace rescalo
