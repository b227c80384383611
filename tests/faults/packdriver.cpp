// Plays one pack without a screen: opens the pack's window offscreen in the working folder,
// drops the pack on its target, clicks "ACTIVAR" and prints what the status line then shows.
// The fault tests read that line to learn how an activation ended.
//
// Usage: pack_driver N [--click-at EPOCH_MS] [--report-open-time]
//   --click-at          waits until that wall-clock instant (milliseconds since the epoch)
//                       before the click, so that several drivers activate together; says
//                       "late-ms: L" on stderr when the instant had already passed
//   --report-open-time  also prints "open-time-us: T" on stderr, T being the microseconds
//                       that creating the window (and binding its data control) took
#include "packs/packs.h"
#include "sound/soundplay.h"
#include "window/rescalo.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace rescalo
{

// The driver is silent: this stands in for the audio backend.
bool playSound(std::span<const std::byte> image, std::uint32_t)
{
    return !image.empty();
}

} // namespace rescalo

namespace
{

struct Options {
    int pack = 0;
    long long clickAtMs = 0;
    bool reportOpenTime = false;
};

bool parse(int argc, char* argv[], Options& options)
{
    if (argc < 2)
        return false;
    options.pack = std::atoi(argv[1]);
    if (options.pack < 1 || options.pack > int(rescalo::packDefinitions.size()))
        return false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--click-at") == 0 && i + 1 < argc)
            options.clickAtMs = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--report-open-time") == 0)
            options.reportOpenTime = true;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: pack_driver N [--click-at EPOCH_MS] [--report-open-time]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const auto openStart = std::chrono::steady_clock::now();
    rescalo::Rescalo window(rescalo::packNumbered(options.pack));
    const auto openTime = std::chrono::steady_clock::now() - openStart;
    if (options.reportOpenTime)
        std::fprintf(stderr, "open-time-us: %lld\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::microseconds>(openTime).count()));

    window.Pack2_DragDrop(*window.Pack1, 0, 0);
    if (options.clickAtMs > 0)
        std::this_thread::sleep_until(
            std::chrono::system_clock::time_point(std::chrono::milliseconds(options.clickAtMs)));
    window.Usar_Click();

    const std::string status = window.Label4->Caption().toStdString();
    std::printf("%s\n", status.c_str());
    return 0;
}
