// Starts two or more programs in turn, round after round (the order turned by one each round), under
// the X server named by DISPLAY, and reports for each the median time from spawning it to its first
// WINDOWS windows titled TITLE being mapped and painted, and the median of its peak resident memory
// once it has settled.
//
//   kelvane_startup_probe [--pairs N] [--settle-ms MS] [--log-dir DIR] LABEL TITLE WINDOWS PROGRAM ...
//
// Output, one figure a line: "KEY<TAB>LABEL<TAB>median" for mapped_ms (spawn to the first window
// mapped), startup_ms (spawn to mapped and painted) and peak_rss_kib; then for startup_ms and
// peak_rss_kib, for every two programs A before B on the command line,
// "ratio<TAB>KEY<TAB>A/B<TAB>median<TAB>first quartile<TAB>third quartile<TAB>low<TAB>high" of the
// per-round ratios A/B, where low-high is the 95 % confidence interval of their median. Each round
// runs back to back, so a ratio within one round sees the same machine load; their median is what
// the targets are checked against.
#include "ChildProcess.h"
#include "Clock.h"
#include "Median.h"
#include "XDisplayWatch.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDefaultPairs = 100;
// Fewer rounds leave the quartiles of the ratios resting on two or three samples each.
constexpr int kMinimumPairs = 25;
// Long enough for the game's title picture (due 2 ms into the event loop) to be up when memory is read.
constexpr int kDefaultSettleMs = 500;
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kClearTimeout = std::chrono::seconds(10);
constexpr int kMinimumPrograms = 2;
constexpr int kFieldsPerProgram = 4;
constexpr double kFirstQuartile = 0.25;
constexpr double kThirdQuartile = 0.75;

struct Program
{
    std::string label;
    std::string title;
    int windows = 1;
    std::string path;
    std::vector<double> mappedMs;
    std::vector<double> startupMs;
    std::vector<long> peakRssKib;
};

struct Options
{
    int pairs = kDefaultPairs;
    int settleMs = kDefaultSettleMs;
    std::string logDir = ".";
    std::vector<Program> programs;
};

[[noreturn]] void usage()
{
    std::cerr << "usage: kelvane_startup_probe [--pairs N] [--settle-ms MS] [--log-dir DIR] "
                 "LABEL TITLE WINDOWS PROGRAM LABEL TITLE WINDOWS PROGRAM ...\n";
    std::exit(2);
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--pairs" && hasValue)
            options.pairs = std::stoi(argv[++i]);
        else if (argument == "--settle-ms" && hasValue)
            options.settleMs = std::stoi(argv[++i]);
        else if (argument == "--log-dir" && hasValue)
            options.logDir = argv[++i];
        else
            positional.push_back(argument);
    }
    if (positional.size() % kFieldsPerProgram != 0 || positional.size() < kMinimumPrograms * kFieldsPerProgram
        || options.pairs < kMinimumPairs || options.settleMs < 0)
        usage();
    for (std::size_t p = 0; p < positional.size(); p += kFieldsPerProgram) {
        Program program;
        program.label = positional[p];
        program.title = positional[p + 1];
        program.windows = std::stoi(positional[p + 2]);
        program.path = positional[p + 3];
        if (program.windows < 1)
            usage();
        options.programs.push_back(std::move(program));
    }
    return options;
}

struct RunResult
{
    double mappedMs;
    double startupMs;
    long peakRssKib;
};

// A binary PPM of the frame that counted as painted, so that anyone can look at what was measured.
void saveFrame(const XDisplayWatch &display, const std::string &path)
{
    constexpr int kMaxChannel = 255;
    const std::vector<std::uint32_t> &frame = display.lastFrame();
    const int width = display.lastFrameWidth();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << frame.size() / width << '\n' << kMaxChannel << '\n';
    for (const std::uint32_t pixel : frame) {
        const char rgb[] = { static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel) };
        out.write(rgb, sizeof rgb);
    }
}

