#pragma once

#include "Clock.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <functional>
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

    // Waits for the first `windows` top-level windows titled `title` to be mapped and their areas on
    // screen to be completely drawn (by them, or by a window of the program that covers them), then
    // checks the frame of the first. `mapped` is the first window's map.
    WindowMoments waitForPaintedWindow(const std::string &title, int windows, Clock::time_point deadline);

    // Reads and drops whatever the server sent, so that it never blocks on us while we wait.
    void discardEvents();

    // The area as last read back (0xRRGGBB a pixel, row by row): after waitForPaintedWindow, the
    // frame that counted as painted, kept so that the criterion can be checked by eye.
    const std::vector<std::uint32_t> &lastFrame() const { return m_lastFrame; }
    int lastFrameWidth() const { return m_lastFrameWidth; }

    // What the screen did in answer to an input: the windows mapped and unmapped, and when the last
    // rectangle was drawn before the screen fell quiet.
    struct Response
    {
        Clock::time_point lastDrawn {};
        int rectangles = 0;
        std::vector<xcb_window_t> mapped;   // top-level windows (a window manager's frames)
        std::vector<xcb_window_t> unmapped;
        bool drewInto(int x, int y, int width, int height) const;
        std::vector<std::array<int, 4>> drawn;
        std::vector<Clock::time_point> drawnAt;
        std::vector<Clock::time_point> mappedAt;
    };
    // Collects what the screen does until `answered` says the answer is there and then nothing has
    // been drawn for `quiet`; throws at the deadline.
    Response awaitResponse(const std::function<bool(const Response &)> &answered, Clock::duration quiet,
                           Clock::time_point deadline);

    // The window titled `title` at or under `top` (a window manager puts the program's window into
    // a frame of its own), or XCB_NONE.
    xcb_window_t findTitled(xcb_window_t top, const std::string &title);
    // The window's place on screen and size, whole.
    struct Rect
    {
        int x;
        int y;
        int width;
        int height;
    };
    Rect rectOnScreen(xcb_window_t window);
    // The screen's pixels (0xRRGGBB), row by row.
    std::vector<std::uint32_t> readScreen(const Rect &area);
    bool isOverrideRedirect(xcb_window_t window);
    bool isViewable(xcb_window_t window);

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_screen->root; }
    xcb_atom_t internAtom(const char *name);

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

    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
    std::uint8_t m_damageNotifyType = 0;
    std::uint32_t m_screenDamage = 0;
    xcb_atom_t m_netWmName = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
    std::vector<std::uint32_t> m_lastFrame;
    int m_lastFrameWidth = 0;
};
