/*
 * Watches an X screen over one xcb connection and times when windows appear and are drawn. The
 * constructor gives the root a marker colour and subscribes to window changes and to damage
 * anywhere on screen; the two long waits then take those events from one queue through
 * nextEvent(). waitForPaintedWindow() ticks damage rectangles off against the areas of the titled
 * windows, while awaitResponse() collects them until the caller's test holds and the screen falls
 * quiet. Both use the queue up, so waitUntilScreenClear() belongs before a new run. The remaining
 * methods mostly ask the server and block for its reply.
 */
#include "XDisplayWatch.h"

#include <xcb/damage.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Magenta: neither program draws it, so any of it left in a window's area is area not yet painted.
constexpr std::uint32_t kUnpaintedPixel = 0xFF00FF;
// At depth 24 the top byte of a 32-bit pixel carries no colour, so it is cleared before pixels are
// compared.
constexpr std::uint32_t kColourMask = 0xFFFFFF;
constexpr std::uint32_t kAllPlanes = 0xFFFFFFFF;
constexpr int kBytesPerPixel = 4; // depth 24 travels as 32 bits a pixel
constexpr auto kClearPollInterval = std::chrono::milliseconds(2);

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb replies come from malloc and belong to the caller. A failed request gives a null reply,
// which stays null here for the caller to test.
template<typename T>
Reply<T> own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// Rounds up, so 0.3 ms left gives 1 and the wait does not turn into a busy loop just before the
// deadline. A deadline in the past gives 0, since poll() would take a negative timeout as waiting
// without end.
int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

} // namespace

XDisplayWatch::XDisplayWatch()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() hands back a connection object even on failure, so the error has to be asked
    // for.
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to the X server named by DISPLAY");

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The screen number comes from DISPLAY: ":0.1" gives 1 and steps once, to the second screen.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_screen = screens.data;
    if (m_screen->root_depth != 24)
        throw std::runtime_error("the X server's screen must have depth 24");

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    // The server assigns extension event codes at run time, so this type can only be computed from
    // the base it reports.
    m_damageNotifyType = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The extension expects the version to be negotiated before its other requests. The answer is
    // not used, only waited for and freed.
    own(xcb_damage_query_version_reply(
        m_connection, xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    m_netWmName = internAtom("_NET_WM_NAME");
    m_utf8String = internAtom("UTF8_STRING");

    // The values must stand in the order of their mask bits, lowest first: background pixel, then
    // event mask. Substructure events cover the root's direct children only, which is why titles
    // are later searched for below the mapped window.
    const std::uint32_t rootValues[] = { kUnpaintedPixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY };
    xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, rootValues);
    // A new background pixel does not redraw anything by itself; clearing does. Width and height 0
    // stretch the clear to the far edges of the root.
    xcb_clear_area(m_connection, 0, m_screen->root, 0, 0, 0, 0);

    // Damage on the root reports every rectangle drawn into any window on screen: the area to watch
    // may be completed by another window of the same program that covers it. Rectangles cost the
    // server next to nothing, where reading pixels back after every drawing would slow down the
    // program under test, and the more so the more often it draws.
    m_screenDamage = xcb_generate_id(m_connection);
    // At the raw level each drawing is reported as it happens, and the damage never has to be
    // subtracted to get further events.
    xcb_damage_create(m_connection, m_screenDamage, m_screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // xcb only buffers requests, so without a flush the subscription might reach the server after
    // the program under test has begun to draw.
    xcb_flush(m_connection);
}

XDisplayWatch::~XDisplayWatch()
{
    xcb_disconnect(m_connection);
}

// The 0 lets the server create an atom it does not know yet, so XCB_NONE comes back only when the
// request itself fails.
xcb_atom_t XDisplayWatch::internAtom(const char *name)
{
    const auto reply = own(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Returns an event the caller must free, or null once the deadline has passed. The queue is looked
// at before the clock, so an event that has already arrived is delivered even when the deadline is
// over.
xcb_generic_event_t *XDisplayWatch::nextEvent(Clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            return event;
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("lost the connection to the X server");
        const int timeout = millisecondsUntil(deadline);
        if (timeout == 0)
            return nullptr;
        pollfd server { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        // The result is not needed: after a timeout, a signal or incoming data the loop looks at
        // the queue again and works out the time left afresh.
        poll(&server, 1, timeout);
    }
}

void XDisplayWatch::discardEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

std::string XDisplayWatch::windowTitle(xcb_window_t window)
{
    // Counted in 32-bit words, so at most 1024 bytes of a title are read.
    constexpr std::uint32_t kLongestTitleWords = 256;
    for (const xcb_atom_t property : { m_netWmName, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME) }) {
        const auto reply = own(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongestTitleWords),
            nullptr));
        // A property the window lacks comes back with format 0 and length 0, which sends the loop
        // on to WM_NAME and finally to an empty title.
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0) {
            return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
    }
    return {};
}

