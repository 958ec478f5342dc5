#pragma once
// One Stampel per user session. The first program of a session holds a lock
// in the user's runtime folder and listens on a local socket there; a later
// start hands its command line over through that socket and ends, so that
// two programs never write the same default settings file.
//
// The running program listens in a thread of its own, so that a later start
// has its answer at once even while the main thread is busy. While the
// program loads (setBusy), a request is answered "loading" and kept for the
// moment it is ready; otherwise the main thread takes the request itself,
// and one it does not take in time is refused and never acted on: the later
// start then says that the running program does not answer. A request
// carries the moment its start stops waiting; one read after it (the
// running program was stopped meanwhile) is dropped unanswered.

#include <QObject>
#include <QString>

#include <memory>

#include "base/filelock.h"

namespace stampel {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,  // no other program: this one runs, and now listens
        HandedOver,  // the running program took the command line: end with 0
        NoAnswer,  // a program runs but did not answer in time: end, non-zero
    };

    // How long a later start waits for the running program's answer.
    static constexpr int kAnswerMs = 2000;

    // `folder` empty: the user's runtime folder (QStandardPaths::RuntimeLocation).
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands `commandLine` (the settings file path, empty
    // for none) to the program that holds it and waits up to `timeoutMs` for
    // its answer. A first program that cannot listen lets go of the lock
    // (later starts would only find no answer) and says why in problem().
    Claim claim(const QString& commandLine, int timeoutMs = kAnswerMs);

    // Busy (from the start until the loading is done): requests are answered
    // "loading" at once and kept; made not busy, the program gets the kept
    // ones (commandLineReceived) from its main loop.
    void setBusy(bool busy);

    QString serverName() const;
    QString lockPath() const;
    // What went wrong, for a message: set for NoAnswer, and for a First that
    // could not listen.
    QString problem() const { return problem_; }

    // A relative settings file path made absolute against the current folder,
    // which the running program does not share; empty stays empty.
    static QString absoluteCommandLine(const QString& commandLine);

signals:
    // A later start's command line: empty to bring the main window to the
    // front, otherwise a settings file to open. Sent after the answer went back.
    // `activationToken` is the XDG_ACTIVATION_TOKEN the desktop started the
    // later start with (Wayland): the running program's window needs it to
    // come to the front. Empty where there was none.
    void commandLineReceived(const QString& commandLine, const QString& activationToken);

private:
    class Listener;

    bool takeLock();
    void listen();
    Claim handOver(const QString& commandLine, int timeoutMs);

    QString folder_;
    QString problem_;
    std::unique_ptr<Listener> listener_;
    FileLockHandle lock_ = kNoFileLock;
};

}  // namespace stampel
