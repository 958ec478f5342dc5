#include "app/desktop/singleinstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "base/localserver.h"
#include "base/localsocket.h"
#include "base/qtstrings.h"

namespace stampel {

namespace {

// The answers of the running program to a hand-over: taken, or kept until
// the loading is done.
const QByteArray kTaken = QByteArrayLiteral("ok\n");
const QByteArray kKept = QByteArrayLiteral("loading\n");
// A request in a QDataStream of this version: the command line (a QString),
// the moment the later start stops waiting (a qint64), and the activation
// token the desktop gave that start (a QString; empty for none).
// A request kept while the program loads.
struct Request {
    QString commandLine;
    QString activationToken;
};

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// Between two tries to reach a program that is still starting.
constexpr int kRetryMs = 50;
// The running program decides this long before the later start stops
// waiting, so that an answer it gives is read in time.
constexpr qint64 kDecideEarlyNs = 500'000'000;
// A start that connects and then says nothing is not waited for.
constexpr int kSilentAskerMs = 5000;
// A request is a path and a token: one longer than this is none.
constexpr qsizetype kLongestRequest = 1 << 20;

// The monotonic clock that QDeadlineTimer reads is the system's, the same in
// every process of the machine: a moment from the later start is a moment here.
qint64 nowNs()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
}

int msUntil(qint64 momentNs)
{
    return static_cast<int>(std::clamp<qint64>((momentNs - nowNs() + 999'999) / 1'000'000, 0, 60'000));
}

// Whose word on a request counts: the main thread taking it, or the listener
// refusing it when the main thread did not come in time. Whichever is first.
enum : int { kPending, kAccepted, kRefused };
using Ticket = std::shared_ptr<std::atomic<int>>;

bool settle(std::atomic<int>& ticket, int outcome)
{
    int pending = kPending;
    return ticket.compare_exchange_strong(pending, outcome);
}

void answer(LocalSocket* socket, const QByteArray& text)
{
    socket->write(text);
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace

// The local server, in a thread of its own with its own event loop.
class SingleInstance::Listener final : public QThread {
public:
    Listener(SingleInstance* owner, LocalServerAddress address) : owner_(owner), address_(std::move(address))
    {}

    ~Listener() override
    {
        quit();
        wait();
    }

    // Starts the thread and waits until it listens: empty then, otherwise
    // the reason it cannot (the thread has ended).
    QString startListening()
    {
        std::future<QString> listening = listening_.get_future();
        start();
        const QString error = listening.get();
        if (!error.isEmpty())
            wait();
        return error;
    }

    // Returns the requests kept while busy when the program is busy no longer.
    QList<Request> setBusy(bool busy)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        busy_ = busy;
        QList<Request> kept;
        if (!busy)
            kept.swap(kept_);
        return kept;
    }

private:
    void run() override
    {
        LocalServer server;
        server.setSocketOptions(address_.abstract ? LocalServer::AbstractNamespaceOption
                                                  : LocalServer::UserAccessOption);
        // Holding the lock, this is the only program: a socket file left by
        // one that crashed is ours to replace. An abstract name goes with the
        // program that held it.
        if (!address_.abstract)
            LocalServer::removeServer(address_.name);
        if (!server.listen(address_.name)) {
            listening_.set_value(server.errorString());
            return;
        }
        QObject context;
        context_ = &context;
        connect(&server, &LocalServer::newConnection, &context, [this, &server] { onNewConnection(server); });
        listening_.set_value(QString());
        exec();
    }

    void onNewConnection(LocalServer& server)
    {
        while (LocalSocket* socket = server.nextPendingConnection()) {
            connect(socket, &LocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            auto* silence = new QTimer(socket);
            silence->setSingleShot(true);
            connect(silence, &QTimer::timeout, socket, &LocalSocket::abort);
            silence->start(kSilentAskerMs);
            // What has arrived of the request so far.
            auto received = std::make_shared<QByteArray>();
            const auto read = [this, socket, silence, received] {
                if (readRequest(socket, *received)) {
                    disconnect(socket, &LocalSocket::readyRead, nullptr, nullptr);
                    delete silence;
                }
            };
            connect(socket, &LocalSocket::readyRead, socket, read);
            if (socket->bytesAvailable() > 0)
                read();
        }
    }

    // False while the request is still on its way.
    bool readRequest(LocalSocket* socket, QByteArray& received)
    {
        received += socket->readAll();
        QDataStream in(received);
        in.setVersion(kStreamVersion);
        QString commandLine;
        qint64 answerBy = 0;
        QString activationToken;
        in >> commandLine >> answerBy >> activationToken;
        if (in.status() != QDataStream::Ok) {
            // More than any command line could be is no request.
            if (in.status() != QDataStream::ReadPastEnd || received.size() > kLongestRequest) {
                socket->abort();
                return true;
            }
            return false;
        }
        const qint64 now = nowNs();
        const qint64 decideBy = std::min(answerBy - kDecideEarlyNs, now + kAnswerMs * qint64(1'000'000));
        if (decideBy <= now) {
            // The later start stops waiting before an answer could reach it
            // (this program was stopped, or slow to read): it is told nothing,
            // and nothing is done.
            socket->abort();
            return true;
        }
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (busy_) {
                kept_.append(Request{commandLine, activationToken});
                answer(socket, kKept);
                return true;
            }
        }
        const Ticket ticket = std::make_shared<std::atomic<int>>(kPending);
        const QPointer<LocalSocket> asker(socket);
        QTimer::singleShot(msUntil(decideBy), context_, [ticket, asker] {
            settle(*ticket, kRefused);
            if (*ticket == kRefused && asker)
                asker->abort();
        });
        QObject* const context = context_;
        SingleInstance* const owner = owner_;
        QMetaObject::invokeMethod(
            owner,
            [owner, context, ticket, asker, commandLine, activationToken, decideBy] {
                if (nowNs() >= decideBy || !settle(*ticket, kAccepted)) {
                    settle(*ticket, kRefused);
                    return;
                }
                QMetaObject::invokeMethod(context, [asker] {
                    if (asker)
                        answer(asker, kTaken);
                });
                // The answer first: what the request asks for may wait on a dialog.
                QTimer::singleShot(0, owner, [owner, commandLine, activationToken] {
                    emit owner->commandLineReceived(commandLine, activationToken);
                });
            },
            Qt::QueuedConnection);
        return true;
    }

    SingleInstance* const owner_;
    const LocalServerAddress address_;
    std::promise<QString> listening_;
    QObject* context_ = nullptr;  // lives in the thread while it runs
    std::mutex mutex_;
    bool busy_ = true;  // a program starts busy: it listens before it loads
    QList<Request> kept_;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder)
{}

SingleInstance::~SingleInstance()
{
    listener_.reset();
    releaseFileLock(lock_);
}

QString SingleInstance::serverName() const
{
    return localServerAddress(folder_).name;
}

QString SingleInstance::lockPath() const
{
    return folder_ + QStringLiteral("/stampel.lock");
}

QString SingleInstance::absoluteCommandLine(const QString& commandLine)
{
    if (commandLine.isEmpty() || QDir::isAbsolutePath(commandLine))
        return commandLine;
    return QDir::current().absoluteFilePath(commandLine);
}

bool SingleInstance::takeLock()
{
    QDir().mkpath(folder_);
    // The lock goes with the program, however it ends: a lock left behind is
    // never mistaken for a running program.
    std::string why;
    switch (lockFileForProcess(fromQ(lockPath()), lock_, why)) {
    case FileLockResult::Locked:
    case FileLockResult::CannotOpen:  // no lock to be had: run as a program of its own
        return true;
    case FileLockResult::Busy:
    case FileLockResult::CannotLock:
        break;
    }
    return false;
}

SingleInstance::Claim SingleInstance::claim(const QString& commandLine, int timeoutMs)
{
    if (!takeLock())
        return handOver(commandLine, timeoutMs);
    listen();
    return Claim::First;
}

void SingleInstance::setBusy(bool busy)
{
    if (!listener_)
        return;
    for (const Request& r : listener_->setBusy(busy))
        QTimer::singleShot(0, this,
                           [this, r] { emit commandLineReceived(r.commandLine, r.activationToken); });
}

void SingleInstance::listen()
{
    listener_ = std::make_unique<Listener>(this, localServerAddress(folder_));
    const QString error = listener_->startListening();
    if (error.isEmpty())
        return;
    listener_.reset();
    // A lock with nobody listening would only have every later start wait
    // for an answer that never comes: a later start runs as a program of its own.
    releaseFileLock(lock_);
    lock_ = kNoFileLock;
    problem_ = QStringLiteral(
                   "cannot listen on %1 for a later start (%2); a later start runs as a "
                   "program of its own")
                   .arg(serverName(), error);
}

SingleInstance::Claim SingleInstance::handOver(const QString& commandLine, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    const LocalServerAddress address = localServerAddress(folder_);
    LocalSocket socket;
    if (address.abstract)
        socket.setSocketOptions(LocalSocket::AbstractNamespaceOption);
    // The program holding the lock may still be on its way to listening.
    for (;;) {
        socket.connectToServer(address.name);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))) &&
            peerIsThisUser(socket.socketDescriptor()))
            break;
        // Not there yet, or someone else's program under our name, which is told nothing.
        socket.abort();
        // Or on its way out: then this start is the one to run.
        if (takeLock()) {
            listen();
            return Claim::First;
        }
        if (deadline.hasExpired()) {
            problem_ = QStringLiteral("the running Stampel does not answer");
            return Claim::NoAnswer;
        }
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kRetryMs, deadline.remainingTime())));
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // The token is for the window that the running program brings up: this
    // start has none, and hands it on.
    out << absoluteCommandLine(commandLine) << qint64(deadline.deadlineNSecs())
        << qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    socket.write(request);
    QByteArray answer;
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        else if (socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            answer += socket.readAll();
        else if (socket.state() != LocalSocket::ConnectedState)
            break;
    }
    answer += socket.readAll();
    if (answer.startsWith(kTaken) || answer.startsWith(kKept))
        return Claim::HandedOver;
    problem_ = QStringLiteral("the running Stampel does not answer");
    return Claim::NoAnswer;
}

}  // namespace stampel
