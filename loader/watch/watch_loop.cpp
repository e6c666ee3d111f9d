/*
 * Runs the watch. The folder's events feed SettleRule, which says when a version is due. Each due
 * version is copied into a Snapshot, read once by a dry run into its writes and findings, and then
 * loaded. The first load goes through the ordinary download with its screen on loudLink_. Later
 * loads go through sendWrites on quietLink_, whose console has no keys and discards its output,
 * and send either every write or the list BoardRecord gives. WatchScreen writes each line with the
 * keys line under it while the watch reads the terminal's keys.
 */
#include "watch_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "board_record.h"
#include "file_watcher.h"
#include "image/shown_name.h"
#include "loader/link/port_session.h"
#include "pc/key_codes.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "send_writes.h"
#include "settle_rule.h"
#include "snapshot.h"
#include "version_reading.h"
#include "watch_screen.h"

namespace loader {
namespace {

using Clock = std::chrono::steady_clock;
// How often a folder that is gone is looked for again: inotify cannot watch what is not there.
constexpr std::chrono::milliseconds FolderLookAgain{250};

// A sink that drops every byte, so the quiet console shows nothing of a later load's download.
class Discard : public pc::ByteSink {
  public:
    void writeBytes(std::string_view) override {}
};

// Waits for the folder's events, a key (keyFd >= 0) or the timeout (negative: none). The signals
// that end the program (a hang-up among them) and a continue end the wait too, with no gap between
// looking at them and starting to wait.
void waitForEvents(int watchFd, int keyFd, int timeoutMs) {
    // Signals are blocked before pendingSignal is looked at, and ppoll unblocks them only while it
    // waits, so a signal that comes between the look and the wait still ends the wait instead of
    // being missed.
    sigset_t blocked, previous;
    pc::terminatingSignals(blocked);
    sigaddset(&blocked, SIGCONT);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    if (pc::pendingSignal() == 0) {
        // With keyFd negative only the first entry is polled.
        pollfd fds[2] = {{watchFd, POLLIN, 0}, {keyFd, POLLIN, 0}};
        // For example, 1250 ms gives 1 s and 250000000 ns; a negative timeout passes no timeout,
        // and ppoll waits for an event or a signal.
        timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        ::ppoll(fds, keyFd >= 0 ? 2 : 1, timeoutMs >= 0 ? &timeout : nullptr, &previous);
    }
    // The caller's mask comes back either way, and its throwIfSignalled then looks for the signal
    // that ended the wait.
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

class WatchLoop {
  public:
    // Both PortLinks share the session's adapter, pacer and trace. The declaration order matters:
    // noKeys_ and discard_ come before quietConsole_, and quietConsole_ before quietLink_, so each
    // one exists when the next is built.
    WatchLoop(const WatchSettings& settings, const DownloadRequest& request, pc::Console& console,
              Diagnostics& diagnostics, LoaderState& state, const BuildConstants& build,
              PortSession& session)
        : settings_(settings),
          request_(request),
          console_(console),
          diagnostics_(diagnostics),
          build_(build),
          loudLink_(*session.adapter, session.pacer, session.trace.get(), console, state),
          quietConsole_(noKeys_, discard_),
          quietLink_(*session.adapter, session.pacer, session.trace.get(), quietConsole_, state),
          watcher_(request.fileName),
          screen_(console) {}

    int run();

  private:
    bool keysActive() const;
    bool takeKeys();  // false: the watch ends
    void takeFolderEvents();
    void takeVersion(bool forcedFull);
    void load(const VersionReading& version, const std::string& copyPath, bool forcedFull);
    void firstLoad(const std::string& copyPath);
    void say(const std::string& text) {
        screen_.line(timeOfDay(std::chrono::system_clock::now()) + " " + text, keysActive());
    }
    void showFindings(const VersionReading& version);

    const WatchSettings& settings_;
    const DownloadRequest& request_;
    pc::Console& console_;
    Diagnostics& diagnostics_;
    const BuildConstants& build_;
    PortLink loudLink_;
    // Empty, so the quiet console reads the end of input at once.
    pc::StringSource noKeys_{""};
    Discard discard_;
    pc::Console quietConsole_;
    PortLink quietLink_;
    FileWatcher watcher_;
    WatchScreen screen_;
    SettleRule settle_;
    BoardRecord record_;
    // Decides whether a load is the first one (the ordinary download) or a later one (sendWrites).
    bool loadedAny_ = false;
    // Kept whole so that f can load it again without reading the file.
    VersionReading lastLoaded_;
    std::string lastLoadedAt_;
    // Each flag keeps its message to one showing until the file or folder is back.
    bool saidGone_ = false;
    bool saidFolderGone_ = false;
};

// True only for a terminal console whose process group is in the foreground.
bool WatchLoop::keysActive() const {
    // A background job leaves the terminal alone: taking its keys would stop it.
    return console_.mode() == pc::ConsoleMode::Terminal && tcgetpgrp(0) == getpgrp();
}

bool WatchLoop::takeKeys() {
    // Every waiting key is read before the loop goes on; an f runs a forced full load at once,
    // inside this loop.
    while (console_.keyWaiting()) {
        std::optional<std::uint8_t> key = console_.readKey();
        // No key at all (the end of input) ends the watch as q does.
        if (!key || *key == 'q' || *key == 'Q' || *key == pc::key::Escape) return false;
        // The scan code is read and dropped so that it is not taken as a key.
        if (*key == pc::key::Extended) console_.readKey();  // its scan code follows
        if (*key == 'f' || *key == 'F') takeVersion(true);
    }
    return true;
}

void WatchLoop::takeFolderEvents() {
    // When a folder that was gone can be watched again, that counts as a change without a close,
    // so the file in it is taken after AfterWrite.
    if (!watcher_.watching() && watcher_.watchFolder()) {
        saidFolderGone_ = false;
        settle_.changed(Clock::now(), false);
    }
    FileWatcher::Changes changes = watcher_.take();
    if (changes.changed) settle_.changed(Clock::now(), changes.closed);
    if (!watcher_.watching() && !saidFolderGone_) {
        say("the folder " + watcher_.folder() + " is not there; waiting for it");
        saidFolderGone_ = true;
    }
}

// Returns ExitDone only when the keys end the watch; a signal leaves as pc::ProgramExit.
int WatchLoop::run() {
    // Whatever ends the watch (q, a signal, a lost port), the shell goes on from a clean line.
    struct KeysTakenAway {
        WatchScreen& screen;
        ~KeysTakenAway() { screen.clearKeys(); }
    } keysTakenAway{screen_};
    // The start counts as a closed change, so the first version is due after AfterClose without
    // waiting for the file to change.
    settle_.changed(Clock::now(), true);
    takeFolderEvents();
    for (;;) {
        // Read once each turn, so the wait below polls fd 0 only when the keys were taken this
        // turn.
        const bool keys = keysActive();
        if (keys && !takeKeys()) break;
        Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> due = settle_.due();
        // A due version is taken before any wait. The loop then looks at keys and due again,
        // because the take may set a new due time (Incomplete) or none.
        if (due && now >= *due) {
            takeVersion(false);
            continue;
        }
        int timeoutMs = -1;
        // ceil rounds up so that the wait does not end just before the due time: 199.2 ms left
        // gives 200.
        if (due)
            timeoutMs =
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
        // A gone folder gives no events, so the wait is capped at 250 ms to look for it again. A
        // version due in 2000 ms, or none at all, still waits only 250 ms.
        if (!watcher_.watching() && (timeoutMs < 0 || timeoutMs > FolderLookAgain.count()))
            timeoutMs = static_cast<int>(FolderLookAgain.count());
        waitForEvents(watcher_.fd(), keys ? 0 : -1, timeoutMs);
        // A signal that ended the wait ends the watch here, before any events are taken.
        pc::throwIfSignalled();
        takeFolderEvents();
    }
    return ExitDone;
}

void WatchLoop::takeVersion(bool forcedFull) {
    // Once a load is done, f reloads lastLoaded_, not the file as it is now. Before any load, f
    // reads the file and loads it whole even without an end record.
    if (forcedFull && loadedAny_) {
        // The board may have lost what it held: the last version loaded, in full.
        VersionReading again = lastLoaded_;
        load(again, "", true);
        return;
    }
    // True only when this version was read without its end record before and 2 s then passed with
    // no change.
    const bool asItIs = settle_.dueAsItIs();
    Snapshot copy;
    std::string reason;
    switch (copy.take(request_.fileName, reason)) {
        case Snapshot::Taken::Missing:
            // A missing file is not looked at again until the next change.
            settle_.taken();
            if (!saidGone_)
                say(image::shownName(request_.fileName) + " is not there; waiting for it");
            saidGone_ = true;
            return;
        case Snapshot::Taken::Failed:
            // Unlike Missing, a failure is said every time.
            settle_.taken();
            say("cannot read " + image::shownName(request_.fileName) + ": " + reason +
                "; waiting for the next change");
            return;
        case Snapshot::Taken::Copied:
            break;
    }
    saidGone_ = false;
    VersionReading version = readVersion(request_, copy.path(), build_, settings_.target);
    // A first incomplete read waits: takenIncomplete makes the version due again 2 s after the
    // last change, unless a change comes sooner.
    if (!version.complete && !asItIs && !forcedFull) {
        settle_.takenIncomplete();
        return;
    }
    settle_.taken();
    if (!version.complete)
        say(image::shownName(request_.fileName) +
            " has had no end record for 2 s; loading it as it is");
    // copy is still alive here, so its path stays valid for the first load's download.
    load(version, copy.path(), forcedFull);
}

void WatchLoop::showFindings(const VersionReading& version) {
    for (const std::string& finding : version.findings) screen_.line("  " + finding, keysActive());
}

void WatchLoop::load(const VersionReading& version, const std::string& copyPath, bool forcedFull) {
    const std::string at = timeOfDay(std::chrono::system_clock::now());
    // With --strict and any finding, nothing is sent and record_ is unchanged, so the board keeps
    // the last version loaded.
    if (settings_.strict && !version.findings.empty()) {
        say("not loaded: " + findingsCount(version.findings.size()) + " (--strict); " +
            (loadedAny_ ? "the board keeps the version loaded at " + lastLoadedAt_
                        : "nothing is loaded yet"));
        showFindings(version);
        return;
    }
    // The keys line goes first, because the first load's download writes its own screen.
    screen_.clearKeys();
    LoadSummary summary;
    summary.total = version.writes.size();
    summary.findings = version.findings.size();
    const Clock::time_point start = Clock::now();
    if (!loadedAny_) {
        firstLoad(copyPath);
        // record_ notes every write of the version's reading as sent.
        record_.noteSent(version.writes);
        summary.sent = version.writes.size();
    } else {
        DownloadContext quiet{quietConsole_, quietLink_, request_.fileName, diagnostics_};
        // f forgets the record, so the full send and noteSent start it afresh.
        if (forcedFull) record_.forget();
        // With --delta only the list deltaFor returns is sent and noted. summary.sent is its size,
        // so one write out of 32768 shows "1 of 32768".
        if (settings_.delta && !forcedFull) {
            std::vector<BoardWrite> delta = record_.deltaFor(version.writes);
            sendWrites(quiet, delta);
            record_.noteSent(delta);
            summary.delta = true;
            summary.sent = delta.size();
        } else {
            sendWrites(quiet, version.writes);
            record_.noteSent(version.writes);
            summary.sent = version.writes.size();
        }
    }
    // The time includes the whole download or send.
    summary.took = Clock::now() - start;
    loadedAny_ = true;
    lastLoaded_ = version;
    lastLoadedAt_ = at;
    screen_.line(statusLine(at, summary), keysActive());
    showFindings(version);
}

// The ordinary download with its screen, reading the same copy the check read. A download that
// stops early shows it as a plain one does; the watch goes on.
void WatchLoop::firstLoad(const std::string& copyPath) {
    // The real console, loudLink_ and the copy's path, so the download reads the same bytes the
    // check read; a missing offset is 0.
    DownloadContext context{console_, loudLink_, copyPath, diagnostics_};
    request_.download(context, request_.offset.value_or(0));
}

}  // namespace

int runWatch(const WatchSettings& settings, const DownloadRequest& request, pc::Console& console,
             Diagnostics& diagnostics, LoaderState& state, const BuildConstants& build) {
    auto session = openPortSession(console, state, build);
    std::unique_ptr<WatchLoop> loop;
    // Only a runtime_error thrown while the loop is built is reported here, as ExitFailed;
    // whatever run throws goes to the caller.
    try {
        loop = std::make_unique<WatchLoop>(settings, request, console, diagnostics, state, build,
                                           *session);
    } catch (const std::runtime_error& e) {
        diagnostics.report(e.what());
        return ExitFailed;
    }
    return loop->run();
}

}  // namespace loader
