// The sound player's order of calls and the bytes it hands on, with a recording playSound
// linked in place of the Qt backend.
#include "assets/resources.h"
#include "clicktarget.h"
#include "postedaction.h"
#include "sound/soundmodule.h"
#include "sound/soundplay.h"

#include <QTest>

#include <functional>
#include <vector>

namespace SoundModule = rescalo::SoundModule;

namespace
{

struct PlayCall {
    const std::byte* image;
    std::size_t size;
    std::uint32_t flags;
    QByteArray soundDataThen; // a deep copy: what soundData held when the call came
};

std::vector<PlayCall> calls;
// Runs inside the recorded call, after it is recorded.
std::function<void()> duringCall;

bool isStop(const PlayCall& call)
{
    return call.image == nullptr && call.size == 0 && call.flags == rescalo::SND_SYNC;
}

QByteArray soundResource(std::int16_t id)
{
    const auto bytes = rescalo::findResource(std::uint16_t(id), rescalo::SoundResourceType);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The play call of a request: soundData's own first byte and its whole length, flags 7.
void verifyPlaysSoundData(const PlayCall& call)
{
    QCOMPARE(call.flags, 7U);
    QCOMPARE(static_cast<const void*>(call.image),
             static_cast<const void*>(SoundModule::soundData.constData()));
    QCOMPARE(qsizetype(call.size), SoundModule::soundData.size());
}

void request(std::int16_t id)
{
    SoundModule::soundId = id;
    SoundModule::PlayResourceSound(SoundModule::soundId);
}

} // namespace

namespace rescalo
{

bool playSound(std::span<const std::byte> image, std::uint32_t flags)
{
    const QByteArray& held = SoundModule::soundData;
    calls.push_back({image.data(), image.size(), flags, QByteArray(held.constData(), held.size())});
    if (duringCall)
        duringCall();
    return !image.empty();
}

} // namespace rescalo

class tst_SoundModule : public QObject
{
    Q_OBJECT

  private slots:
    void startsWithNothing();
    void init();
    void cleanup();
    void requestHoldsTheWholeResource_data();
    void requestHoldsTheWholeResource();
    void requestStopsThePreviousFirst_data();
    void requestStopsThePreviousFirst();
    void idIsReadOnceBeforeTheStop();
    void stopAloneTouchesNothing();
    void waitingClickRunsInsideTheRequest_data();
    void waitingClickRunsInsideTheRequest();
    void nestedRequestRunsWhole();
};

void tst_SoundModule::startsWithNothing()
{
    QCOMPARE(SoundModule::soundId, std::int16_t(0));
    QVERIFY(SoundModule::soundData.isEmpty());
    QVERIFY(calls.empty());
}

void tst_SoundModule::init()
{
    calls.clear();
    duringCall = nullptr;
}

void tst_SoundModule::cleanup()
{
    duringCall = nullptr;
}

void tst_SoundModule::requestHoldsTheWholeResource_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");
    QTest::newRow("click sound") << 10 << 20352;
    QTest::newRow("drop sound") << 11 << 141220;
}

void tst_SoundModule::requestHoldsTheWholeResource()
{
    QFETCH(int, id);
    QFETCH(int, size);

    request(std::int16_t(id));

    QCOMPARE(SoundModule::soundData.size(), size);
    QCOMPARE(SoundModule::soundData, soundResource(std::int16_t(id)));
    QCOMPARE(calls.size(), 2U);
    QVERIFY(isStop(calls[0]));
    verifyPlaysSoundData(calls[1]);
    QCOMPARE(calls[1].soundDataThen, SoundModule::soundData);
}

void tst_SoundModule::requestStopsThePreviousFirst_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("drop, then click") << 11 << 10;
    QTest::newRow("click, then drop") << 10 << 11;
    QTest::newRow("click twice") << 10 << 10;
    QTest::newRow("drop twice") << 11 << 11;
}

// The second request stops the first sound while soundData still holds its bytes, and only
// then replaces them.
void tst_SoundModule::requestStopsThePreviousFirst()
{
    QFETCH(int, first);
    QFETCH(int, second);

    request(std::int16_t(first));
    calls.clear();
    request(std::int16_t(second));

    QCOMPARE(calls.size(), 2U);
    QVERIFY(isStop(calls[0]));
    QCOMPARE(calls[0].soundDataThen, soundResource(std::int16_t(first)));
    verifyPlaysSoundData(calls[1]);
    QCOMPARE(SoundModule::soundData, soundResource(std::int16_t(second)));
}

// A caller that stores another id while the request runs changes nothing in it, and the
// request writes nothing back.
void tst_SoundModule::idIsReadOnceBeforeTheStop()
{
    std::int16_t id = 11;
    duringCall = [&id] { id = 10; };

    SoundModule::PlayResourceSound(id);

    QCOMPARE(SoundModule::soundData, soundResource(11));
    QCOMPARE(id, std::int16_t(10));
}

void tst_SoundModule::stopAloneTouchesNothing()
{
    request(10);
    calls.clear();
    const QByteArray before = SoundModule::soundData;

    SoundModule::StopSound();

    QCOMPARE(calls.size(), 1U);
    QVERIFY(isStop(calls[0]));
    QCOMPARE(SoundModule::soundData, before);
    QCOMPARE(SoundModule::soundId, std::int16_t(10));
}

void tst_SoundModule::waitingClickRunsInsideTheRequest_data()
{
    QTest::addColumn<bool>("fromPostedEvent");
    QTest::newRow("request from the caller") << false;
    // The click is posted in the same batch as the event whose handler makes the request.
    QTest::newRow("request from a posted event's handler") << true;
}

// The click that waits when the sound starts is handled after the play call and before the
// request returns to its caller.
void tst_SoundModule::waitingClickRunsInsideTheRequest()
{
    QFETCH(bool, fromPostedEvent);
    ClickTarget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    std::size_t callsAtClick = 0;
    target.onClick = [&callsAtClick] { callsAtClick = calls.size(); };
    int clicksAfterRequest = -1;
    const auto requestThenLook = [&] {
        request(11);
        clicksAfterRequest = target.clicks;
    };

    if (fromPostedEvent) {
        PostedAction requester;
        requester.action = requestThenLook;
        requester.post();
        target.postClick();
        QTRY_COMPARE(clicksAfterRequest, 1);
    } else {
        target.postClick();
        requestThenLook();
        QCOMPARE(clicksAfterRequest, 1);
    }
    QCOMPARE(callsAtClick, 2U);
}

// A click waiting when a request starts its sound makes a request of its own from inside the
// pump: it runs whole, and the outer request leaves soundId and soundData as it left them.
void tst_SoundModule::nestedRequestRunsWhole()
{
    ClickTarget usar;
    usar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&usar));
    bool outerReturned = false;
    usar.onClick = [&outerReturned] {
        QVERIFY(!outerReturned);
        request(10);
    };

    usar.postClick();
    request(11);
    outerReturned = true;

    QCOMPARE(usar.clicks, 1);
    QCOMPARE(calls.size(), 4U);
    QVERIFY(isStop(calls[0]));
    QCOMPARE(calls[1].soundDataThen, soundResource(11));
    QVERIFY(isStop(calls[2]));
    QCOMPARE(calls[2].soundDataThen, soundResource(11));
    verifyPlaysSoundData(calls[3]);
    QCOMPARE(SoundModule::soundData, soundResource(10));
    QCOMPARE(SoundModule::soundId, std::int16_t(10));
}

QTEST_MAIN(tst_SoundModule)
#include "tst_soundmodule.moc"
