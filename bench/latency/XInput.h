#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// Real input, as the X server itself would deliver it from a mouse and a keyboard (the XTEST
// extension): the program under test cannot tell it from a player's.
class XInput
{
public:
    explicit XInput(xcb_connection_t *connection);

    // The key that types `keysym` on the server's keyboard map.
    std::uint8_t keycodeOf(std::uint32_t keysym) const;

    void moveTo(int x, int y);
    void press(std::uint8_t button = 1);
    void release(std::uint8_t button = 1);
    void keyDown(std::uint8_t keycode);
    void keyUp(std::uint8_t keycode);

private:
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};
