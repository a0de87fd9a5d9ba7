// The built `hydrant` program as a user runs it: exit codes and the lines it prints for bad
// command lines, fatal start-up problems and runs stopped by a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Png.h"
#include "tests/SpecialFiles.h"
#include "tests/TempFolder.h"
#include "tests/HeadlessSdl.h"

#ifndef HYDRANT_BINARY
#error "HYDRANT_BINARY names the built game"
#endif
#ifndef HYDRANT_SOURCE_CONTENT
#error "HYDRANT_SOURCE_CONTENT names the source tree's content"
#endif

namespace {

// What one run of the program left behind. The texts hold all that was read up to the end of both
// outputs, or up to the time limit if that came first.
struct Result {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the game with `args`. When `signal` is set, sends it once stdout holds `waitFor`. Fails
// the test (and kills the process) if the run has not ended after `limit`.
Result RunGame(const std::vector<std::string>& args, int signal = 0, const std::string& waitFor = "",
               std::chrono::seconds limit = std::chrono::seconds(60)) {
    Result result;
    int outPipe[2], errPipe[2];
    // Close-on-exec shuts the child's copies of all four pipe ends when the game starts. The
    // copies that dup2 puts on 1 and 2 do not inherit the flag, so the game keeps just its two
    // outputs.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return result;
    }
    // Owns the text that argv points into, so it must be complete before the pointers are taken: a
    // later insertion could move the strings.
    std::vector<std::string> all = {HYDRANT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // The argument list is built before the fork, so the child has little left to do but system
    // calls until it becomes the game.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A blocked signal stays blocked across exec. Starting from an empty mask lets SIGINT and
        // SIGTERM reach the game whatever the test runner had blocked.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // One deadline covers the whole run, both the wait for the text and the time the game takes to
    // end after the signal. The steady clock does not jump when the system time is set.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Signal 0 means that none is wanted, so it counts as already sent.
    bool signalled = signal == 0;
    // Both outputs are watched together. Reading one to its end first could leave the game blocked
    // on the other once that pipe is full.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Pipes that have not reached their end. The loop runs until both have, which normally happens
    // when the game exits.
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // After the kill the loop is left at once; the code below closes the pipes and collects
        // the process, so status stays -1.
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            ADD_FAILURE() << "hydrant did not end in time; output so far:\n" << result.out << result.err;
            break;
        }
        // An interrupted poll is tried again with the time left worked out afresh. A poll that
        // times out returns 0 with no events set, and the check at the top of the loop then ends
        // the run.
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int k = 0; k < 2; ++k) {
            // A closed writer with nothing left to read may report POLLHUP without POLLIN. It has
            // to be let through, so that the read below returns 0 and the pipe is counted as
            // ended.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            // 0 is the end of the output; a read error is treated the same way, so the loop cannot
            // go round on a broken pipe.
            if (n <= 0) {
                ::close(fds[k].fd);
                // poll skips entries with a negative descriptor, and the close after the loop uses
                // the same mark.
                fds[k].fd = -1;
                --open;
            } else {
                sinks[k]->append(buffer, static_cast<std::size_t>(n));
            }
        }
        // The search covers all the output so far, because the text may arrive split over two
        // reads. It runs after both pipes were read and sends the signal once at most.
        if (!signalled && result.out.find(waitFor) != std::string::npos) {
            ::kill(pid, signal);
            signalled = true;
        }
    }
    // After a normal end both are -1 already; only a run cut off at its deadline still has pipes
    // open here.
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    // Waiting also removes the ended child from the process table.
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A process ended by a signal has no exit status and leaves -1, so a test that expects 130
    // proves that the game caught SIGINT and exited by itself. 127 means that the program could
    // not be started.
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    return result;
}

// Splits text at line ends. A final newline adds no empty line: "a\nb\n" and "a\nb" both give two
// lines. An empty line in the middle is kept, and empty text gives no lines, so callers check for
// that before they use back() or an index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class MainTest : public ::testing::Test {
protected:
    // Storage in a temporary folder and the source tree's content, ahead of the case's own.
    std::vector<std::string> With(std::vector<std::string> args) const {
        // With({"--frames", "1"}) gives --data, the folder, --content, the folder, --frames, 1.
        // The case's own options come last.
        args.insert(args.begin(), {"--data", (temp / "data").string(), "--content", HYDRANT_SOURCE_CONTENT});
        return args;
    }
    // Each test has its own fixture object and so its own storage, while several runs within one
    // test share it. The minimap test relies on both: its first run finds no cache and its second
    // run does.
    TempFolder temp{"hydrant-main"};
};

