// Plays the game as a player does, under the window manager running on DISPLAY, with real input
// (XTEST), and times every answer the player waits for: from the input that asks for it to the last
// rectangle drawn before the screen falls quiet again (DAMAGE), window manager's frames included.
// Each run is a fresh game; the first use of each answer in a run and the later ones are kept apart.
//
//   kelvane_latency_probe [--floor] [--runs N] [--repeats N] [--log-dir DIR] PROGRAM
//
// With --floor, PROGRAM is the benchmark's floor program, and only its F3 window is timed: what a
// window costs any Qt program under this window manager and X server.
// Output, one figure a line: "latency<TAB>EVENT<TAB>first|later<TAB>median<TAB>q1<TAB>q3<TAB>samples"
// in milliseconds, and "memory<TAB>KEY<TAB>median" in KiB for the memory after a played game.
// The first run's screens at each window's first showing are kept as PPM files in the log folder.
#include "ChildProcess.h"
#include "Clock.h"
#include "Median.h"
#include "XDisplayWatch.h"
#include "XInput.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDefaultRuns = 12;
constexpr int kDefaultRepeats = 3;
// The screen counts as quiet again after this long without drawing: more than a frame's worth of
// a busy toolkit, less than the name box's cursor blink (half a second).
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr auto kAnswerTimeout = std::chrono::seconds(10);
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kClearTimeout = std::chrono::seconds(10);
// How long the title picture is looked at before the click that puts it away.
constexpr auto kTitleLookedAt = std::chrono::milliseconds(1000);
constexpr auto kWinPause = std::chrono::milliseconds(3000);
constexpr double kFirstQuartile = 0.25;
constexpr double kThirdQuartile = 0.75;

const std::string kGameTitle = "Kelvane";
const std::string kScoresTitle = "W I N N E R ! ! !";
const std::string kRulesTitle = "RULES";
const std::string kAboutTitle = "About The Kelvane";
const std::string kFloorTitle = "Floor";
const std::string kFloorWindowTitle = "Floor window";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kTitleWidth = 670;
constexpr int kTitleHeight = 478;

// Places in the main window's board area (below the menu bar): the Beginner board.
constexpr int kBoardLeft = 227;
constexpr int kBoardTop = 90;
constexpr int kCellPitch = 50;
constexpr int kCellSize = 45;
constexpr int kBeginnerSize = 3;
// Cells that win the Beginner start position, row and column; and a corner clicked twice (a click and
// its undo) for the later clicks.
const std::vector<std::pair<int, int>> kWinningClicks { { 1, 2 }, { 2, 1 }, { 2, 3 }, { 3, 2 } };
constexpr std::pair<int, int> kUndoneCell { 1, 1 };
// A column of the menu bar right of the menu titles, where the board area's black starts below it.
constexpr int kMenuProbeX = 560;
constexpr int kMenuProbeDepth = 80;
constexpr std::uint32_t kBoardBackground = 0x000000;
constexpr int kDarkText = 110;
constexpr int kTitleGap = 6;
// The menu's first and last items sit this far inside its popup.
constexpr int kMenuItemInset = 10;
// In the high-score window: the OK button's middle, and a point of the table.
constexpr int kOkX = 224 + 37;
constexpr int kOkY = 200 + 12;
constexpr int kTableX = 300;
constexpr int kTableY = 200;

constexpr std::uint32_t kKeyF2 = 0xffbf;
constexpr std::uint32_t kKeyF3 = 0xffc0;

using Response = XDisplayWatch::Response;
using Rect = XDisplayWatch::Rect;

struct Options
{
    bool floor = false;
    int runs = kDefaultRuns;
    int repeats = kDefaultRepeats;
    std::string logDir = ".";
    std::string program;
};

[[noreturn]] void usage()
{
    std::cerr << "usage: kelvane_latency_probe [--floor] [--runs N] [--repeats N] [--log-dir DIR] PROGRAM\n";
    std::exit(2);
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--floor")
            options.floor = true;
        else if (argument == "--runs" && hasValue)
            options.runs = std::stoi(argv[++i]);
        else if (argument == "--repeats" && hasValue)
            options.repeats = std::stoi(argv[++i]);
        else if (argument == "--log-dir" && hasValue)
            options.logDir = argv[++i];
        else if (options.program.empty())
            options.program = argument;
        else
            usage();
    }
    if (options.program.empty() || options.runs < 1 || options.repeats < 1)
        usage();
    return options;
}

