// A settings file path from the command line, as the core takes it: a name
// on Linux is any bytes, and one that is no UTF-8 reaches the core as it is.

#include <QTest>

#include "app/startup/startup.h"

using namespace stampel;

class PathArgumentTest : public QObject {
    Q_OBJECT

private slots:
    void pathArgument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray odd("/home/sam/jobs-\xff.stj");
        QTest::newRow("plain text") << QStringLiteral("/tmp/jobs.stj") << QByteArray("/tmp/jobs.stj")
                                    << QByteArray("/tmp/jobs.stj");
        QTest::newRow("UTF-8 text") << QStringLiteral("/tmp/j\u00f6bs.stj")
                                    << QByteArray(
                                           "/tmp/j\xc3\xb6"
                                           "bs.stj")
                                    << QByteArray(
                                           "/tmp/j\xc3\xb6"
                                           "bs.stj");
        QTest::newRow("bytes that are no UTF-8, decoded here") << QString::fromUtf8(odd) << odd << odd;
        // Windows: the text comes from the wide command line, the bytes in the
        // ANSI code page ("ö" as 0xF6); the text is the name.
        QTest::newRow("text from elsewhere") << QStringLiteral("C:/j\u00f6bs.stj")
                                             << QByteArray(
                                                    "C:/j\xf6"
                                                    "bs.stj")
                                             << QByteArray(
                                                    "C:/j\xc3\xb6"
                                                    "bs.stj");
        QTest::newRow("no bytes") << QStringLiteral("/tmp/j\u00f6bs.stj") << QByteArray()
                                  << QByteArray(
                                         "/tmp/j\xc3\xb6"
                                         "bs.stj");
    }

    void pathArgument()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        const std::string got = stampel::pathArgument(text, bytes.isNull() ? nullptr : bytes.constData());
        QCOMPARE(QByteArray::fromStdString(got), expected);
    }
};

QTEST_GUILESS_MAIN(PathArgumentTest)
#include "test_path_argument.moc"