// Standard error is compared whole, so a second line or a changed word fails. Exit status 2 keeps
// a wrong command line apart from 1, the status of a start-up that failed.
TEST_F(MainTest, UsageErrorsExitTwoWithOneLineNamingOptionValueAndHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // The values "nan" and "inf" are ones that common number parsers accept, so they need a
    // refusal of their own. The form --fixed-dt=1 must give the same message as a value passed as
    // a separate argument.
    const std::vector<Case> cases = {
        {{"--seconds", "nan"}, "hydrant: --seconds \"nan\": expected a number of seconds, 0 or more; try --help"},
        {{"--fixed-dt", "inf"},
         "hydrant: --fixed-dt \"inf\": expected a number of seconds above 0 and at most 0.333333 (the frame-time "
         "cap); try --help"},
        {{"--fixed-dt=1"},
         "hydrant: --fixed-dt \"1\": expected a number of seconds above 0 and at most 0.333333 (the frame-time cap); "
         "try --help"},
        {{"--frames", "ten"}, "hydrant: --frames \"ten\": expected a whole number of frames, 0 or more; try --help"},
        {{"--screenshot", "out.jpg"},
         "hydrant: --screenshot \"out.jpg\": expected a file name ending in .png; try --help"},
        {{"--bogus"}, "hydrant: unknown option \"--bogus\"; try --help"},
        {{"--seed"}, "hydrant: --seed needs a value: a whole number from 0 to 4294967295; try --help"},
        {{"--frames", "1", "--screenshot", "out.png"},
         "hydrant: --screenshot: only a run with a scene to see can take one, and for now that is --world-tour N, "
         "--effects-yard N, --night-lamps N, --drive N, --walk N or --park N; try --help"},
        {{"--minimap"}, "hydrant: --minimap: only the world tour shows the minimap (--world-tour N); try --help"},
        {{"--truck", "2"},
         "hydrant: --truck: only the test road and the drive take a chosen truck (--test-road S, --drive N); try --help"},
        {{"--drive", "0"}, "hydrant: --drive \"0\": expected a whole number of frames, 1 or more; try --help"},
        {{"--camera", "top"}, "hydrant: --camera, --headlamps and --beacon-mode: only the drive takes them (--drive N); try --help"},
        {{"--headlamps"}, "hydrant: --camera, --headlamps and --beacon-mode: only the drive takes them (--drive N); try --help"},
        {{"--drive", "10", "--camera", "side"}, "hydrant: --camera \"side\": expected chase, first or top; try --help"},
        {{"--drive", "10", "--beacon-mode", "3"}, "hydrant: --beacon-mode \"3\": expected 0, 1 or 2; try --help"},
        {{"--test-road", "0"}, "hydrant: --test-road \"0\": expected a number of seconds above 0, at most 3600; try --help"},
        {{"--minimap-picture", "map.jpg"},
         "hydrant: --minimap-picture \"map.jpg\": expected a file name ending in .png; try --help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunGame(With(c.args));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line + "\n");
        EXPECT_EQ(r.out, "");
    }
    // Each command line named this folder with --data, so its absence shows that the arguments are
    // judged before any storage is made.
    EXPECT_FALSE(std::filesystem::exists(temp / "data")) << "nothing runs after a usage error";
}

// Each case is one fault that stops the start: exit status 1, nothing on standard output, and the
// reason as the last line on standard error.
TEST_F(MainTest, FatalStartUpProblemsExitOneWithOneClearLine) {
    const std::filesystem::path noSettings = temp / "empty-content";
    std::filesystem::create_directories(noSettings);
    // The JSON breaks off after a key, so the file is there and can be read but does not parse.
    const std::filesystem::path damaged = temp / "damaged-content";
    std::filesystem::create_directories(damaged);
    std::ofstream(damaged / "settings.json") << "{\"save\": ";
    // No folder can be made below a regular file, whoever runs the test, so this stands for a
    // storage path that cannot exist.
    const std::filesystem::path aFile = temp / "a-file";
    std::ofstream(aFile) << "not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"--data", (temp / "d").string(), "--content", (temp / "missing").string(), "--frames", "1"},
         "hydrant: the content folder " + (temp / "missing").string() + " is missing (give one with --content DIR)"},
        {{"--data", (temp / "d").string(), "--content", noSettings.string(), "--frames", "1"},
         "hydrant: the content folder " + noSettings.string() + " has no settings file settings.json"},
        {{"--data", (aFile / "data").string(), "--content", HYDRANT_SOURCE_CONTENT, "--frames", "1"},
         "hydrant: cannot make the storage folder " + (aFile / "data").string() + " (give one with --data DIR)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, 1);
        // Leaves the test when there is no line at all, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(Lines(r.err).empty());
        // Only the last line is fixed here; other log lines may come before it.
        EXPECT_EQ(Lines(r.err).back(), c.line) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A folder that exists but takes no new file (no one may make files in /proc, root included).
    {
        // The path is resolved inside the game, so it names a folder of the game's own process. It
        // exists, so making the folder is no obstacle, and the failure has to come from trying to
        // write in it.
        const Result r = RunGame({"--data", "/proc/self/fdinfo", "--content", HYDRANT_SOURCE_CONTENT, "--frames", "1"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("hydrant: cannot write in the storage folder /proc/self/fdinfo: ", 0), 0u) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A pipe, a device or a folder in place of the settings: refused at once, never waited on.
    for (SpecialFile kind : AllSpecialFiles()) {
        SCOPED_TRACE(Describe(kind));
        // The number keeps the three kinds in separate content folders: special-0 for the folder,
        // special-1 for the pipe and special-2 for the device.
        const std::filesystem::path content = temp / ("special-" + std::to_string(static_cast<int>(kind)));
        std::filesystem::create_directories(content);
        MakeSpecialFile(kind, content / "settings.json");
        // A game that opened the pipe would wait for a writer, and one that read the device would
        // never reach its end. The shorter limit turns either into a failure after 20 s.
        const Result r = RunGame({"--data", (temp / "d").string(), "--content", content.string(), "--frames", "1"}, 0,
                                 "", std::chrono::seconds(20));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "hydrant: the settings file " + (content / "settings.json").string() + " is not a regular file\n");
    }
    // A damaged settings file: the reader's own line says what is wrong, then the fatal line.
    const Result r = RunGame({"--data", (temp / "d").string(), "--content", damaged.string(), "--frames", "1"});
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(Lines(r.err).empty());
    // The reader's complaint comes earlier in the log, so only the closing line is compared.
    EXPECT_EQ(Lines(r.err).back(),
              "hydrant: cannot start without the settings in " + (damaged / "settings.json").string());
}

TEST_F(MainTest, WarningsAndErrorsAreMarkedInTheLog) {
    // Settings with only some groups: each missing one is a warning, and the game still starts.
    const std::filesystem::path content = temp / "content";
    std::filesystem::create_directories(content);
    std::ofstream(content / "settings.json") << R"({"save": {"password": "QZ"}})";
    const Result r = RunGame({"--data", (temp / "d").string(), "--content", content.string(), "--frames", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    // Without this check an empty log would pass, as the loop below would have nothing to look at.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_TRUE(line.rfind("WARNING: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0) << line;
}

// Neither option is given a storage or content folder, so both must answer before the game looks
// for its files.
TEST_F(MainTest, VersionAndHelpExitZero) {
    Result r = RunGame({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("hydrant v", 0), 0u) << r.out;
    // The version is a single line, which lets a script read it without searching.
    EXPECT_EQ(Lines(r.out).size(), 1u);
    r = RunGame({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--fixed-dt S"), std::string::npos);
}

TEST_F(MainTest, ARunSaysWhatItDoesAndEndsWithItsSummary) {
    // 5 frames of 0.1 s make the 0.500 s of game time in the summary, however long the run really
    // takes.
    const Result r = RunGame(With({"--frames", "5", "--fixed-dt", "0.1"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Standard output carries only the opening line and the summary; warnings belong on standard
    // error and would break this count.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], "hydrant: running the empty start-up scene for 5 frames");
    EXPECT_EQ(lines[1].rfind("hydrant: 5 frames, 0.500 s game time, ", 0), 0u) << lines[1];
    // Wall time in microseconds: a short run does not read as 0.000.
    EXPECT_NE(lines[1].find(" s wall time"), std::string::npos);
    EXPECT_EQ(lines[1].find("0.000000 s wall time"), std::string::npos) << lines[1];
}

TEST_F(MainTest, ASignalEndsAnEndlessRunWithItsSummary) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // No frame count is given, so only the signal can end the run. The opening line has to
        // reach the pipe while the game is still running; otherwise the signal is never sent and
        // the limit fails the test.
        const Result r = RunGame(With({}), signal, "until Ctrl-C", std::chrono::seconds(30));
        // The usual shell convention for a program stopped by a signal: 130 for SIGINT (2) and 143
        // for SIGTERM (15). The game returns it by a normal exit after printing its summary.
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0],
                  "hydrant: running the empty start-up scene until Ctrl-C (stop on its own with --frames N or "
                  "--seconds S)");
        EXPECT_EQ(lines[1].rfind("hydrant: ", 0), 0u);
        EXPECT_NE(lines[1].find(" frames, "), std::string::npos) << lines[1];
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(lines[1].find("wall time; stopped by " + name), std::string::npos) << lines[1];
    }
}

// In a window on SDL's offscreen driver: the same run, the same summary.
TEST_F(MainTest, AWindowedRunEndsWithTheSameSummary) {
    // Set in the test process; the game inherits the environment through fork and execv.
    UseHeadlessSdl();
    Result r = RunGame(With({"--window", "--size", "320x180", "--frames", "5", "--fixed-dt", "0.1"}));
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], "hydrant: running the empty start-up scene for 5 frames");
    EXPECT_EQ(lines[1].rfind("hydrant: 5 frames, 0.500 s game time, ", 0), 0u) << lines[1];

    // SDL leaves the signals to the game: Ctrl-C still ends a windowed run with its summary.
    r = RunGame(With({"--window", "--size", "320x180"}), SIGINT, "until the window is closed",
                std::chrono::seconds(30));
    // SDL can install its own handlers for SIGINT and SIGTERM and turn them into a quit event. The
    // run would then end without naming the signal and without this status.
    EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
    EXPECT_NE(r.out.find("wall time; stopped by SIGINT"), std::string::npos) << r.out;

    // A window that cannot open is a fatal start-up problem.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // One frame is enough: if the window did open after all, the run would end by itself with
    // status 0 and fail the next line.
    r = RunGame(With({"--window", "--frames", "1"}));
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(Lines(r.err).empty());
    // The prefix stops before the reason, whose wording is not fixed here.
    EXPECT_EQ(Lines(r.err).back().rfind("hydrant: cannot open the window: cannot start SDL's video: ", 0), 0u) << r.err;
    // Later tests start their games from this same environment, so the broken driver name must not
    // stay in it.
    ClearHeadlessSdl();
}

TEST_F(MainTest, ASignalEndsTheWorldTourWithItsSummary) {
    // The frame count is far too large to finish within the limit, so only the signal can end the
    // tour. It is sent once the spawn line shows that the tour is under way.
    const Result r = RunGame(With({"--world-tour", "100000000"}), SIGINT, "world-tour: spawn in ");
    EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
    EXPECT_NE(r.out.find(" s wall time, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("; stopped by SIGINT\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("world-tour: idle props "), std::string::npos) << "the whole report still comes";
}

// Every check stops on the signal after its summary, with the signal's exit status, and writes
// no screenshot of a frame it did not reach.
TEST_F(MainTest, ASignalEndsEveryCheckWithItsSummaryAndNoScreenshot) {
    // The cases share one path. That works because none of them may create the file, and each
    // checks this after its own run.
    const std::string shot = (temp / "stopped.png").string();
    struct Case {
        std::vector<std::string> args;
        // The first text tells that the check is running and may be signalled; the second must
        // still be printed after the signal.
        std::string waitFor, summary;
        // The test road takes no screenshot: giving it the option would be a usage error with exit
        // status 2, so its case leaves it out and skips the checks below that belong to pictures.
        bool screenshot;
    };
    const Case cases[] = {
        {{"--effects-yard", "100000000"}, "effects-yard: navigation mesh", "effects-yard: walker made ", true},
        {{"--night-lamps", "100000000"}, "night-lamps: a fire truck", "night-lamps: right turn signal flashed ", true},
        {{"--drive", "100000000"}, "time s", "drive: ", true},
        {{"--test-road", "3600"}, "time s", "test-road: 0-50 km/h ", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (c.screenshot) args.insert(args.end(), {"--screenshot", shot});
        const Result r = RunGame(With(args), SIGINT, c.waitFor);
        EXPECT_EQ(r.status, 128 + SIGINT) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << c.args[0] << ": " << r.out;
        if (!c.screenshot) continue;
        EXPECT_NE(r.out.find(" frames, "), std::string::npos) << c.args[0] << ": " << r.out;
        // The same sentence that CheckRun prints when a run ends early, here seen through the
        // whole program.
        EXPECT_NE(r.out.find("stopped before the last frame; no screenshot written\n"), std::string::npos)
            << c.args[0] << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.args[0];
    }
}

// Both runs use the same --data folder. The first has to make the tiles and leave them there as
// files; the second must find them and be ready after a single frame.
TEST_F(MainTest, TheMinimapPictureShowsTheWholeCityAndASecondRunTakesTheTilesFromTheCache) {
    const std::string picture = (temp / "city.png").string();
    Result r = RunGame(With({"--minimap-picture", picture}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("minimap-picture: minimap ready after "), std::string::npos) << r.out;
    std::ifstream in(picture, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    ASSERT_TRUE(Png::Decode(bytes, img));
    // The picture is put together from whole tiles of 512 by 512 pixels, so neither side may leave
    // a remainder.
    EXPECT_EQ(img.width() % 512, 0);
    EXPECT_EQ(img.height() % 512, 0);
    // 20 tiles are 5,242,880 pixels; the same least number is expected of the cached files below.
    EXPECT_GE(img.width() * img.height(), 512 * 512 * 20) << "the city spans many tiles";
    std::size_t tiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp / "data"))
        if (e.path().filename().string().rfind("vxcity", 0) == 0) ++tiles;
    EXPECT_GE(tiles, 20u);

    r = RunGame(With({"--minimap-picture", picture}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The text is matched as the program prints it, with "frames" even for 1. The count would be
    // higher if tiles had to be made again.
    EXPECT_NE(r.out.find("minimap-picture: minimap ready after 1 frames"), std::string::npos)
        << "every tile from the cache: " << r.out;
}

TEST_F(MainTest, TheEffectsYardShowsTheJetHittingTheWallAndTheWalkerWalking) {
    const std::string shot = (temp / "yard.png").string();
    const Result r = RunGame(With({"--effects-yard", "240", "--screenshot", shot}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Pins the length of the report, so that the fixed indices below refer to the intended lines.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0].rfind("effects-yard: navigation mesh of ", 0), 0u) << lines[0];
    // The jet reaches the wall within the first second and keeps hitting it, once a frame.
    int particles = 0, hits = 0, calls = 0, frames = 0;
    // sscanf returns how many numbers it stored. Getting 3 proves the wording up to the last
    // number; text after that number is not checked by the result.
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "effects-yard: jet %d particles, wall hit %d times in %d frames",
                          &particles, &hits, &calls),
              3)
        << lines[1];
    EXPECT_GT(particles, 100);
    // Counts the frames with a hit, which cannot exceed the 240 frames of the run. The lower bound
    // leaves time for the jet to reach the wall.
    EXPECT_GT(calls, 150);
    EXPECT_LE(calls, 240);
    // More hits than frames with a hit means that several particles strike in at least some of
    // them.
    EXPECT_GT(hits, calls);
    int trips = 0, walked = 0;
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "effects-yard: walker made %d trips, walking %d of %d frames", &trips,
                          &walked, &frames),
              3)
        << lines[2];
    // The trip count is only read; what is judged is that the walker spends more than 200 of the
    // 240 frames walking.
    EXPECT_GT(walked, 200);
    EXPECT_EQ(frames, 240);
    EXPECT_EQ(lines[4], "effects-yard: screenshot " + shot);
    std::ifstream png(shot, std::ios::binary);
    EXPECT_TRUE(png.good());
}

// The first truck, assembled from its template, drives off on the script, counts its distance and
// stops again; the chase view shows its red body on the road.
TEST_F(MainTest, TheDriveTakesTheAssembledTruckAwayAndStopsIt) {
    const std::string shot = (temp / "drive.png").string();
    const Result r = RunGame(With({"--drive", "900", "--truck", "0", "--screenshot", shot}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 5u) << r.out;
    // Only the start of the title is compared; it names the truck, its mass, wheels and tank as
    // the assembled object reports them.
    EXPECT_EQ(lines[0].rfind("drive: Scout rapid response (truck 0), 5200 kg on 4 wheels, tank 100 of 120 l, for 900 frames", 0),
              0u)
        << lines[0];
    int metres = 0, kmh = -1;
    float fuel = 0, clean = 0;
    // The summary is the third line from the end, so the table before it may have any length. The
    // check for at least 5 lines keeps this index valid.
    const std::string& summary = lines[lines.size() - 3];
    ASSERT_EQ(std::sscanf(summary.c_str(), "drive: %d m counted, %f l of fuel used, cleanliness %f, speed %d km/h shown", &metres,
                          &fuel, &clean, &kmh),
              4)
        << summary;
    EXPECT_GT(metres, 250) << "30 units up the street before the brakes: 278 m of the game's";
    EXPECT_LT(metres, 500) << "and it stops within the cell";
    EXPECT_GT(fuel, 0.0f);
    // Driving makes the truck dirty, so its cleanliness must have dropped below 1.
    EXPECT_LT(clean, 1.0f);
    EXPECT_EQ(kmh, 0);
    EXPECT_EQ(lines.back(), "drive: chase view written to " + shot);
    std::ifstream in(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    ASSERT_TRUE(Png::Decode(bytes, img));
    int red = 0;
    // Looks at the middle half of the width and leaves out the lowest third of y, so red things at
    // the edges of the view do not count.
    for (int y = img.height() / 3; y < img.height(); ++y)
        for (int x = img.width() / 4; x < 3 * img.width() / 4; ++x) {
            const Color32 c = img.GetPixel(x, y);
            // Red has to exceed three times each other channel, which leaves out grey road, white
            // and yellow: (150, 40, 30) counts, (150, 60, 30) does not.
            if (c.r > 120 && c.r > 3 * c.g && c.r > 3 * c.b) ++red;
        }
    // In a picture of 640 by 360 this asks for more than 1920 red pixels, enough to mean a body
    // and not a lamp.
    EXPECT_GT(red, img.width() * img.height() / 120) << "the truck's paint in the middle of the view";
}

// At night the road is lit only by the truck's lamps, its beacons and the street lamps: the
// picture (at a moment when the red beacon is lit) shows its red on the road and the lamps'
// glow in the dark.
TEST_F(MainTest, TheNightLampsShowTheTrucksLampsAndBeaconsInTheDark) {
    const std::string shot = (temp / "night.png").string();
    const Result r = RunGame(With({"--night-lamps", "250", "--screenshot", shot}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // The report has exactly four lines; the last one names the screenshot.
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind("night-lamps: a fire truck at night on the crossroads, beacons mode 1 (siren on)", 0), 0u)
        << lines[0];
    int flashes = 0, lights = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "night-lamps: right turn signal flashed %d times; %d lights on", &flashes,
                          &lights),
              2)
        << lines[1];
    // 4.2 / 0.8 is 5.25, so five whole periods fit into the run.
    EXPECT_EQ(flashes, 5) << "one flash every 0.8 s for 4.2 s";
    EXPECT_EQ(lights, 7) << "two street lamps, the roadworks lamp, two headlamps, two beacons";
    EXPECT_EQ(lines[3], "night-lamps: screenshot " + shot);
    std::ifstream in(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    ASSERT_TRUE(Png::Decode(bytes, img));
    int reddish = 0, bright = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Color32 c = img.GetPixel(x, y);
            // The limit is lower than for paint in daylight, because the beacon's light on the
            // road is dim; the ratio to green and blue still tells it from white lamplight.
            if (c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b) ++reddish;
            // The sum of the three channels runs from 0 to 765. Sums from 60 to 250 count as
            // neither dark nor bright.
            if (c.r + c.g + c.b > 250) ++bright;
            if (c.r + c.g + c.b < 60) ++dark;
        }
    const int all = img.width() * img.height();
    // The bounds are shares of the picture, so they hold at another size: a hundredth must be
    // reddish and half of it dark.
    EXPECT_GT(reddish, all / 100) << "the red beacon lights the road";
    EXPECT_GT(bright, 20) << "glowing lamps and lit patches";
    EXPECT_GT(dark, all / 2) << "it is night";
}

// The drive at night, by the climate's clock: the headlamps come on by themselves and the light
// bar flashes with the siren. From behind, the bar's blue and red glass glows and its light
// tints the road; from above, the headlamps' beams light the street ahead of the truck.
TEST_F(MainTest, TheDriveAtNightShowsTheHeadlampsAndFlashingBeaconsLightingTheStreet) {
    // What one picture is judged by: numbers of glowing and dark pixels, and the brightness of two
    // patches of road. All start at 0, so a run without a picture also fails the comparisons
    // below.
    struct Look {
        int blue = 0, red = 0, dark = 0, all = 0;
        double ahead = 0, behind = 0;  // mean brightness of the road in the middle, above and below the truck
    };
    // Makes one run with the given camera and measures its picture. It reports failures with
    // ADD_FAILURE and returns, because the ASSERT macros contain a plain return that does not
    // compile in a function with a result.
    auto run = [&](const char* view) {
        Look look;
        const std::string shot = (temp / (std::string(view) + ".png")).string();
        const Result r = RunGame(With({"--drive", "240", "--time-of-day", "23", "--beacon-mode", "1", "--camera", view, "--screenshot", shot}));
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        // The second line and the last are read below, so fewer than two lines end the measurement
        // here.
        if (lines.size() < 2) {
            ADD_FAILURE() << r.out;
            return look;
        }
        // The command line does not ask for headlamps; this line must say they are on because of
        // the hour alone.
        EXPECT_EQ(lines[1], std::string("drive: ") + view + " view, headlamps on, beacons mode 1 (siren on), 23:00 at night");
        EXPECT_EQ(lines.back(), std::string("drive: ") + view + " view written to " + shot);
        std::ifstream in(shot, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image img;
        if (!Png::Decode(bytes, img)) {
            ADD_FAILURE() << "no picture in " << shot;
            return look;
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Color32 c = img.GetPixel(x, y);
                const int sum = c.r + c.g + c.b;
                // Blue must be more than twice red and more than one and a half times green,
                // written in whole numbers: (60, 120, 200) passes, as 200 > 120 and 400 > 360.
                if (c.b > 150 && c.b > 2 * c.r && 2 * c.b > 3 * c.g) ++look.blue;
                if (c.r > 150 && c.r > 3 * c.g && c.r > 3 * c.b) ++look.red;
                // The middle fifth of the width holds the street with the truck on it. Within it,
                // one patch covers y from 25 to 45 % of the height and the other from 70 to 90 %;
                // the truck's own pixels between them are left out.
                if (5 * x > 2 * img.width() && 5 * x < 3 * img.width()) {
                    if (4 * y > img.height() && 20 * y < 9 * img.height()) look.ahead += sum;
                    if (20 * y > 14 * img.height() && 20 * y < 18 * img.height()) look.behind += sum;
                }
                if (sum < 60) ++look.dark;
            }
        look.all = img.width() * img.height();
        // Both patches are a fifth of the width by a fifth of the height. The strict comparisons
        // above drop an edge row or column, but the same divisor for both keeps them comparable.
        // The result is a mean channel sum, up to 765.
        const double band = img.width() / 5.0 * img.height() / 5.0;
        look.ahead /= band;
        look.behind /= band;
        return look;
    };
    const Look behind = run("chase");
    EXPECT_GT(behind.blue, 20) << "the blue glass glows";
    EXPECT_GT(behind.red, 20) << "the red glass glows";
    EXPECT_GT(behind.dark, behind.all / 3) << "it is night";
    const Look above = run("top");
    // With 40 behind the truck, the road ahead must exceed 70. The added 10 stops two nearly black
    // patches from passing on a tiny difference.
    EXPECT_GT(above.ahead, 1.5 * above.behind + 10) << "the headlamps light the road ahead, not behind";
    EXPECT_GT(above.dark, above.all / 2) << "it is night";
}

TEST_F(MainTest, TheWalkCheckWalksAPedestrianByItsRootMotionAndShowsItPosed) {
    const std::string shot = (temp / "walk.png").string();
    const Result r = RunGame(With({"--walk", "120", "--screenshot", shot}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    int frames = 0;
    float seconds = 0, metres = 0, pace = 0, speed = 0;
    // All five numbers must be found for the line to count as read; seconds and pace are not
    // judged further.
    ASSERT_EQ(std::sscanf(lines[0].c_str(),
                          "walk: %d frames, %f s; root motion carried the pedestrian %f m (%f m/s); speed %f", &frames,
                          &seconds, &metres, &pace, &speed),
              5)
        << lines[0];
    EXPECT_EQ(frames, 120);
    // 1.5 m in 1.1 s is about 1.36 m/s, so 2 m takes about 1.5 s at full pace.
    EXPECT_GT(metres, 2.0f);  // the walk's stride of 1.5 m per 1.1 s, once the driver has eased in
    EXPECT_NEAR(speed, 2.0f, 0.01f);
    // The time after "at" is left open; only the name of the state is fixed.
    EXPECT_EQ(lines[1].rfind("walk: state Idle at ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "walk: side view written to " + shot);
    std::ifstream png(shot, std::ios::binary);
    EXPECT_TRUE(png.good());
}

// The tour's pedestrians: at most five made, lent to the slots near the tracked point and given
// back behind it; the camera above lets those it sees walk.
TEST_F(MainTest, TheTourReportsItsPedestrians) {
    const std::string shot = (temp / "tour-people.png").string();
    const Result r = RunGame(With({"--world-tour", "1800", "--screenshot", shot}));
    EXPECT_EQ(r.status, 0) << r.err;
    // -1 marks a line that was not found, which a reported 0 could not do.
    int made = -1, allowed = -1, slots = -1, taken = -1, released = -1;
    int out = -1, walking = -1, unseen = -1, suspended = -1, down = -1;
    // Scratch space for the two patterns. Both begin with the same words and a number, so sscanf
    // stores the first number of the other line before it notices that the text differs. Writing
    // straight into the results would let the "out" line overwrite the number made.
    int pool[5], now[5];
    for (const std::string& line : Lines(r.out)) {
        // Results are copied only when all five numbers matched, so a half-read line changes
        // nothing that is checked later.
        if (std::sscanf(line.c_str(),
                        "world-tour: pedestrians: %d made (%d more allowed), %d slots placed, taken %d, released %d", &pool[0],
                        &pool[1], &pool[2], &pool[3], &pool[4]) == 5)
            std::tie(made, allowed, slots, taken, released) = std::tie(pool[0], pool[1], pool[2], pool[3], pool[4]);
        if (std::sscanf(line.c_str(),
                        "world-tour: pedestrians: %d out at the end: %d walking, %d unseen, %d suspended, %d knocked down",
                        &now[0], &now[1], &now[2], &now[3], &now[4]) == 5)
            std::tie(out, walking, unseen, suspended, down) = std::tie(now[0], now[1], now[2], now[3], now[4]);
    }
    ASSERT_GE(made, 1) << r.out;
    EXPECT_LE(made, 5);
    // The two numbers share a limit of five: with 3 made, 2 more are allowed.
    EXPECT_EQ(made + allowed, 5);
    EXPECT_GT(slots, 0);
    EXPECT_GE(taken, made);
    // For example, 7 taken and 4 given back leave 3 out.
    EXPECT_EQ(out, taken - released) << "every pedestrian taken and not given back is out";
    ASSERT_GE(out, 0) << r.out;
    EXPECT_LE(out, made);
    // Not an equality, so a pedestrian in none of the four listed states does not fail the test.
    EXPECT_LE(walking + unseen + suspended + down, out);
    EXPECT_GT(walking, 0) << "the camera above sees some walk";
    EXPECT_EQ(suspended, 0);
    EXPECT_EQ(down, 0);
}

TEST_F(MainTest, TheParkCheckWalksWanderersBetweenItsPoints) {
    const std::string shot = (temp / "park.png").string();
    const Result r = RunGame(With({"--park", "900", "--screenshot", shot}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    int agents = 0, polygons = 0, frames = 0, taken = 0, reached = 0, walking = 0;
    float seconds = 0, metres = 0;
    // The agent count read here sets the bounds for the second line, so both lines must parse
    // before anything is compared.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "park: %d wanderers on a navigation mesh of %d polygons; %d frames, %f s",
                          &agents, &polygons, &frames, &seconds),
              4)
        << lines[0];
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "park: points taken %d, reached %d, walking at the end %d, %f m walked",
                          &taken, &reached, &walking, &metres),
              4)
        << lines[1];
    EXPECT_GT(agents, 0);
    EXPECT_GT(polygons, 0);
    EXPECT_EQ(frames, 900);
    EXPECT_GE(taken, agents) << "every wanderer took a point";
    EXPECT_GT(reached, 0);
    // An average of more than 5 m for each wanderer; with 4 of them, more than 20 m in all.
    EXPECT_GT(metres, 5.0f * static_cast<float>(agents));
    EXPECT_EQ(lines[2], "park: view across the square written to " + shot);
    std::ifstream png(shot, std::ios::binary);
    EXPECT_TRUE(png.good());
}

TEST_F(MainTest, TheTestRoadDrivesACatalogueTruckAtFullThrottleAndTimesIt) {
    const Result r = RunGame(With({"--test-road", "60", "--truck", "1"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 64u) << r.out;  // the title, the header, 61 rows, the times
    EXPECT_EQ(lines[0].rfind("test-road: Urban pumper (truck 1), 12500 kg, 4 wheels, 5 forward gears", 0), 0u) << lines[0];
    // Starting values that any first row satisfies: lower than any speed or distance, and more
    // fuel than a tank holds.
    float lastSpeed = -1, lastFuel = 1e9f, lastDistance = -1;
    // Index 2 is the row for second 0 and index 62 the row for second 60; index 63 holds the
    // times.
    for (std::size_t i = 2; i < 63; ++i) {
        float t = 0, speed = 0, shown = 0, rpm = 0, fuel = 0, distance = 0;
        // %7s stores up to seven characters and a closing zero, which fills these eight bytes.
        char gear[8] = {};
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%f %f %f %7s %f %f %f", &t, &speed, &shown, gear, &rpm, &fuel, &distance), 7)
            << lines[i];
        EXPECT_NEAR(t, static_cast<float>(i - 2), 0.01f);
        EXPECT_GE(speed, lastSpeed - 1.5f) << lines[i];  // full throttle: never much slower (a shift at speed)
        // The shown speed is 1.4 times the real one. At 50 it must lie within 2 of 70: 0.03 * 50 +
        // 0.5.
        EXPECT_NEAR(shown, speed * 1.4f, 0.03f * speed + 0.5f);  // the drivetrain reads it a step earlier
        EXPECT_LE(fuel, lastFuel);
        EXPECT_GE(distance, lastDistance);
        lastSpeed = speed, lastFuel = fuel, lastDistance = distance;
    }
    EXPECT_GT(lastSpeed, 80.0f);
    float to50 = 0, to80 = 0;
    // Both times must be numbers in this run; if one were printed as a word, sscanf would return
    // less than 2.
    ASSERT_EQ(std::sscanf(lines[63].c_str(), "test-road: 0-50 km/h %f s, 0-80 km/h %f s", &to50, &to80), 2) << lines[63];
    EXPECT_GT(to50, 8.0f);
    EXPECT_LT(to50, 25.0f) << "a loaded pumper, not a car and not a crawl";
    // The truck passes 50 on its way to 80, so the times must come in this order, and the second
    // must fall within the 60 s run.
    EXPECT_LT(to50, to80);
    EXPECT_LT(to80, 60.0f);
}

TEST_F(MainTest, TheTestRoadAndTheDriveRefuseATruckTheCatalogueDoesNotHave) {
    // The first entry names its type, from which the list takes its element type; the second is
    // converted to it.
    for (const auto& [option, value, who] : {std::tuple{"--test-road", "5", "test-road"}, {"--drive", "10", "drive"}}) {
        const Result r = RunGame(With({option, value, "--truck", "99"}));
        // Status 1, not the 2 of a usage error: 99 is a well-formed number, and it takes the
        // catalogue to tell that no such truck exists.
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find(std::string(who) + ": no truck 99 in the catalogue of "), std::string::npos) << r.err;
    }
}

// The tour at an hour and in rain: its report names the hour and the weather, and its
// street-level screenshots look like noon, dusk, night and rain to a player: a bright blue sky,
// an orange one, a dark picture with the lamps and windows lit, a grey sky.
TEST_F(MainTest, TheTourShowsTheHourAndTheWeather) {
    // A picture reduced to three means, so that weather and hour can be compared between runs
    // without a stored reference picture.
    struct Look {
        double brightness;        // mean of the whole picture, 0..255
        double skyRed, skyBlue;   // mean of the top rows
    };
    // Runs the tour with the extra options, checks that its report contains `expect`, and measures
    // the screenshot. Each run has its own name and so its own file.
    auto run = [&](const std::vector<std::string>& extra, const std::string& name, const std::string& expect) {
        const std::string shot = (temp / (name + ".png")).string();
        // Eight seconds: rain fades in over five.
        std::vector<std::string> args{"--world-tour", "480", "--screenshot", shot};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = RunGame(With(args));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(expect), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("world-tour: street view written to "), std::string::npos) << r.out;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image image;
        Look look{0, 0, 0};
        // An empty picture has to be refused as well, since the means below divide by the number
        // of pixels. On failure the zeros go back to the caller.
        if (!Png::Decode(bytes, image) || image.empty()) {
            ADD_FAILURE() << name << ": no picture";
            return look;
        }
        double sum = 0, red = 0, blue = 0;
        int sky = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const Color32 c = image.GetPixel(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
                // The sky is read where y is largest, in the last twentieth of the rows: 342 to
                // 359 for a height of 360. Even a picture one row high has a row here, so the
                // division by sky below is never by zero.
                if (y >= image.height() * 19 / 20) {
                    red += c.r;
                    blue += c.b;
                    ++sky;
                }
            }
        look.brightness = sum / (image.width() * image.height());
        look.skyRed = red / sky;
        look.skyBlue = blue / sky;
        return look;
    };
    // The text ends after the first digit of the minutes, so a report from 12:00 to 12:09 matches.
    const Look noon = run({"--time-of-day", "12"}, "noon", "world-tour: climate: 12:0");
    const Look dusk = run({"--time-of-day", "18"}, "dusk", "(dusk)");
    const Look night = run({"--time-of-day", "23"}, "night", "(night)");
    const Look rain = run({"--rain"}, "rain", "rain falling");
    // The three runs at a set hour are told apart by which channel leads in the sky and by overall
    // brightness; 60 of 255 is a difference too large for noise.
    EXPECT_GT(noon.skyBlue, noon.skyRed + 60);
    EXPECT_GT(dusk.skyRed, dusk.skyBlue + 60);
    EXPECT_LT(night.brightness, noon.brightness / 3);
    // Grey means that red and blue lie close together. If noon has 100 more blue than red, rain
    // must have less than 50 more.
    EXPECT_LT(rain.skyBlue - rain.skyRed, (noon.skyBlue - noon.skyRed) / 2);
    EXPECT_LT(rain.brightness, noon.brightness);
}

// Every driver panel steers the truck right at first, drives it off, stops it on the brake and,
// after a second at rest, backs it up on the same pedal.
TEST_F(MainTest, ThePanelDriveDrivesTheTruckThroughEachPanel) {
    // Each panel is a separate run of the program, but all must produce the same course, so one
    // set of checks serves for the five.
    for (const char* mode : {"axis", "buttons", "tilt", "wheel", "gamepad"}) {
        SCOPED_TRACE(mode);
        const Result r = RunGame(With({"--panel-drive", mode}));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 35u) << r.out;
        EXPECT_EQ(lines[0].rfind(std::string("panel-drive: the test truck driven through the ") + mode + " panel", 0), 0u);
        // 800 frames in 16.0 s is a step of 0.02 s.
        EXPECT_EQ(lines.back(), "panel-drive: 800 frames, 16.0 s game time");
        float t = 0, throttle = 0, brake = 0, steer = 0, speed = 0;
        char gear[8] = {}, reversing[8] = {};
        // Reads one table row into the variables above and tells whether all seven columns were
        // there. Each call overwrites the row before, so the checks after a call refer to that
        // row.
        auto row = [&](std::size_t i) {
            return std::sscanf(lines[i].c_str(), "%f %f %f %f %7s %f %7s", &t, &throttle, &brake, &steer, gear, &speed,
                               reversing) == 7;
        };
        ASSERT_TRUE(row(4)) << lines[4];  // 1.5 s: accelerating, steering right
        EXPECT_GT(throttle, 0.5f);
        EXPECT_GT(steer, 0.1f);
        EXPECT_STREQ(gear, "1");
        ASSERT_TRUE(row(lines.size() - 2)) << lines[lines.size() - 2];  // 15.5 s: backing up on the brake
        // A pressed brake together with gear R and a negative speed shows the pedal working as the
        // throttle in reverse; a truck merely held on the brake would fail the last three checks.
        EXPECT_GT(brake, 0.5f);
        EXPECT_STREQ(gear, "R");
        EXPECT_LT(speed, -1.0f);
        EXPECT_STREQ(reversing, "yes");
    }
}

}  // namespace