struct Samples
{
    std::map<std::string, std::vector<double>> first;
    std::map<std::string, std::vector<double>> later;
    std::map<std::string, std::vector<double>> memory;
    std::vector<std::string> order;

    void add(const std::string &event, bool isFirst, double ms)
    {
        if (std::find(order.begin(), order.end(), event) == order.end())
            order.push_back(event);
        (isFirst ? first : later)[event].push_back(ms);
    }
};

void savePpm(const std::vector<std::uint32_t> &pixels, int width, const std::string &path)
{
    constexpr int kMaxChannel = 255;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << pixels.size() / width << '\n' << kMaxChannel << '\n';
    for (const std::uint32_t pixel : pixels) {
        const char rgb[] = { static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel) };
        out.write(rgb, sizeof rgb);
    }
}

// One game from start to the end of the second win.
class Session
{
public:
    Session(XDisplayWatch &display, XInput &input, const Options &options, Samples &samples, bool keepScreens)
        : m_display(display), m_input(input), m_options(options), m_samples(samples), m_keepScreens(keepScreens)
    {
    }

    void playFloor(Clock::time_point spawnedAt)
    {
        m_display.waitForPaintedWindow(kFloorTitle, 2, spawnedAt + kStartTimeout);
        settle();
        for (int use = 0; use <= m_options.repeats; ++use) {
            Rect shown {};
            pressKeyAndTime("Floor: F3 -> a plain window painted", use == 0, kKeyF3, windowShown(kFloorWindowTitle, &shown));
            closeWindow(kFloorWindowTitle);
        }
    }

    void play(ChildProcess &game, Clock::time_point spawnedAt)
    {
        try {
            playGame(game, spawnedAt);
        } catch (const std::runtime_error &error) {
            throw std::runtime_error(m_step + ": " + error.what());
        }
    }

private:
    void playGame(ChildProcess &game, Clock::time_point spawnedAt)
    {
        m_display.waitForPaintedWindow(kGameTitle, 2, spawnedAt + kStartTimeout);
        findStartWindows();
        settle();
        std::this_thread::sleep_for(kTitleLookedAt);
        settle();

        clickAndTime("Title picture click -> board area shown", true, m_title.x + m_title.width / 2,
                     m_title.y + m_title.height / 2, [](const Response &r) { return !r.unmapped.empty(); });
        findMenu();

        for (int use = 0; use <= m_options.repeats; ++use) {
            const Rect scores = keyAndTime("F3 -> table painted", use == 0, kKeyF3, kScoresTitle);
            if (use == 0)
                keepScreen(m_shownWindow, "table");
            leaveByClick(scores.x + kTableX, scores.y + kTableY);
        }
        for (int use = 0; use <= m_options.repeats; ++use) {
            const Rect rules = menuAndTime("Help > Rules -> rules painted", use == 0, false, kRulesTitle);
            if (use == 0)
                keepScreen(m_shownWindow, "rules");
            leaveByClick(rules.x + rules.width / 2, rules.y + rules.height / 2);
        }
        for (int use = 0; use <= m_options.repeats; ++use) {
            menuAndTime("Help > About -> about painted", use == 0, true, kAboutTitle);
            if (use == 0)
                keepScreen(m_shownWindow, "about");
            closeWindow(kAboutTitle);
        }
        // The first click of the run is the first winning click; the later ones a corner clicked
        // and clicked back. A new game is asked for again only over a board that differs from the
        // start, as nothing would be drawn otherwise.
        newGame(true);
        keepScreen(m_mainWindow, "board");
        clickCell(kWinningClicks.front(), true);
        for (int use = 0; use < m_options.repeats; ++use) {
            clickCell(kUndoneCell, false);
            clickCell(kUndoneCell, false);
        }
        for (int use = 0; use < m_options.repeats; ++use) {
            newGame(false);
            clickCell(kWinningClicks.front(), false);
        }
        for (std::size_t i = 1; i < kWinningClicks.size(); ++i)
            clickCell(kWinningClicks[i], false);
        handOffAndConfirm(true);

        // A second game and win: the hand-off once more, now that the window has shown its entry.
        newGame(false);
        for (const auto &cell : kWinningClicks)
            clickCell(cell, false);
        handOffAndConfirm(false);

        m_samples.memory["after_game_peak_rss_kib"].push_back(static_cast<double>(game.peakResidentKib()));
        m_samples.memory["after_game_rss_kib"].push_back(static_cast<double>(game.residentKib()));
    }

