/*
 * Injects mouse and key events through XTEST and looks up keycodes for them. Each event goes
 * through fake, which flushes at once; the connection is borrowed and must outlive this object.
 */
#include "XInput.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

XInput::XInput(xcb_connection_t *connection)
    : m_connection(connection)
    , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
    // This reply belongs to xcb's cache and must not be freed.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!xtest || !xtest->present)
        throw std::runtime_error("the X server has no XTEST extension");
}

std::uint8_t XInput::keycodeOf(std::uint32_t keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const std::uint8_t first = setup->min_keycode;
    const std::uint8_t count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr),
        &std::free);
    if (!mapping)
        throw std::runtime_error("cannot read the keyboard map");
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int key = 0; key < count; ++key) {
        for (int level = 0; level < perKey; ++level) {
            // The table is flat, perKey entries to a keycode: with first 8 and perKey 7, index 15
            // is key 2, level 1, so keycode 10. A match on a shifted level does not report the
            // modifier.
            if (keysyms[key * perKey + level] == keysym)
                return static_cast<std::uint8_t>(first + key);
        }
    }
    throw std::runtime_error("no key types the keysym asked for");
}

void XInput::fake(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    // Without this the event could sit in xcb's buffer while the caller already counts the time.
    xcb_flush(m_connection);
}

void XInput::moveTo(int x, int y)
{
    // Detail 0 makes the coordinates absolute on the root window.
    fake(XCB_MOTION_NOTIFY, 0, x, y);
}

void XInput::press(std::uint8_t button)
{
    fake(XCB_BUTTON_PRESS, button);
}

void XInput::release(std::uint8_t button)
{
    fake(XCB_BUTTON_RELEASE, button);
}

void XInput::keyDown(std::uint8_t keycode)
{
    fake(XCB_KEY_PRESS, keycode);
}

void XInput::keyUp(std::uint8_t keycode)
{
    fake(XCB_KEY_RELEASE, keycode);
}
