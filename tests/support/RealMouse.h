#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace korvo::test
{
// A user's mouse: the X server's test extension moves the pointer and presses the button, and the server
// sends the click to whichever window is under the pointer (a plug-in's view inside its host's window, or
// the Standalone app's). Each call acts at once; the caller chooses when, and runs its own loop between.
class RealMouse
{
public:
    RealMouse() : display(XOpenDisplay(nullptr)) {}
    ~RealMouse()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    RealMouse(const RealMouse&) = delete;
    RealMouse& operator=(const RealMouse&) = delete;

    bool available() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor);
    }

    // Off every window, so that the next click comes in from outside like a user's.
    void moveAway() { moveTo(5, 5); }

    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
    }

    void press(bool down)
    {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XFlush(display);
    }

private:
    Display* display;
};
} // namespace korvo::test