    Response await(const std::function<bool(const Response &)> &answered)
    {
        return m_display.awaitResponse(answered, kQuiet, Clock::now() + kAnswerTimeout);
    }

    void settle()
    {
        await([](const Response &) { return true; });
    }

    std::string m_step = "start";

    void newGame(bool first)
    {
        const Rect board = boardRect();
        pressKeyAndTime("F2 -> board painted", first, kKeyF2, [board](const Response &r) {
            return r.drewInto(board.x, board.y, board.width, board.height);
        });
    }

    void clickCell(const std::pair<int, int> &where, bool first)
    {
        const Rect cell = cellRect(where.first, where.second);
        clickAndTime("Click on a cell -> cells painted", first, cell.x + cell.width / 2, cell.y + cell.height / 2,
                     [cell](const Response &r) { return r.drewInto(cell.x, cell.y, cell.width, cell.height); });
    }

    void record(const std::string &event, bool first, Clock::time_point askedAt, const Response &response)
    {
        m_samples.add(event, first, millisecondsBetween(askedAt, response.lastDrawn));
        // Every rectangle of the answer, for finding out what took the time.
        std::ofstream trace(m_options.logDir + "/latency-trace.txt", std::ios::app);
        trace << event << (first ? " (first)" : " (later)") << ": " << millisecondsBetween(askedAt, response.lastDrawn) << " ms\n";
        for (std::size_t i = 0; i < response.mapped.size(); ++i)
            trace << "  " << millisecondsBetween(askedAt, response.mappedAt[i]) << " ms  mapped " << response.mapped[i] << '\n';
        for (std::size_t i = 0; i < response.drawn.size(); ++i) {
            const auto &r = response.drawn[i];
            trace << "  " << millisecondsBetween(askedAt, response.drawnAt[i]) << " ms  " << r[2] << 'x' << r[3] << '+' << r[0]
                  << '+' << r[1] << '\n';
        }
    }

