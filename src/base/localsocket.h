#pragma once
// The local socket between the running program and a later start, as
// LocalServer and LocalSocket. On Windows they are Qt Network's named pipes,
// QLocalServer and QLocalSocket. Elsewhere they are a Unix domain socket of
// the program's own, with the few calls the program makes of Qt's classes
// under the same names: Qt Network, and the libraries it loads with it
// (Kerberos, a proxy resolver), took about 3 ms of every start-up to load,
// for one socket. The addresses are those Qt's classes use (a path, or a
// name in Linux's abstract namespace), so a later start of either kind
// reaches a running program of the other.

#ifdef _WIN32

#include <QLocalServer>
#include <QLocalSocket>

namespace stampel {

using LocalServer = QLocalServer;
using LocalSocket = QLocalSocket;

}  // namespace stampel

#else

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace stampel {

// Whether `name` (a path, or a name in the abstract namespace) fits in a
// local socket's address, with room for a zero byte before and after it, as
// Qt's classes ask.
bool fitsSocketAddress(const QByteArray& name);

// One connection. A later start's end connects and waits with the wait
// calls; the running program's end (from LocalServer::nextPendingConnection)
// is told of what arrives by readyRead and of its end by disconnected, from
// the event loop of its thread. Writing is done when write returns: the
// texts sent are far smaller than a socket's buffer.
class LocalSocket : public QObject {
    Q_OBJECT
public:
    enum LocalSocketState { UnconnectedState, ConnectedState };
    enum SocketOption { NoOptions = 0x0, AbstractNamespaceOption = 0x1 };

    explicit LocalSocket(QObject* parent = nullptr);
    ~LocalSocket() override;

    void setSocketOptions(SocketOption options) { abstract_ = options == AbstractNamespaceOption; }
    // Connects at once, or not at all: a local socket has nothing to wait for.
    void connectToServer(const QString& name);
    bool waitForConnected(int msecs = 30000) const;
    LocalSocketState state() const { return fd_ >= 0 ? ConnectedState : UnconnectedState; }
    qintptr socketDescriptor() const { return fd_; }

    // Sends all of `data`, or closes the connection; returns the bytes sent or -1.
    qint64 write(const QByteArray& data);
    bool flush() { return fd_ >= 0; }
    qint64 bytesToWrite() const { return 0; }
    bool waitForBytesWritten(int msecs = 30000) const;

    qint64 bytesAvailable() const { return received_.size(); }
    QByteArray readAll();
    // Whether more arrived within `msecs` (-1: no limit); the other end
    // closing, the connection closes too.
    bool waitForReadyRead(int msecs = 30000);

    void disconnectFromServer() { abort(); }
    void abort();

signals:
    void readyRead();
    void disconnected();

private:
    friend class LocalServer;
    // The running program's end of a connection it accepted.
    void adopt(int fd);
    // Takes in what has arrived; false once the other end has closed.
    bool receive();
    void onReadable();

    int fd_ = -1;
    bool abstract_ = false;
    QByteArray received_;
    QSocketNotifier* notifier_ = nullptr;
};

// The running program's end: listens, and hands each connection on as a
// LocalSocket of its own (a child of the server). A socket file it made goes
// with it.
class LocalServer : public QObject {
    Q_OBJECT
public:
    enum SocketOption { NoOptions = 0x0, UserAccessOption = 0x1, AbstractNamespaceOption = 0x8 };

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    void setSocketOptions(SocketOption options) { options_ = options; }
    // Removes a socket file left at `name` (a path); true when none is left.
    static bool removeServer(const QString& name);
    bool listen(const QString& name);
    QString errorString() const { return error_; }
    LocalSocket* nextPendingConnection();

signals:
    void newConnection();

private:
    void onReadable();
    void close();

    SocketOption options_ = NoOptions;
    int fd_ = -1;
    QByteArray socketFile_;  // the path of the socket file made, if any
    QString error_;
    QList<LocalSocket*> pending_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace stampel

#endif