// Geometry is relative to the parent, which may be a window manager's frame, so the origin is
// translated to the root. The result is clipped to the screen and never empty: a window 200 wide
// at x = -10 gives left 0, right 190 and width 190.
XDisplayWatch::Area XDisplayWatch::areaOnScreen(xcb_window_t window)
{
    const auto geometry = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    const auto origin = own(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0), nullptr));
    if (!geometry || !origin)
        throw std::runtime_error("the window vanished while being measured");

    // Only the part on screen can be read back.
    const int left = std::max<int>(origin->dst_x, 0);
    const int top = std::max<int>(origin->dst_y, 0);
    const int right = std::min<int>(origin->dst_x + geometry->width, m_screen->width_in_pixels);
    const int bottom = std::min<int>(origin->dst_y + geometry->height, m_screen->height_in_pixels);
    if (right <= left || bottom <= top)
        throw std::runtime_error("the window lies off screen");
    return { static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
             static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top) };
}

// Painted: no root colour is left, and the area is not a single flat colour (as a server-side
// background would be) — both programs draw a menu bar with text.
bool XDisplayWatch::isPainted(const Area &area)
{
    // The screen as shown, read from the root: that is what a player would see.
    const auto image = own(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, area.x, area.y, area.width,
                      area.height, kAllPlanes),
        nullptr));
    if (!image)
        throw std::runtime_error("cannot read the screen back");
    const int length = xcb_get_image_data_length(image.get());
    // The exact length proves four bytes a pixel and no padding between rows, which the cast and
    // the plain copy below depend on.
    if (length != area.width * area.height * kBytesPerPixel)
        throw std::runtime_error("unexpected pixel format on the X server");

    const auto *pixels = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(image.get()));
    // Copied because the reply's memory is freed on return, while the frame is kept in the object.
    m_lastFrame.assign(pixels, pixels + static_cast<std::size_t>(area.width) * area.height);
    m_lastFrameWidth = area.width;
    const std::uint32_t first = m_lastFrame.front() & kColourMask;
    bool flat = true;
    for (std::uint32_t &pixel : m_lastFrame) {
        pixel &= kColourMask;
        if (pixel == kUnpaintedPixel)
            return false;
        flat = flat && pixel == first;
    }
    return !flat;
}

// Looks at the root's direct children only, and counts a window if it is mapped and at least one
// of its pixels lies on the screen.
bool XDisplayWatch::anyWindowMapped()
{
    const auto tree = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root), nullptr));
    if (!tree)
        throw std::runtime_error("cannot list the top-level windows");
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const auto attributes = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED)
            continue;
        // A window manager keeps a window of its own mapped off screen (openbox at -100, -100).
        Rect rect {};
        // The list is a snapshot: a window may be destroyed before it is measured, and that must
        // not end the search.
        try {
            rect = rectOnScreen(children[i]);
        } catch (const std::runtime_error &) {
            continue; // gone meanwhile
        }
        // A window 10 wide at x = -100 ends at -90, so the first test fails and it does not count.
        if (rect.x + rect.width > 0 && rect.y + rect.height > 0 && rect.x < m_screen->width_in_pixels
            && rect.y < m_screen->height_in_pixels)
            return true;
    }
    return false;
}

void XDisplayWatch::waitUntilScreenClear(Clock::time_point deadline)
{
    while (anyWindowMapped()) {
        if (Clock::now() >= deadline)
            throw std::runtime_error("windows of an earlier run are still on screen");
        std::this_thread::sleep_for(kClearPollInterval);
    }
    // Only after the last window has gone: its leftover map and damage events would otherwise be
    // taken for those of the next run.
    discardEvents();
}

