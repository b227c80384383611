// Start-up of programs under X, side by side: for each, the wall time from the fork that execs
// it to its window mapped, and to its first picture on the screen, and its peak resident
// memory. The first program given is the floor the others are compared with. The programs run
// in turn, one run of each per round, so a slow spell of the machine hits them all alike.
// Usage: bench_startup ROUNDS GAME_FOLDER FLOOR_PROGRAM PROGRAM...
// A program may carry arguments in the same word, separated by blanks: "bare_window --labels".
// DISPLAY must name an X server (Xvfb, black root: -br) that nothing else draws on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Long enough after the first picture for the program to settle at its working size.
constexpr auto settleTime = std::chrono::milliseconds(500);
constexpr auto giveUpAfter = std::chrono::seconds(30);

struct Run {
    double mappedMs = 0;
    double paintedMs = 0;
    double maxRssMiB = 0;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    std::exit(1);
}

struct Program {
    std::vector<std::string> command;
    std::vector<Run> runs;

    std::string name() const
    {
        std::string name = std::filesystem::path(command.front()).filename().string();
        for (std::size_t i = 1; i < command.size(); ++i)
            name += ' ' + command[i];
        return name;
    }
};

Program parseProgram(const std::string& word)
{
    Program program;
    std::istringstream parts(word);
    for (std::string part; parts >> part;)
        program.command.push_back(part);
    if (program.command.empty())
        fail("an empty program");
    program.command.front() = std::filesystem::absolute(program.command.front()).string();
    return program;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// True once the window shows more than one colour: before its first paint it shows the black
// root through it.
bool showsPicture(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // XDestroyImage is a macro, so it cannot be the deleter itself.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                  AllPlanes, ZPixmap),
        destroy);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image.get(), 0, 0);
    for (int y = 0; y < image->height; y += 3)
        for (int x = 0; x < image->width; x += 3)
            if (XGetPixel(image.get(), x, y) != first)
                return true;
    return false;
}

class StartupProbe
{
  public:
    StartupProbe() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            fail("cannot open the X display (DISPLAY unset?)");
        // Tells us of every top-level window created or mapped.
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~StartupProbe() { XCloseDisplay(display_); }
    StartupProbe(const StartupProbe&) = delete;
    StartupProbe& operator=(const StartupProbe&) = delete;

    Run measure(const Program& program, const std::string& folder)
    {
        drainEvents();
        Run run;
        const Clock::time_point start = Clock::now();
        const pid_t pid = fork();
        if (pid < 0)
            fail("fork failed");
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            std::vector<char*> argv;
            for (const std::string& part : program.command)
                argv.push_back(const_cast<char*>(part.c_str()));
            argv.push_back(nullptr);
            execv(argv.front(), argv.data());
            _exit(127);
        }

        const Window window = waitForMap(pid, start);
        run.mappedMs = msSince(start);
        while (!showsPicture(display_, window)) {
            if (Clock::now() - start > giveUpAfter)
                abandon(pid, program.name() + " mapped a window that showed nothing");
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        run.paintedMs = msSince(start);

        std::this_thread::sleep_for(settleTime);
        kill(pid, SIGTERM);
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid)
            fail("lost " + program.name());
        run.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
        return run;
    }

  private:
    // Leaves no program of ours running behind a failed measurement.
    [[noreturn]] static void abandon(pid_t pid, const std::string& message)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fail(message);
    }

    void drainEvents()
    {
        XSync(display_, False);
        XEvent event;
        while (XPending(display_))
            XNextEvent(display_, &event);
    }

    Window waitForMap(pid_t pid, Clock::time_point start)
    {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return event.xmap.window;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail("the program ended before it showed a window");
            if (Clock::now() - start > giveUpAfter)
                abandon(pid, "no window appeared");
            poll(&connection, 1, 5);
        }
    }

    Display* display_;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Field> std::vector<double> column(const Program& program, Field field)
{
    std::vector<double> values;
    for (const Run& run : program.runs)
        values.push_back(run.*field);
    return values;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5)
        fail("usage: bench_startup ROUNDS GAME_FOLDER FLOOR_PROGRAM PROGRAM...");
    const int rounds = std::atoi(argv[1]);
    const std::string folder = argv[2];
    if (rounds < 1)
        fail("ROUNDS must be at least 1");
    std::vector<Program> programs;
    for (int i = 3; i < argc; ++i)
        programs.push_back(parseProgram(argv[i]));

    StartupProbe probe;
    // One unmeasured run each, so that every program starts from a warm file cache.
    for (const Program& program : programs)
        probe.measure(program, folder);
    for (int round = 0; round < rounds; ++round)
        for (Program& program : programs)
            program.runs.push_back(probe.measure(program, folder));

    const double floorPainted = median(column(programs.front(), &Run::paintedMs));
    const double floorRss = median(column(programs.front(), &Run::maxRssMiB));
    std::printf("start-up, median of %d runs each; ratios against %s\n", rounds,
                programs.front().name().c_str());
    std::printf("%-22s %10s %10s %10s %10s %11s %10s\n", "program", "mapped ms", "shown ms",
                "shown min", "shown max", "max RSS MiB", "ratios");
    for (const Program& program : programs) {
        const auto painted = column(program, &Run::paintedMs);
        const double shown = median(painted);
        const double rss = median(column(program, &Run::maxRssMiB));
        std::printf("%-22s %10.1f %10.1f %10.1f %10.1f %11.1f   time %.2f  memory %.2f\n",
                    program.name().c_str(), median(column(program, &Run::mappedMs)), shown,
                    *std::min_element(painted.begin(), painted.end()),
                    *std::max_element(painted.begin(), painted.end()), rss, shown / floorPainted,
                    rss / floorRss);
    }
    return 0;
}
