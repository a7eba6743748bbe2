#pragma once

#include "Clock.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

// Watches the X server from outside the program under test: when its window is mapped, and when
// every pixel of that window's area on screen has been drawn since (the DAMAGE extension reports
// each rectangle drawn). Qt maps its windows without a background of their own, so nothing is drawn
// there before the program's first frame. The root is painted a colour no program here uses, and
// the frame is read back once counted, to check that none of that colour is left.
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
    // completely drawn (by it, or by a window of the program that covers it), then checks the frame.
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

    // Which pixels of an area have been drawn since it was mapped.
    class Coverage
    {
    public:
        explicit Coverage(const Area &area);
        void add(int x, int y, int width, int height);
        bool isComplete() const { return m_left == 0; }

    private:
        Area m_area;
        std::vector<bool> m_drawn;
        std::size_t m_left;
    };

    // The next event, or nullptr once the deadline has passed. The caller frees it.
    xcb_generic_event_t *nextEvent(Clock::time_point deadline);
    std::string windowTitle(xcb_window_t window);
    Area areaOnScreen(xcb_window_t window);
    bool isPainted(const Area &area);
    bool anyWindowMapped();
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
