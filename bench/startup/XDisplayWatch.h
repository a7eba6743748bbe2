#pragma once

#include "Clock.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

// Watches the X server from outside the program under test: when its window is mapped, and when
// that window's area on screen no longer shows any pixel of the root background. The root is painted
// a colour no program here uses, and Qt maps its windows without a background of their own, so the
// root's colour stays on screen until the program's first complete frame there has reached the server.
class XDisplayWatch
{
public:
    // Connects to $DISPLAY, paints the root and starts following the top-level windows.
    XDisplayWatch();
    ~XDisplayWatch();
    XDisplayWatch(const XDisplayWatch &) = delete;
    XDisplayWatch &operator=(const XDisplayWatch &) = delete;

    // Returns once no top-level window is mapped any more, so that the screen shows only the root.
    void waitUntilScreenClear(Clock::time_point deadline);

    struct WindowMoments
    {
        Clock::time_point mapped;  // when the server told us the window was mapped
        Clock::time_point painted; // when it told us of the drawing that completed the window's area
    };

    // Waits for the first top-level window titled `title` to be mapped and its area on screen to be
    // completely painted (by it, or by a window of the program that covers it).
    WindowMoments waitForPaintedWindow(const std::string &title, Clock::time_point deadline);

    // Reads and drops whatever the server sent, so that it never blocks on us while we wait.
    void discardEvents();

    // The area as last read back (0xRRGGBB a pixel, row by row): after waitForPaintedWindow, the
    // frame that counted as painted, kept so that the criterion can be checked by eye.
    const std::vector<std::uint32_t> &lastFrame() const { return m_lastFrame; }
    int lastFrameWidth() const { return m_lastFrameWidth; }

private:
    struct Area
    {
        std::int16_t x;
        std::int16_t y;
        std::uint16_t width;
        std::uint16_t height;
    };

    // The next event, or nullptr once the deadline has passed. The caller frees it.
    xcb_generic_event_t *nextEvent(Clock::time_point deadline);
    std::string windowTitle(xcb_window_t window);
    Area areaOnScreen(xcb_window_t window);
    bool isPainted(const Area &area);
    bool anyWindowMapped();
    void rearmDamage();
    xcb_atom_t internAtom(const char *name);

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    std::uint8_t m_damageNotifyType = 0;
    std::uint32_t m_screenDamage = 0;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
    std::vector<std::uint32_t> m_lastFrame;
    int m_lastFrameWidth = 0;
};
