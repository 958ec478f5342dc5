#include "app/desktop/singleinstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <string>

#include "base/localserver.h"
#include "base/qtstrings.h"

namespace stampel {

namespace {

// The answer of the running program to a hand-over.
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A request is two QStrings in a QDataStream of this version: the command
// line and the activation token.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// Between two tries to reach a program that is still starting.
constexpr int kRetryMs = 50;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder)
{}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    releaseFileLock(lock_);
}

QString SingleInstance::socketPath() const
{
    return localServerName(folder_);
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

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this is the only program: a socket left behind by one
    // that crashed is ours to replace.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath())) {
        problem_ = QStringLiteral("cannot listen on %1: %2").arg(socketPath(), server_->errorString());
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A start that connects and then says nothing is not waited for.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    QDataStream in(socket);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    QString commandLine;
    QString activationToken;
    in >> commandLine >> activationToken;
    if (!in.commitTransaction())
        return;  // the rest is still on its way
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    // The answer first: what the request asks for may wait on a dialog.
    QTimer::singleShot(0, this, [this, commandLine, activationToken] {
        emit commandLineReceived(commandLine, activationToken);
    });
}

SingleInstance::Claim SingleInstance::handOver(const QString& commandLine, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The program holding the lock may still be on its way to listening.
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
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
    out << absoluteCommandLine(commandLine) << qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    socket.write(request);
    QByteArray answer;
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        else if (socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            answer += socket.readAll();
        else if (socket.state() != QLocalSocket::ConnectedState)
            break;
    }
    answer += socket.readAll();
    if (answer.startsWith(kAnswer))
        return Claim::HandedOver;
    problem_ = QStringLiteral("the running Stampel does not answer");
    return Claim::NoAnswer;
}

}  // namespace stampel