    std::vector<xcb_window_t> topWindowsTitled(const std::string &title)
    {
        std::vector<xcb_window_t> found;
        xcb_connection_t *c = m_display.connection();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, m_display.root()), nullptr), &std::free);
        if (!tree)
            throw std::runtime_error("cannot list the top-level windows");
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (!m_display.isViewable(children[i]))
                continue;
            if (const xcb_window_t window = m_display.findTitled(children[i], title))
                found.push_back(window);
        }
        return found;
    }

    void findStartWindows()
    {
        bool haveTitle = false;
        bool haveMain = false;
        for (const xcb_window_t window : topWindowsTitled(kGameTitle)) {
            const Rect rect = m_display.rectOnScreen(window);
            if (rect.width == kTitleWidth && rect.height == kTitleHeight) {
                m_title = rect;
                haveTitle = true;
            } else {
                m_main = rect;
                m_mainWindow = window;
                haveMain = true;
            }
        }
        if (!haveTitle || !haveMain)
            throw std::runtime_error("cannot tell the main window from the title picture");
    }

    // The board area starts where the menu bar's light colour gives way to black; the menu titles
    // are the runs of dark pixels along the bar.
    void findMenu()
    {
        m_main = m_display.rectOnScreen(m_mainWindow);
        const std::vector<std::uint32_t> column = m_display.readScreen({ m_main.x + kMenuProbeX, m_main.y, 1, kMenuProbeDepth });
        const auto black = std::find(column.begin(), column.end(), kBoardBackground);
        if (black == column.end() || black == column.begin())
            throw std::runtime_error("cannot find where the menu bar ends: column starts " + std::to_string(column.front()) + " at " + std::to_string(m_main.x) + "," + std::to_string(m_main.y) + " " + std::to_string(m_main.width) + "x" + std::to_string(m_main.height));
        m_boardAreaTop = m_main.y + static_cast<int>(black - column.begin());

        const int barHeight = m_boardAreaTop - m_main.y;
        const std::vector<std::uint32_t> bar = m_display.readScreen({ m_main.x, m_main.y, m_main.width, barHeight });
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < m_main.width; ++x) {
            bool dark = false;
            for (int y = 0; y < barHeight && !dark; ++y) {
                const std::uint32_t p = bar[static_cast<std::size_t>(y) * m_main.width + x];
                dark = (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3 < kDarkText;
            }
            if (!dark)
                continue;
            if (!runs.empty() && x - runs.back().second <= kTitleGap)
                runs.back().second = x;
            else
                runs.push_back({ x, x });
        }
        constexpr std::size_t kMenuTitles = 3;
        if (runs.size() != kMenuTitles)
            throw std::runtime_error("expected three menu titles on the menu bar, found " + std::to_string(runs.size()));
        m_helpX = m_main.x + (runs.back().first + runs.back().second) / 2;
        m_helpY = m_main.y + barHeight / 2;
    }

    Rect cellRect(int row, int column) const
    {
        return { m_main.x + kBoardLeft + (column - 1) * kCellPitch, m_boardAreaTop + kBoardTop + (row - 1) * kCellPitch,
                 kCellSize, kCellSize };
    }

    Rect boardRect() const
    {
        const Rect first = cellRect(1, 1);
        const int span = (kBeginnerSize - 1) * kCellPitch + kCellSize;
        return { first.x, first.y, span, span };
    }

    // The pointer goes there first and the screen settles (hover effects), then the click: the
    // release is what the game answers.
    Response clickAndTime(const std::string &event, bool first, int x, int y,
                          const std::function<bool(const Response &)> &answered)
    {
        m_step = event;
        m_input.moveTo(x, y);
        settle();
        m_input.press();
        settle();
        const Clock::time_point askedAt = Clock::now();
        m_input.release();
        m_lastRelease = askedAt;
        const Response response = await(answered);
        record(event, first, askedAt, response);
        return response;
    }

    // A shortcut acts on the key's press.
    Response pressKeyAndTime(const std::string &event, bool first, std::uint32_t keysym,
                             const std::function<bool(const Response &)> &answered)
    {
        m_step = event;
        const std::uint8_t key = m_input.keycodeOf(keysym);
        const Clock::time_point askedAt = Clock::now();
        m_input.keyDown(key);
        m_input.keyUp(key);
        const Response response = await(answered);
        record(event, first, askedAt, response);
        return response;
    }

    // Asking the server about a window takes round trips, which would hold up the reading of the
    // rectangles and so their times: each newly mapped window is looked at once.
    std::function<bool(const Response &)> windowShown(const std::string &title, Rect *where)
    {
        auto looked = std::make_shared<std::size_t>(0);
        auto found = std::make_shared<bool>(false);
        return [this, title, where, looked, found](const Response &r) {
            for (; !*found && *looked < r.mapped.size(); ++*looked) {
                if (const xcb_window_t window = m_display.findTitled(r.mapped[*looked], title)) {
                    *where = m_display.rectOnScreen(window);
                    m_shownWindow = window;
                    *found = true;
                }
            }
            return *found && r.drewInto(where->x, where->y, where->width, where->height);
        };
    }

    Rect keyAndTime(const std::string &event, bool first, std::uint32_t keysym, const std::string &title)
    {
        Rect shown {};
        pressKeyAndTime(event, first, keysym, windowShown(title, &shown));
        return shown;
    }

    Rect menuAndTime(const std::string &event, bool first, bool lastItem, const std::string &title)
    {
        m_step = event + " (opening the menu)";
        m_input.moveTo(m_helpX, m_helpY);
        settle();
        m_input.press();
        m_input.release();
        Rect popup {};
        await([this, &popup](const Response &r) {
            for (const xcb_window_t window : r.mapped) {
                if (m_display.isOverrideRedirect(window)) {
                    popup = m_display.rectOnScreen(window);
                    return true;
                }
            }
            return false;
        });
        const int itemY = lastItem ? popup.y + popup.height - kMenuItemInset : popup.y + kMenuItemInset;
        Rect shown {};
        clickAndTime(event, first, popup.x + popup.width / 2, itemY, windowShown(title, &shown));
        return shown;
    }

    void leaveByClick(int x, int y)
    {
        m_step = "leaving by a click at " + std::to_string(x) + "," + std::to_string(y);
        m_input.moveTo(x, y);
        settle();
        m_input.press();
        m_input.release();
        await([](const Response &r) { return !r.unmapped.empty(); });
    }

    void closeWindow(const std::string &title)
    {
        const std::vector<xcb_window_t> windows = topWindowsTitled(title);
        if (windows.empty())
            throw std::runtime_error("no window titled \"" + title + "\" to close");
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = windows.front();
        message.type = m_display.internAtom("WM_PROTOCOLS");
        message.data.data32[0] = m_display.internAtom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_display.connection(), 0, windows.front(), XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_display.connection());
        await([](const Response &r) { return !r.unmapped.empty(); });
    }

    // The winning click has just been answered: the name entry is due three seconds after it.
    void handOffAndConfirm(bool first)
    {
        m_step = "hand-off";
        const Clock::time_point dueAt = m_lastRelease + kWinPause;
        Rect entry {};
        const Response response = await(windowShown(kScoresTitle, &entry));
        record("Win -> name entry painted (from the pause's end)", first, dueAt, response);
        if (first)
            keepScreen(m_shownWindow, "name-entry");
        m_input.moveTo(entry.x + kOkX, entry.y + kOkY);
        settle();
        m_input.press();
        m_input.release();
        settle();
        leaveByClick(entry.x + kTableX, entry.y + kTableY);
    }

    // The window as it is now: a window may be moved once its frame is known, after its map.
    void keepScreen(xcb_window_t window, const std::string &name)
    {
        if (!m_keepScreens)
            return;
        const Rect area = m_display.rectOnScreen(window);
        savePpm(m_display.readScreen(area), area.width, m_options.logDir + "/first-" + name + ".ppm");
    }

    XDisplayWatch &m_display;
    XInput &m_input;
    const Options &m_options;
    Samples &m_samples;
    bool m_keepScreens;
    Rect m_title {};
    Rect m_main {};
    xcb_window_t m_mainWindow = XCB_NONE;
    xcb_window_t m_shownWindow = XCB_NONE;
    int m_boardAreaTop = 0;
    int m_helpX = 0;
    int m_helpY = 0;
    Clock::time_point m_lastRelease {};
};