RunResult runOnce(XDisplayWatch &display, const Program &program, const Options &options)
{
    display.waitUntilScreenClear(Clock::now() + kClearTimeout);

    const Clock::time_point spawnedAt = Clock::now();
    ChildProcess child(program.path, options.logDir + "/" + program.label + ".log");
    const XDisplayWatch::WindowMoments moments = display.waitForPaintedWindow(program.title, program.windows,
                                                                              spawnedAt + kStartTimeout);
    const Clock::time_point paintedAt = moments.painted;

    const Clock::time_point settledAt = paintedAt + std::chrono::milliseconds(options.settleMs);
    while (Clock::now() < settledAt) {
        display.discardEvents();
        std::this_thread::sleep_until(std::min(settledAt, Clock::now() + std::chrono::milliseconds(10)));
    }
    const long peakRssKib = child.peakResidentKib();
    child.terminate();
    return { millisecondsBetween(spawnedAt, moments.mapped), millisecondsBetween(spawnedAt, paintedAt), peakRssKib };
}

template<typename T>
std::vector<double> pairRatios(const std::vector<T> &first, const std::vector<T> &second)
{
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < first.size() && pair < second.size(); ++pair)
        ratios.push_back(static_cast<double>(first[pair]) / static_cast<double>(second[pair]));
    return ratios;
}

void printRatios(const std::string &key, const Program &first, const Program &second,
                 const std::vector<double> &ratios)
{
    const auto [low, high] = medianConfidence(ratios);
    std::cout << "ratio\t" << key << '\t' << first.label << '/' << second.label << '\t' << median(ratios) << '\t'
              << quantile(ratios, kFirstQuartile) << '\t' << quantile(ratios, kThirdQuartile) << '\t' << low << '\t'
              << high << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    Options options = parseOptions(argc, argv);
    try {
        XDisplayWatch display;
        std::ofstream samples(options.logDir + "/startup-samples.tsv");
        samples << "pair\tprogram\tmapped_ms\tstartup_ms\tpeak_rss_kib\n";

        // One pair first, not counted: it fills the page cache and the font cache for both alike.
        for (const Program &program : options.programs) {
            runOnce(display, program, options);
            saveFrame(display, options.logDir + "/" + program.label + "-first-frame.ppm");
        }

        const std::size_t count = options.programs.size();
        for (int pair = 1; pair <= options.pairs; ++pair) {
            // Each program takes each place in the round equally often: whatever the one before
            // leaves behind (a warm cache, a busy server) falls on all of them alike.
            for (std::size_t place = 0; place < count; ++place) {
                Program &program = options.programs[(place + static_cast<std::size_t>(pair)) % count];
                const RunResult result = runOnce(display, program, options);
                program.mappedMs.push_back(result.mappedMs);
                program.startupMs.push_back(result.startupMs);
                program.peakRssKib.push_back(result.peakRssKib);
                samples << pair << '\t' << program.label << '\t' << result.mappedMs << '\t' << result.startupMs << '\t' << result.peakRssKib
                        << '\n';
            }
        }
        display.waitUntilScreenClear(Clock::now() + kClearTimeout);

        for (const Program &program : options.programs) {
            std::cout << "mapped_ms\t" << program.label << '\t' << median(program.mappedMs) << '\n';
            std::cout << "startup_ms\t" << program.label << '\t' << median(program.startupMs) << '\n';
            std::cout << "peak_rss_kib\t" << program.label << '\t' << median(program.peakRssKib) << '\n';
        }
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b) {
                const Program &first = options.programs[a];
                const Program &second = options.programs[b];
                printRatios("startup_ms", first, second, pairRatios(first.startupMs, second.startupMs));
                printRatios("peak_rss_kib", first, second, pairRatios(first.peakRssKib, second.peakRssKib));
            }
        }
    } catch (const std::exception &error) {
        std::cerr << "kelvane_startup_probe: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
