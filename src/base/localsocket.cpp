/*
 * Builds the non-Windows LocalSocket and LocalServer on raw Unix domain stream sockets, each
 * descriptor non-blocking and close-on-exec. The server binds and listens, and a QSocketNotifier
 * on its descriptor calls onReadable, which accepts every waiting connection, wraps each in a
 * LocalSocket through adopt and queues it for nextPendingConnection. An adopted socket has a
 * notifier of its own that drains arriving bytes into received_, emits readyRead, and emits
 * disconnected once the peer closes. A client socket has no notifier: it connects synchronously,
 * and write and waitForReadyRead block on poll.
 */
#include "base/localsocket.h"

// Windows: Qt Network's classes, named in the header; nothing to build here.
#ifndef _WIN32

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace stampel {

namespace {

// As many connections as Qt's QLocalServer lets wait.
constexpr int kBacklog = 50;
// A socket that cannot take a few bytes within this long is given up.
constexpr int kWriteWaitMs = 5000;

// Text for errorString(): the step's name and the C library's message for the current errno, so it
// must be called straight after the failing call, before anything else can change errno.
QString systemError(const char* step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// The address Qt's classes use for `name`: the path itself, or in the
// abstract namespace a zero byte and the name, without the zero byte that
// would end it. False when it does not fit.
bool addressOf(const QByteArray& name, bool abstract, sockaddr_un& address, socklen_t& size)
{
    // Zeroing first is what shapes the address: in the abstract case sun_path[0] stays zero, and
    // in the path case the bytes after the name stay zero and end it; fitsSocketAddress leaves
    // room for both.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || !fitsSocketAddress(name))
        return false;
    if (abstract) {
        std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
        // Every byte of an abstract name counts, so only the bytes used are given: for "abc" the
        // size is offsetof(sun_path) + 1 + 3, with no trailing zero.
        size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                      static_cast<std::size_t>(name.size()));
    } else {
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        // A path is zero-terminated, so the whole structure can be passed.
        size = sizeof address;
    }
    return true;
}

int newSocket()
{
    // Non-blocking so that connect, send, recv and accept return at once; close-on-exec keeps the
    // descriptor out of programs this one starts.
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits for `events` on `fd` for at most `msecs` (-1: no limit).
bool waitFor(int fd, short events, int msecs)
{
    // The deadline is fixed once, so a poll interrupted by a signal is retried with only the time
    // left, not the full msecs again; remainingTime gives -1 for Forever, which poll takes as no
    // limit. A timeout or any other poll error gives false.
    const QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    for (;;) {
        pollfd p{fd, events, 0};
        const qint64 left = deadline.remainingTime();
        const int ready = ::poll(&p, 1, left < 0 ? -1 : static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

bool fitsSocketAddress(const QByteArray& name)
{
    // sun_path must hold the name plus two zero bytes (one before an abstract name, one after a
    // path): with a 108-byte sun_path a 106-byte name fits and a 107-byte one does not.
    return static_cast<std::size_t>(name.size()) + 2 <= sizeof(sockaddr_un::sun_path);
}

LocalSocket::LocalSocket(QObject* parent) : QObject(parent) {}

LocalSocket::~LocalSocket()
{
    // Unlike abort, no disconnected signal is emitted here.
    if (fd_ >= 0)
        ::close(fd_);
}

void LocalSocket::connectToServer(const QString& name)
{
    // Any earlier connection is closed first, emitting disconnected, so a failure below leaves the
    // socket unconnected rather than on its old peer.
    abort();
    sockaddr_un address{};
    socklen_t size = 0;
    // A name that is empty or too long, or a socket that cannot be made, returns silently: fd_
    // stays -1 and callers learn of it from state() or waitForConnected.
    if (!addressOf(QFile::encodeName(name), abstract_, address, size))
        return;
    const int fd = newSocket();
    if (fd < 0)
        return;
    // A local connection is made at once or refused (none listening, or all
    // its places taken): never left half made.
    int made = 0;
    do {
        // Retried only when a signal interrupted it; any other failure closes the new descriptor
        // and leaves fd_ at -1.
        made = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size);
    } while (made != 0 && errno == EINTR);
    if (made != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

// No connect is left pending, so both waits only report the current state and ignore their
// timeout.
bool LocalSocket::waitForConnected(int) const
{
    return state() == ConnectedState;
}

bool LocalSocket::waitForBytesWritten(int) const
{
    return state() == ConnectedState;
}

qint64 LocalSocket::write(const QByteArray& data)
{
    qsizetype sent = 0;
    // Loops until every byte is sent. MSG_NOSIGNAL makes a closed peer fail with EPIPE instead of
    // raising SIGPIPE. A full buffer (EAGAIN) waits up to kWriteWaitMs for room; a timeout or any
    // other error aborts the connection, emitting disconnected, and gives -1. Called while
    // unconnected it returns -1; empty data on a live connection returns 0.
    while (fd_ >= 0 && sent < data.size()) {
        const ssize_t n =
            ::send(fd_, data.constData() + sent, static_cast<std::size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   waitFor(fd_, POLLOUT, kWriteWaitMs)) {
            continue;
        } else {
            abort();
            return -1;
        }
    }
    return fd_ >= 0 ? sent : -1;
}

QByteArray LocalSocket::readAll()
{
    // Hands over the buffered bytes and leaves the buffer empty, so each byte is returned once.
    return std::exchange(received_, QByteArray());
}

bool LocalSocket::receive()
{
    // Drains the non-blocking descriptor until recv would block, which means still open (true);
    // recv returning 0 means the peer closed, and any other error also gives false. Bytes read
    // before the close stay in received_.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0)
            received_.append(buffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool LocalSocket::waitForReadyRead(int msecs)
{
    // True only when the buffer grew: if the peer sent its last bytes and then closed, those bytes
    // are kept, the connection is aborted, and the call still returns true; a close with nothing
    // new gives false.
    if (fd_ < 0 || !waitFor(fd_, POLLIN, msecs))
        return false;
    const qsizetype before = received_.size();
    if (!receive())
        abort();
    return received_.size() > before;
}

void LocalSocket::abort()
{
    if (fd_ < 0)
        return;
    if (notifier_) {
        // Perhaps inside the notifier's own signal: it goes once that is done.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    ::close(fd_);
    // fd_ is reset before disconnected is emitted, so slots see UnconnectedState and a nested
    // abort returns at once.
    fd_ = -1;
    emit disconnected();
}

void LocalSocket::adopt(int fd)
{
    fd_ = fd;
    // The notifier is a child of the socket; only adopted sockets have one, client sockets read
    // through waitForReadyRead instead.
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalSocket::onReadable);
}

void LocalSocket::onReadable()
{
    const qsizetype before = received_.size();
    const bool open = receive();
    // readyRead comes before abort's disconnected, so a slot can still read the last bytes the
    // peer sent before closing.
    if (received_.size() > before)
        emit readyRead();
    if (!open)
        abort();
}

LocalServer::LocalServer(QObject* parent) : QObject(parent) {}

LocalServer::~LocalServer()
{
    close();
}

bool LocalServer::removeServer(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    // A missing file counts as removed; any other unlink failure, such as lacking permission,
    // gives false.
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

bool LocalServer::listen(const QString& name)
{
    // Ends any earlier listen first, removing the socket file it made.
    close();
    const bool abstract = options_ & AbstractNamespaceOption;
    const QByteArray path = QFile::encodeName(name);
    // A socket file is made in a new folder of its own beside its place,
    // given its permissions there and only then moved into place, so that it
    // is never there for another user to reach, as Qt's QLocalServer does.
    QByteArray folder;
    QByteArray made;
    // Every failure goes through here: it records the reason, removes the temporary socket file
    // and folder if they were made, and closes the descriptor, so a failed listen leaves fd_ at
    // -1.
    const auto fail = [&](const QString& why) {
        error_ = why;
        if (!made.isEmpty())
            ::unlink(made.constData());
        if (!folder.isEmpty())
            ::rmdir(folder.constData());
        close();
        return false;
    };
    const QString tooLong = QStringLiteral("listen: the name does not fit in a local socket's address");
    sockaddr_un address{};
    socklen_t size = 0;
    if (!addressOf(path, abstract, address, size))
        return fail(tooLong);
    fd_ = newSocket();
    if (fd_ < 0)
        return fail(systemError("socket"));
    if (!abstract) {
        const qsizetype slash = path.lastIndexOf('/');
        // The temporary folder sits in the target's own folder so the later rename stays within
        // one file system: for "/tmp/a/app" it is "/tmp/a/.XXXXXX", its X's filled in by mkdtemp,
        // and the socket is bound as that folder plus "/s". A name without a slash puts it in the
        // current folder.
        folder = (slash >= 0 ? path.left(slash + 1) : QByteArray()) + QByteArrayLiteral(".XXXXXX");
        if (!::mkdtemp(folder.data())) {
            // Cleared so that fail does not try to remove a folder that was never made.
            folder.clear();
            return fail(systemError("mkdtemp"));
        }
        made = folder + QByteArrayLiteral("/s");
        // The temporary path is longer than the final one, so it is checked again.
        if (!addressOf(made, false, address, size))
            return fail(tooLong);
    }
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) != 0)
        return fail(systemError("bind"));
    if (::listen(fd_, kBacklog) != 0)
        return fail(systemError("listen"));
    if (!made.isEmpty()) {
        // Permissions are set while the socket still sits in the private folder: with
        // UserAccessOption only the owner may read, write or search it, otherwise no permission
        // bits are set.
        if (::chmod(made.constData(), (options_ & UserAccessOption) ? S_IRWXU : 0) != 0)
            return fail(systemError("chmod"));
        // rename replaces whatever is already at the path in one step; the emptied temporary
        // folder is then removed.
        if (::rename(made.constData(), path.constData()) != 0)
            return fail(systemError("rename"));
        ::rmdir(folder.constData());
        // Only a socket file made here is recorded, and close unlinks only that; an abstract name
        // has no file.
        socketFile_ = path;
    }
    error_.clear();
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalServer::onReadable);
    return true;
}

LocalSocket* LocalServer::nextPendingConnection()
{
    // Oldest first, or null when none wait; the socket remains a child of the server unless the
    // caller reparents it.
    return pending_.isEmpty() ? nullptr : pending_.takeFirst();
}

void LocalServer::onReadable()
{
    bool any = false;
    for (;;) {
        // Accepts everything waiting, since one notification may stand for several clients; EINTR
        // and ECONNABORTED (a client that gave up before being accepted) are retried, and EAGAIN
        // or any other error ends the loop. newConnection is emitted once per batch, so a slot
        // should drain nextPendingConnection.
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        auto* socket = new LocalSocket(this);
        socket->adopt(fd);
        pending_.append(socket);
        any = true;
    }
    if (any)
        emit newConnection();
}

void LocalServer::close()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!socketFile_.isEmpty()) {
        ::unlink(socketFile_.constData());
        socketFile_.clear();
    }
}

}  // namespace stampel

#endif