void printFigures(const std::string &kind, const std::string &event, const std::vector<double> &values)
{
    if (values.empty())
        return;
    std::cout << "latency\t" << event << '\t' << kind << '\t' << median(values) << '\t'
              << quantile(values, kFirstQuartile) << '\t' << quantile(values, kThirdQuartile) << '\t' << values.size()
              << '\n';
}

// A window manager announces itself on the root window once it manages windows.
void waitForWindowManager(XDisplayWatch &display)
{
    constexpr auto kPoll = std::chrono::milliseconds(20);
    const xcb_atom_t check = display.internAtom("_NET_SUPPORTING_WM_CHECK");
    const Clock::time_point deadline = Clock::now() + kClearTimeout;
    xcb_connection_t *c = display.connection();
    for (;;) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, display.root(), check, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return;
        if (Clock::now() >= deadline)
            throw std::runtime_error("no window manager on the display");
        std::this_thread::sleep_for(kPoll);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parseOptions(argc, argv);
    try {
        XDisplayWatch display;
        XInput input(display.connection());
        waitForWindowManager(display);
        Samples samples;
        for (int run = 0; run < options.runs; ++run) {
            display.waitUntilScreenClear(Clock::now() + kClearTimeout);
            const Clock::time_point spawnedAt = Clock::now();
            ChildProcess game(options.program, options.logDir + "/latency-game.log");
            Session session(display, input, options, samples, run == 0);
            try {
                if (options.floor)
                    session.playFloor(spawnedAt);
                else
                    session.play(game, spawnedAt);
            } catch (const std::runtime_error &) {
                // What the screen showed when the game stopped answering, for a look.
                const XDisplayWatch::Rect screen { 0, 0, kScreenWidth, kScreenHeight };
                savePpm(display.readScreen(screen), screen.width, options.logDir + "/latency-failure.ppm");
                throw;
            }
            game.terminate();
        }
        std::ofstream raw(options.logDir + "/latency-samples.tsv");
        raw << "event\tuse\tms\n";
        for (const std::string &event : samples.order) {
            printFigures("first", event, samples.first[event]);
            printFigures("later", event, samples.later[event]);
            for (const double ms : samples.first[event])
                raw << event << "\tfirst\t" << ms << '\n';
            for (const double ms : samples.later[event])
                raw << event << "\tlater\t" << ms << '\n';
        }
        for (const auto &[key, values] : samples.memory)
            std::cout << "memory\t" << key << '\t' << median(values) << '\n';
    } catch (const std::exception &error) {
        std::cerr << "kelvane_latency_probe: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