// Returns when the first matching window was mapped and when the last missing pixel was drawn. The
// count of windows must be at least 1, because the first area is read after the loop.
XDisplayWatch::WindowMoments XDisplayWatch::waitForPaintedWindow(const std::string &title, int windows,
                                                                 Clock::time_point deadline)
{
    std::vector<xcb_window_t> found;
    std::vector<Coverage> coverages;
    std::vector<Area> areas;
    Clock::time_point mappedAt;
    Clock::time_point drawnAt;
    const auto complete = [&] {
        // Needed before all_of, which is true for an empty list and would end the wait before any
        // window was found.
        if (static_cast<int>(found.size()) < windows)
            return false;
        return std::all_of(coverages.begin(), coverages.end(), [](const Coverage &c) { return c.isComplete(); });
    };
    // Drawing reaches the server only after a map, so every rectangle that paints a window's area is
    // still to come in the event queue when its map is read.
    while (!complete()) {
        xcb_generic_event_t *event = nextEvent(deadline);
        if (!event) {
            throw std::runtime_error(found.empty() ? "no window titled \"" + title + "\" was mapped in time"
                                                   : "the windows titled \"" + title + "\" were not painted in time");
        }
        // The top bit marks events another client sent by request; it is masked off so that such
        // map events count too. Once enough windows are found, further maps are ignored.
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY && static_cast<int>(found.size()) < windows) {
            // Taken before the title search, whose round trips to the server would otherwise be
            // added to the measured time.
            const Clock::time_point seenAt = Clock::now();
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            // Under a window manager the window mapped at the top is its frame, the program's window inside.
            if (findTitled(map->window, title) != XCB_NONE) {
                // A window gone again at once (a window manager's passing frame) counts for nothing.
                try {
                    // This call may throw, and it comes before anything is stored, so the three
                    // lists stay in step when the window is dropped.
                    areas.push_back(areaOnScreen(map->window));
                    coverages.emplace_back(areas.back());
                    if (found.empty())
                        mappedAt = seenAt;
                    found.push_back(map->window);
                } catch (const std::runtime_error &) {
                }
            }
        } else if (event->response_type == m_damageNotifyType) {
            // Set at each drawing anywhere on screen. The loop ends with the rectangle that
            // completes the last area, so that rectangle's time is what remains.
            drawnAt = Clock::now();
            const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            for (Coverage &coverage : coverages)
                coverage.add(damage->area.x, damage->area.y, damage->area.width, damage->area.height);
        }
        std::free(event);
    }

    // Not timed: read the main window's frame back, to keep it and to check that it is what the
    // rectangles said.
    if (!isPainted(areas.front()))
        throw std::runtime_error("the window titled \"" + title + "\" was drawn over, yet shows no painted frame");
    return { mappedAt, drawnAt };
}

// Each entry holds x, y, width, height. Edges that merely touch do not count: a rectangle at x = 0
// and 10 wide covers columns 0 to 9, so an area starting at x = 10 is missed and one starting at 9
// is hit.
bool XDisplayWatch::Response::drewInto(int x, int y, int width, int height) const
{
    return std::any_of(drawn.begin(), drawn.end(), [&](const std::array<int, 4> &r) {
        return r[0] < x + width && x < r[0] + r[2] && r[1] < y + height && y < r[1] + r[3];
    });
}

