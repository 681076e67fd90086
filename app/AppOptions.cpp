/*
 * Turns the command line into an AppOptions through CLI11 and tells the caller whether to go on or
 * exit. ParseAppOptions declares the options, scans argv for missing values, lets CLI11 parse,
 * then looks at leftover words and at options that contradict one another. A validator returns an
 * empty string for a good value and the reason otherwise. Validators run before the callbacks that
 * store numbers and the window size, so those callbacks convert the text again without testing the
 * result. Complaints go through Refuse, which makes them one line and gives status 2.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>

#include "engine/core/Utf8.h"
#include "engine/device/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole decimal number of at least min; the reason when the text is none.
template <class Int>
std::string ReadWhole(std::string_view text, Int min, Int& out) {
    const char* const end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and a minus sign counts only for signed
    // types. So "-1" for a std::uint64_t is not a whole number, while for a std::int64_t with min
    // 0 it is read and then fails the minimum.
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Out of range has its own answer, tested first: the digits were a number, and the general
    // test below would deny that. On this path out keeps its old value.
    if (ec == std::errc::result_out_of_range)
        return engine::QuotedForMessage(text) + " is too large";
    // Text left after the digits fails as well: "12x" reads 12 but stops at the x, short of end.
    if (ec != std::errc() || ptr != end)
        return engine::QuotedForMessage(text) + " is not a whole number";
    if (out < min)
        return "needs a whole number of " + std::to_string(min) + " or more, not " +
               engine::QuotedForMessage(text);
    return {};
}

template <class Int>
CLI::Validator WholeNumber(Int min) {
    // The empty description keeps the validator from adding text to the option's type name in the
    // help.
    return CLI::Validator(
        [min](std::string& text) {
            // Only the verdict matters here; the option's callback reads the number again with
            // WholeOf.
            Int ignored{};
            return ReadWhole(text, min, ignored);
        },
        "");
}

// The type's own minimum serves as the bound because the option's validator has already applied
// the real one. For --bot-aim that validator is the percentage check rather than WholeNumber.
template <class Int>
Int WholeOf(const std::string& text) {
    Int value{};
    ReadWhole(text, std::numeric_limits<Int>::min(), value);  // checked by WholeNumber
    return value;
}

// A file the run writes at its end: its folder must be there now, rather than after an hour.
CLI::Validator WritableFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // An empty path would otherwise pass: it is no folder, and having no parent it would
            // be looked for in the current one.
            if (text.empty())
                return "needs a file name";
            const fs::path file(text);
            // With an error_code the filesystem calls report trouble as false instead of throwing.
            // A file that doesn't exist yet is therefore simply not a folder, and passes.
            std::error_code ec;
            if (fs::is_directory(file, ec))
                return engine::QuotedForMessage(text) + " is a folder, not a file";
            // "run.json" has no parent path, so the current folder is tested; "out/run.json" tests
            // out. Nothing is created or opened here.
            const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
            if (!fs::is_directory(folder, ec))
                return "there is no folder " + engine::QuotedForMessage(folder.string()) +
                       " to write " + engine::QuotedForMessage(file.filename().string()) + " in";
            return {};
        },
        "");
}

// WIDTHxHEIGHT with both sides in range.
std::string ReadWindow(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    // A side must be used up to its last character: in "540x960x2" the second side is "960x2",
    // which stops at the x and is refused.
    const auto side = [](std::string_view s, int& out) {
        const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
    };
    // The npos test has to come first. Without a separator x + 1 wraps to 0, both sides would be
    // the whole text, and "540" would pass as 540x540.
    if (x == std::string::npos || !side(std::string_view(text).substr(0, x), width) ||
        !side(std::string_view(text).substr(x + 1), height))
        return "expected WIDTHxHEIGHT in points, e.g. 540x960, not " +
               engine::QuotedForMessage(text);
    // Negative sides parse as numbers and are caught here, as are small ones: "40x960" fails on
    // its width. By now width and height are already written, so a caller must not use them when a
    // reason comes back.
    if (width < kMinWindowSide || height < kMinWindowSide || width > kMaxWindowSide ||
        height > kMaxWindowSide)
        return "each side must be from " + std::to_string(kMinWindowSide) + " to " +
               std::to_string(kMaxWindowSide) + " points, not " + engine::QuotedForMessage(text);
    return {};
}

// The help's descriptions start at column 30 and continue there after a line break; broken
// between words, every line of it fits 80 columns.
constexpr std::size_t kHelpColumn = 30;
constexpr std::size_t kHelpWidth = 80;

// Fills lines greedily, by default 80 - 30 = 50 characters wide. A word longer than the width gets
// a line of its own and is not split.
std::string Wrapped(std::string_view text, std::size_t width = kHelpWidth - kHelpColumn) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the joining space: 44 characters and a 5-letter word make exactly 50 and stay
        // together, while a 6-letter word starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += line.empty() ? std::string(word) : " " + std::string(word);
        // Steps over the space. After the last word this lands past the end of the text, which
        // ends the loop with the final line still to be added.
        start = end + 1;
    }
    return out + line;
}

// Every complaint about the command line is this one line.
int Refuse(const std::string& problem) {
    // Messages from CLI11 or a validator may hold line breaks, which become spaces here to keep
    // the complaint on one line.
    std::string line = problem;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << "orbfuse: " << line << " (see orbfuse --help)\n";
    return 2;
}

}  // namespace

// An empty result means the game should run; a value is the exit status. Options not given leave
// their fields in out as they were, so the defaults of AppOptions stand.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Orb Fuse: drop numbered spheres into the tray; equal ones fuse."};
    app.name("orbfuse");
    app.set_version_flag("--version", std::string("orbfuse ") + ORBFUSE_VERSION,
                         "Print the version and exit");
    // Unknown words are reported below, one line, rather than with the whole help.
    app.allow_extras();
    app.get_formatter()->column_width(kHelpColumn);
    app.footer(
        Wrapped("The per-user data folder is $XDG_DATA_HOME/OrbFuse/OrbFuse, or "
                "~/.local/share/OrbFuse/OrbFuse when XDG_DATA_HOME is not set. Try the "
                "game without touching your own profile with --data-dir /tmp/orbfuse-try.",
                kHelpWidth));
    // An option given twice: the later one counts, as in most programs.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    app.add_option("--data-dir", out.dataDir,
                   Wrapped("Folder for the save file, preferences, ads.cfg and analytics "
                           "reports (default: the per-user data folder, see below)"))
        ->type_name("DIR")
        // A folder the player named is theirs: a stand-in elsewhere would lose the saves.
        ->check(CLI::Validator(
            [](std::string& dir) -> std::string {
                // Prepare's answer is empty on success, which is also what CLI11 takes as a pass;
                // a problem is put after the folder's name.
                const std::string problem = engine::DataFolder::Prepare(dir);
                return problem.empty() ? problem
                                       : "cannot keep the game's data in " +
                                             engine::QuotedForMessage(dir) + ": " + problem;
            },
            ""));
    app.add_option("--assets", out.assetsDir,
                   Wrapped("The game's asset folder (default: assets/ beside the program, or "
                           "../share/orbfuse/assets)"))
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& dir) -> std::string {
                std::error_code ec;
                if (!fs::is_directory(dir, ec))
                    return "there is no folder " + engine::QuotedForMessage(dir);
                // An existing folder is not enough: it must also hold DataTables, so a mistyped
                // path to some other folder is refused before the game starts.
                if (!fs::is_directory(fs::path(dir) / "DataTables", ec))
                    return engine::QuotedForMessage(dir) +
                           " holds no game assets (no DataTables folder)";
                return {};
            },
            ""));
    app.add_option("--lang", out.lang, "Interface language instead of the system's")
        ->type_name("Chinese|English")
        ->check(CLI::Validator(
            [](std::string& lang) -> std::string {
                // The comparison is exact, so "english" is refused.
                if (lang == "Chinese" || lang == "English")
                    return {};
                return engine::QuotedForMessage(lang) +
                       " is not a language of the game (Chinese or English)";
            },
            ""));
    // Taken as text, so ReadWhole decides what a number is: "0x10" stops at the x and is refused.
    // The field is optional, which keeps a seed of 0 apart from no seed.
    app.add_option_function<std::string>(
           "--seed", [&out](const std::string& s) { out.seed = WholeOf<std::uint64_t>(s); },
           Wrapped("Fix every random draw (default: a new seed each launch, written in "
                   "the --summary)"))
        ->type_name("N")
        ->check(WholeNumber<std::uint64_t>(0));
    app.add_flag("--log", out.log, "Write the engine log to standard error");
    app.add_flag("--headless", out.headless,
                 Wrapped("Run without window or sound at a fixed 1/60 s of game time per "
                         "frame"));
    app.add_option_function<std::string>(
           "--frames", [&out](const std::string& s) { out.frames = WholeOf<std::int64_t>(s); },
           Wrapped("End after N frames through the normal quit path (the board is saved)"))
        ->type_name("N")
        ->check(WholeNumber<std::int64_t>(0));
    // Kept because --bot-aim below needs this flag: given without --bot, it makes the parse fail.
    CLI::Option* bot = app.add_flag(
        "--bot", out.bot,
        Wrapped("Let the built-in player play, through the same touches a person uses"));
    app.add_option_function<std::string>(
           "--bot-aim", [&out](const std::string& s) { out.botAim = WholeOf<int>(s); },
           Wrapped("How many of a hundred drops the built-in player aims; the rest fall "
                   "anywhere, so that it loses now and then (default 100)"))
        ->type_name("PERCENT")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int percent = 0;
                std::string why = ReadWhole(text, 0, percent);
                // ReadWhole covers the lower bound and this the upper: "150" reads well and is
                // refused here, while "-3" already has its reason.
                if (why.empty() && percent > 100)
                    why =
                        "needs a whole number from 0 to 100, not " + engine::QuotedForMessage(text);
                return why;
            },
            ""))
        ->needs(bot);
    app.add_option("--summary", out.summaryFile, "Write a JSON summary of the run on exit")
        ->type_name("FILE")
        ->check(WritableFile());
    app.add_option_function<std::string>(
           "--window",
           [&out](const std::string& size) { ReadWindow(size, out.windowWidth, out.windowHeight); },
           Wrapped("Window size in points, fitted to the display (default: as last left, "
                   "else 9:16 at nine tenths of the display's height; headless 540x960)"))
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& size) {
                // Scratch values: the check leaves out untouched, and the callback above stores
                // the sides once the text has passed.
                int w = 0, h = 0;
                return ReadWindow(size, w, h);
            },
            ""));
    app.add_option("--screenshot", out.screenshotFile,
                   Wrapped("Save the window as PNG after --screenshot-frame frames, then go "
                           "on; game time then steps 1/60 s a frame, so the same frame is the "
                           "same picture on any machine"))
        ->type_name("FILE")
        ->check(WritableFile());
    // Frames count from 1 here, so 0 is refused, unlike for --frames.
    app.add_option_function<std::string>(
           "--screenshot-frame",
           [&out](const std::string& s) { out.screenshotFrame = WholeOf<std::int64_t>(s); },
           Wrapped("Frame after which --screenshot is taken (default 120)"))
        ->type_name("N")
        ->check(WholeNumber<std::int64_t>(1));
    // No check here: main passes the text to LocalAdSettings::Load, prints the problems it reports
    // and lets the game go on.
    app.add_option("--ads", out.adsSettings,
                   Wrapped("Local ad network settings, e.g. fill=1,latency=1.5,reward.error=-2 "
                           "(over the data folder's ads.cfg)"))
        ->type_name("SETTINGS");

    // An option whose value is missing would otherwise take the option after it for its value
    // ("--summary --headless" writing a file named --headless).
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Words after a bare -- are plain arguments, not options.
        if (word == "--")
            break;
        const std::size_t eq = word.find('=');
        const std::string name(word.substr(0, eq));
        const CLI::Option* option =
            name.starts_with("--") ? app.get_option_no_throw(name) : nullptr;
        // Unknown names are left for the parse and the leftover check below. Flags such as --log
        // expect no value, so nothing can be missing.
        if (!option || option->get_expected_min() == 0)
            continue;
        // Missing means "--summary=" with nothing after the sign, "--summary" as the last word, or
        // a next word that starts with two dashes. A single dash passes, so "--frames -5" reaches
        // the number check.
        const bool missing = eq != std::string_view::npos
                                 ? eq + 1 == word.size()
                                 : i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--");
        if (missing)
            return Refuse(name + " needs a value");
    }
    // Help and version requests are exceptions derived from ParseError, so they must be caught
    // before it or they would be refused as errors. For them exit prints the text and returns 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Refuse(e.what());
    }
    // allow_extras makes the parser collect words it doesn't know; the first one is reported.
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        const std::string& word = extra.front();
        // A lone "-" counts as an argument, not an option. For an option the value is cut off, so
        // "--foo=3" is named as --foo.
        if (word.size() > 1 && word.front() == '-')
            return Refuse("unknown option " +
                          engine::QuotedForMessage(word.substr(0, word.find('='))));
        return Refuse("unexpected argument " + engine::QuotedForMessage(word));
    }
    // These rules compare options with one another, so they wait until the parse has settled all
    // values.
    if (!out.screenshotFile.empty()) {
        if (out.headless)
            return Refuse("--screenshot needs a window, and --headless runs without one");
        // A negative frames, the default, sets no end. With --frames 100 the default screenshot
        // frame 120 is refused; with --frames 120 it is accepted.
        if (out.frames >= 0 && out.screenshotFrame > out.frames)
            return Refuse("the screenshot after frame " + std::to_string(out.screenshotFrame) +
                          " would never be taken: the run ends after --frames " +
                          std::to_string(out.frames));
    }
    return std::nullopt;
}
