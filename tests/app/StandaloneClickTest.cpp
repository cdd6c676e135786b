// The Standalone app as a user runs it: its own process and window on the X display, clicked with real
// mouse clicks. A click must take effect at once, not when the next X event arrives (X events that Xlib
// reads into its own queue during a paint or a query leave nothing on the connection for the app's loop
// to wake on). The app is out of the test's reach, so a click counts as answered when its toggle shows
// the other state on the screen.
#include "plugin/ParameterTable.h"
#include "tests/support/RealClicks.h"

#include <gtest/gtest.h>

// After GoogleTest and JUCE: Xlib's macros (None, Bool, Status) break their headers.
#include "tests/support/RealMouse.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using korvo::test::RealMouse;
using Clock = std::chrono::steady_clock;

constexpr auto kAnswerTime = std::chrono::milliseconds(korvo::test::clickAnswerMilliseconds);

// The app, started with a home folder of its own (no settings of the machine's, no update check) and
// stopped as a user's session would stop it.
class StandaloneApp
{
public:
    StandaloneApp()
    {
        char folder[] = "/tmp/korvo-standalone-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        home = folder;
        std::vector<std::string> environment { "HOME=" + home, "KORVO_NO_UPDATE_CHECK=1" };
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::strncmp(*variable, "HOME=", 5) != 0)
                environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = KORVO_STANDALONE_APP;
        char* argv[] = { program.data(), nullptr };
        pid = fork();
        if (pid == 0)
        {
            // The app goes with the test, however the test ends: left behind, it would keep the test
            // runner waiting on its output.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
    }

    ~StandaloneApp()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (!home.empty())
            std::filesystem::remove_all(home);
    }

    StandaloneApp(const StandaloneApp&) = delete;
    StandaloneApp& operator=(const StandaloneApp&) = delete;

    bool started() const { return pid > 0; }

private:
    std::string home;
    pid_t pid = -1;
};

// The test's own view of the screen: where the app's window is, and what a part of it shows.
class ScreenReader
{
public:
    ScreenReader() : display(XOpenDisplay(nullptr)) {}
    ~ScreenReader()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    struct Area
    {
        int x, y, width, height;
    };

    // The top-level window of the class `title` once it shows at its full size and has stayed where it
    // is for a second (an app under a sanitizer takes its time to lay itself out), as an area of the
    // screen.
    std::optional<Area> waitForWindow(const char* title, int minWidth, int minHeight, std::chrono::seconds patience)
    {
        const auto deadline = Clock::now() + patience;
        std::optional<Area> settled;
        auto settledSince = Clock::now();
        while (Clock::now() < deadline)
        {
            const auto area = findWindow(title);
            const bool fullSize = area && area->width >= minWidth && area->height >= minHeight;
            if (!fullSize || !settled || !sameArea(*area, *settled))
            {
                settled = fullSize ? area : std::nullopt;
                settledSince = Clock::now();
            }
            else if (Clock::now() - settledSince > std::chrono::seconds(1))
                return settled;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    std::vector<char> pixels(const Area& area)
    {
        // An area off the screen is an X error, which would end the test: it shows nothing instead.
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        const int screenHeight = DisplayHeight(display, DefaultScreen(display));
        if (area.x < 0 || area.y < 0 || area.x + area.width > screenWidth || area.y + area.height > screenHeight)
            return {};
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return {};
        std::vector<char> bytes(image->data, image->data + image->bytes_per_line * image->height);
        XDestroyImage(image);
        return bytes;
    }

private:
    static bool sameArea(const Area& a, const Area& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    std::optional<Area> findWindow(const char* title)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Area> found;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i)
        {
            // JUCE names its windows in UTF-8 only, so the class hint is what plain Xlib can read.
            XClassHint hint {};
            XWindowAttributes attributes {};
            if (XGetClassHint(display, children[i], &hint) && hint.res_class != nullptr &&
                std::strcmp(hint.res_class, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
            {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                found = Area { x, y, attributes.width, attributes.height };
            }
            if (hint.res_name != nullptr)
                XFree(hint.res_name);
            if (hint.res_class != nullptr)
                XFree(hint.res_class);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    Display* display;
};

} // namespace

TEST(StandaloneApp, EveryRealClickIsAnsweredAtOnceWithoutAnotherXEvent)
{
    RealMouse mouse;
    ScreenReader screen;
    if (!mouse.available())
        GTEST_SKIP() << "no X display with the test extension";
    StandaloneApp app;
    ASSERT_TRUE(app.started());
    const auto window = screen.waitForWindow("Korvo", korvo::layout::window.width, korvo::layout::window.height,
                                             std::chrono::seconds(120));
    ASSERT_TRUE(window.has_value()) << "the app's window never showed at its size";
    std::this_thread::sleep_for(std::chrono::seconds(2)); // its first refreshes

    // The window holds the title bar and any notice above the plug-in's window, which fills the rest
    // within an even border.
    const int border = (window->width - korvo::layout::window.width) / 2;
    const int editorX = window->x + border;
    const int editorY = window->y + window->height - border - korvo::layout::window.height;

    std::mt19937 random(37);
    int late = 0;
    constexpr int kClicks = 300;
    for (int n = 0; n < kClicks; ++n)
    {
        const int index = korvo::test::plainToggles[random() % korvo::test::plainToggles.size()];
        const auto place = korvo::kParameters[static_cast<size_t>(index)].control.place;
        const ScreenReader::Area toggle { editorX + place.x, editorY + place.y, place.width, place.height };
        mouse.moveTo(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60)); // anywhere in the refresh's cycle
        const auto before = screen.pixels(toggle);
        mouse.press(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
        mouse.press(false);

        const auto released = Clock::now();
        bool answered = false;
        while (!answered && Clock::now() - released < kAnswerTime)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            answered = screen.pixels(toggle) != before;
        }
        if (!answered)
        {
            ++late;
            // Slow, or waiting for the next X event? Wait on without one, then send one.
            while (!answered && Clock::now() - released < std::chrono::seconds(2))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                answered = screen.pixels(toggle) != before;
            }
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - released);
            mouse.moveAway();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ADD_FAILURE() << "click " << n << " on parameter " << index << " not shown after " << kAnswerTime.count()
                          << " ms: "
                          << (answered
                                  ? "shown after " + std::to_string(waited.count()) + " ms"
                                  : std::string(screen.pixels(toggle) != before ? "shown only once the pointer moved on"
                                                                                : "never shown"));
        }
    }
    std::printf("[ clicks   ] %d real clicks on the Standalone app, %d answered late\n", kClicks, late);
}
