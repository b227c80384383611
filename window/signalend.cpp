#include "window/signalend.h"

#include "window/endprogram.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace rescalo
{

namespace
{

// The signal handler's end of the socket pair; the window's thread watches the other.
int signalWriteEnd = -1;

// Runs on whichever thread the signal reaches, at any point of it: it may only do what is
// async-signal-safe, so it leaves one byte for the window's thread and nothing else.
void leaveEndRequest(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: when the socket is full, a byte that ends the program already waits.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

void endProgramOnSignals()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        qWarning("No end on signals: socketpair failed (errno %d)", errno);
        return;
    }
    signalWriteEnd = ends[0];
    auto* notifier =
        new QSocketNotifier(ends[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        // The byte stays unread; should the end run the event pump, it must not start again.
        notifier->setEnabled(false);
        endProgram();
    });

    struct sigaction action = {};
    action.sa_handler = leaveEndRequest;
    sigemptyset(&action.sa_mask);
    // A call that the signal interrupts on another thread goes on rather than fail.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction inherited = {};
        if (::sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace rescalo
