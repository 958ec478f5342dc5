#pragma once
// One Stampel per user session. The first program of a session holds a lock
// in the user's runtime folder and listens on a local socket beside it; a
// later start hands its command line over through that socket and ends, so
// that two programs never write the same default settings file.

#include <QObject>
#include <QString>

#include "base/filelock.h"

class QLocalServer;
class QLocalSocket;

namespace stampel {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,  // no other program: this one runs, and now listens
        HandedOver,  // the running program took the command line: end with 0
        NoAnswer,  // a program runs but did not answer in time: end, non-zero
    };

    // `folder` empty: the user's runtime folder (QStandardPaths::RuntimeLocation).
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands `commandLine` (the settings file path, empty
    // for none) to the program that holds it and waits up to `timeoutMs` for
    // its answer.
    Claim claim(const QString& commandLine, int timeoutMs = 2000);

    QString socketPath() const;
    QString lockPath() const;
    // What went wrong, for a message: set for NoAnswer, and for a First that
    // could not listen (later starts then find no answer).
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
    bool takeLock();
    void listen();
    void onNewConnection();
    void readRequest(QLocalSocket* socket);
    Claim handOver(const QString& commandLine, int timeoutMs);

    QString folder_;
    QString problem_;
    QLocalServer* server_ = nullptr;
    FileLockHandle lock_ = kNoFileLock;
};

}  // namespace stampel