// Gathers maps, unmaps and drawings until the caller's test has held once and no drawing has
// followed for the quiet time. Running into the deadline first throws.
XDisplayWatch::Response XDisplayWatch::awaitResponse(const std::function<bool(const Response &)> &answered,
                                                     Clock::duration quiet, Clock::time_point deadline)
{
    Response response;
    bool done = false;
    Clock::time_point doneAt {};
    for (;;) {
        // Asked before each wait, the first included, so a test that an empty response satisfies
        // holds at once. After it has held it is not asked again, and later events are still
        // recorded.
        if (!done && answered(response)) {
            done = true;
            doneAt = Clock::now();
        }
        // The quiet time runs from the later of answer and last drawing. With 50 ms of quiet, an
        // answer at 10 ms and a drawing at 30 ms, the return comes at 80 ms, and any further
        // drawing moves it on.
        const Clock::time_point quietFrom = std::max(response.lastDrawn, doneAt);
        const Clock::time_point until = done ? std::min(deadline, quietFrom + quiet) : deadline;
        xcb_generic_event_t *event = nextEvent(until);
        if (!event) {
            // Checked before the deadline, so a response that has just become quiet is returned
            // even if the deadline falls at the same moment.
            if (done && Clock::now() >= quietFrom + quiet)
                return response;
            if (Clock::now() >= deadline)
                throw std::runtime_error("the screen gave no answer in time");
            continue;
        }
        const std::uint8_t type = event->response_type & ~0x80;
        if (event->response_type == m_damageNotifyType) {
            response.lastDrawn = Clock::now();
            ++response.rectangles;
            const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            response.drawn.push_back({ damage->area.x, damage->area.y, damage->area.width, damage->area.height });
            response.drawnAt.push_back(response.lastDrawn);
        } else if (type == XCB_MAP_NOTIFY) {
            response.mapped.push_back(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
            response.mappedAt.push_back(Clock::now());
        } else if (type == XCB_UNMAP_NOTIFY) {
            response.unmapped.push_back(reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window);
        }
        std::free(event);
    }
}

// Searches depth first, a window before its children, and returns the first match.
xcb_window_t XDisplayWatch::findTitled(xcb_window_t top, const std::string &title)
{
    if (windowTitle(top) == title)
        return top;
    const auto tree = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr));
    if (!tree)
        return XCB_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        // XCB_NONE is 0, so the id found serves as the condition itself.
        if (const xcb_window_t found = findTitled(children[i], title))
            return found;
    }
    return XCB_NONE;
}

// Unlike areaOnScreen() this does not clip, so the position may be negative or beyond the screen;
// anyWindowMapped() needs that to tell off-screen windows apart.
XDisplayWatch::Rect XDisplayWatch::rectOnScreen(xcb_window_t window)
{
    const auto geometry = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    const auto origin = own(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_screen->root, 0, 0), nullptr));
    if (!geometry || !origin)
        throw std::runtime_error("the window vanished while being measured");
    return { origin->dst_x, origin->dst_y, geometry->width, geometry->height };
}

// The area must lie wholly on the screen, because the server refuses to read outside the root and
// the null reply then throws. Pixels come back row by row with the top byte cleared.
std::vector<std::uint32_t> XDisplayWatch::readScreen(const Rect &area)
{
    const auto image = own(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, static_cast<std::int16_t>(area.x),
                      static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), kAllPlanes),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) != area.width * area.height * kBytesPerPixel)
        throw std::runtime_error("cannot read the screen back");
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(image.get()));
    std::vector<std::uint32_t> result(pixels, pixels + static_cast<std::size_t>(area.width) * area.height);
    for (std::uint32_t &pixel : result)
        pixel &= kColourMask;
    return result;
}

// Viewable is stricter than mapped: every ancestor must be mapped too. A window that has vanished
// counts as not viewable.
bool XDisplayWatch::isViewable(xcb_window_t window)
{
    const auto attributes = own(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Such windows, typically menus and tooltips, are placed without the window manager's help. A
// window that has vanished gives false.
bool XDisplayWatch::isOverrideRedirect(xcb_window_t window)
{
    const auto attributes = own(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->override_redirect;
}

// Keeps one flag for each pixel, row by row, and the number still undrawn, so that no scan is
// needed to see what is left. That number is taken from m_drawn, which must therefore be declared
// before it.
XDisplayWatch::Coverage::Coverage(const Area &area)
    : m_area(area)
    , m_drawn(static_cast<std::size_t>(area.width) * area.height, false)
    , m_left(m_drawn.size())
{
}

void XDisplayWatch::Coverage::add(int x, int y, int width, int height)
{
    // Clips the rectangle to the area and makes it relative to the area's corner. For an area at x
    // = 100 and 50 wide, a rectangle at x = 90 and 30 wide gives left 0 and right 20, so columns 0
    // to 19. Without overlap a range is empty and its loop does not run.
    const int left = std::max<int>(x, m_area.x) - m_area.x;
    const int top = std::max<int>(y, m_area.y) - m_area.y;
    const int right = std::min<int>(x + width, m_area.x + m_area.width) - m_area.x;
    const int bottom = std::min<int>(y + height, m_area.y + m_area.height) - m_area.y;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const std::size_t index = static_cast<std::size_t>(row) * m_area.width + column;
            // Rectangles often overlap, and a pixel may be counted down only once or m_left would
            // reach zero too early.
            if (!m_drawn[index]) {
                m_drawn[index] = true;
                --m_left;
            }
        }
    }
}
