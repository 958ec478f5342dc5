/*
 * Qt Test cases for the history pane, run against a visible widget. Each case builds a pane with
 * makePane and passes it to setHistoryPane, so the free function AddToHistory(icon number, text)
 * writes into that pane. The cases then read the result back through lines(), icons(),
 * plainTextBytes(), the QTextDocument blocks and the vertical scroll bar. Each case deletes its
 * own pane, and the next case registers a fresh one before writing.
 */
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/mainwindow/imagelist.h"
#include "core/error.h"
#include "history/historypane.h"

using namespace stampel;

class HistoryPaneTest : public QObject {
    Q_OBJECT

    ImageList images;

    // The fixed 300×80 size is small enough that a few dozen entries overflow the view, which the
    // scrolling cases rely on to get a scroll bar maximum above zero.
    HistoryPane* makePane()
    {
        // The pane turns an icon number into a picture through this callback, which reads from the
        // fixture's ImageList.
        auto* pane = new HistoryPane([this](int i) { return images.picture(i); });
        pane->resize(300, 80);
        pane->show();
        // Registering must come before any AddToHistory call, because AddToHistory takes no pane
        // argument and writes to the pane registered here.
        setHistoryPane(pane);
        return pane;
    }

private slots:
    void entries_areOneIconAndOneLineInWritingOrder()
    {
        HistoryPane* pane = makePane();
        AddToHistory(7, QStringLiteral(" first"));
        AddToHistory(6, QStringLiteral(" second"));
        // The CRLF splits this entry into two lines under a single icon, so lines() ends up with
        // four items while icons() has three.
        AddToHistory(7, QStringLiteral(" third\r\nwrapped"));
        QCOMPARE(pane->lines(),
                 QStringList({QStringLiteral(" first"), QStringLiteral(" second"), QStringLiteral(" third"),
                              QStringLiteral("wrapped")}));
        // Icons come back in writing order, and repeated numbers are kept.
        QCOMPARE(pane->icons(), QList<int>({7, 6, 7}));
        // Each entry's text follows its picture.
        QVERIFY(pane->toPlainText().startsWith(QChar(0xFFFC) + QStringLiteral(" first\n")));
        delete pane;
    }

    // Rows show how entry text becomes saved bytes: CRLF, LF and U+2029 each end a line, a lone CR
    // is dropped ("c\rd" becomes "cd"), and a trailing break or an empty entry gives an empty
    // line. U+FFFC is removed, while U+2028 and accented letters stay as their UTF-8 bytes.
    void savedBytes_areTheLinesEachEndedByCrLf_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none") << QStringList() << QByteArray();
        QTest::newRow("two entries") << QStringList({QStringLiteral(" one"), QStringLiteral(" two")})
                                     << QByteArray(" one\r\n two\r\n");
        QTest::newRow("line breaks inside")
            << QStringList({QStringLiteral(" a\r\nb\nc\rd")}) << QByteArray(" a\r\nb\r\ncd\r\n");
        QTest::newRow("line break at the end")
            << QStringList({QStringLiteral(" a\r\n"), QStringLiteral(" b")})
            << QByteArray(" a\r\n\r\n b\r\n");
        QTest::newRow("empty entry") << QStringList({QString(), QStringLiteral(" b")})
                                     << QByteArray("\r\n b\r\n");
        QTest::newRow("paragraph separator")
            << QStringList({QStringLiteral(" a") + QChar(0x2029) + QStringLiteral("b")})
            << QByteArray(" a\r\nb\r\n");
        QTest::newRow("picture placeholder")
            << QStringList({QStringLiteral(" a") + QChar(0xFFFC) + QStringLiteral("b")})
            << QByteArray(" ab\r\n");
        QTest::newRow("line separator and accents")
            << QStringList({QStringLiteral(" caf\u00e9") + QChar(0x2028) + QStringLiteral("x")})
            << QByteArray(" caf\xc3\xa9\xe2\x80\xa8x\r\n");
    }
    // Two checks are made, against the expected bytes and against lines() joined with CRLF, so the
    // saved form and the line list must agree with each other.
    void savedBytes_areTheLinesEachEndedByCrLf()
    {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        HistoryPane* pane = makePane();
        for (const QString& e : entries)
            AddToHistory(7, e);
        QCOMPARE(pane->plainTextBytes(), bytes);
        QByteArray fromLines;
        for (const QString& line : pane->lines())
            fromLines += line.toUtf8() + "\r\n";
        QCOMPARE(fromLines, bytes);
        delete pane;
    }

    // Each paragraph reads in the direction its own first strong letter gives
    // it, as a document left to find it itself would: Hebrew and Arabic file
    // names right to left, the rest left to right.
    void paragraphs_readInTheDirectionOfTheirOwnText()
    {
        // QTextCursor::insertText turns "\n" into a new block, and U+2029 also separates blocks,
        // so the second entry becomes three paragraphs. The three right-to-left blocks are the
        // first entry and the Hebrew and Arabic parts of the second. The digit-only, out-of-plane
        // and empty entries read left to right.
        const QStringList entries = {
            QStringLiteral(" 12:00 \u05D3\u05D5\u05D7.txt renamed"),
            QStringLiteral("\u05D3\u05D5\u05D7 12:00\nreport\u2029\u0627\u0644\u0645\u0644\u0641"),
            QStringLiteral(" 12:00 (1)"),
            QStringLiteral("\U0001D400 outside the first plane"),
            QString(),
        };
        HistoryPane* pane = makePane();
        // The reference document lays out each entry the way the pane is expected to: an object
        // placeholder, the text, then a new block.
        QTextDocument reference;
        QTextCursor r(&reference);
        for (const QString& e : entries) {
            AddToHistory(7, e);
            r.insertText(QString(QChar(0xFFFC)) + e);
            r.insertBlock();
        }
        // Equal block counts show that the pane splits entries into paragraphs exactly as the
        // reference does, which the pairwise walk below depends on.
        QCOMPARE(pane->document()->blockCount(), reference.blockCount());
        int rightToLeft = 0;
        for (QTextBlock b = pane->document()->begin(), o = reference.begin(); b.isValid();
             b = b.next(), o = o.next()) {
            QCOMPARE(b.textDirection(), o.textDirection());
            rightToLeft += b.textDirection() == Qt::RightToLeft;
        }
        QCOMPARE(rightToLeft, 3);
        delete pane;
    }

    // Icon numbers 0 and 10 must each raise Failure, and QFAIL is reached only if no exception is
    // thrown. Afterwards nothing may have been written.
    void badIconNumber_writesNothingAndFails()
    {
        HistoryPane* pane = makePane();
        for (int bad : {0, 10}) {
            try {
                AddToHistory(bad, QStringLiteral(" x"));
                QFAIL("no failure raised");
            } catch (const Failure&) {
            }
        }
        QVERIFY(pane->lines().isEmpty());
        delete pane;
    }

    // Typing and Backspace sent to the focused pane must leave its text unchanged, while mouse
    // selection stays enabled.
    void pane_isReadOnlyButSelectable()
    {
        HistoryPane* pane = makePane();
        AddToHistory(7, QStringLiteral(" entry"));
        pane->setFocus();
        QTest::keyClicks(pane, QStringLiteral("typed"));
        QTest::keyClick(pane, Qt::Key_Backspace);
        QCOMPARE(pane->lines(), QStringList({QStringLiteral(" entry")}));
        QVERIFY(pane->textInteractionFlags() & Qt::TextSelectableByMouse);
        delete pane;
    }

    // Forty entries in an 80-pixel view overflow it, and QTRY is used because the jump to the end
    // lands only after the event loop has run.
    void scroll_followsTheEndUnlessTheUserScrolledBack()
    {
        HistoryPane* pane = makePane();
        QScrollBar* bar = pane->verticalScrollBar();
        for (int i = 0; i < 40; ++i)
            AddToHistory(7, QStringLiteral(" entry %1").arg(i));
        // Following the end, once the burst is over.
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

        bar->setValue(bar->maximum() / 3);  // the user reads older entries
        const int reading = bar->value();
        AddToHistory(6, QStringLiteral(" out of view"));
        // An entry written while the user is scrolled back leaves the scroll position where it
        // was, yet the entry is still appended.
        QCOMPARE(bar->value(), reading);
        QCOMPARE(pane->lines().constLast(), QStringLiteral(" out of view"));

        bar->setValue(bar->maximum());  // back at the end: follows again
        const int oldMax = bar->maximum();
        for (int i = 0; i < 5; ++i)
            AddToHistory(7, QStringLiteral(" more %1").arg(i));
        // The layout grows asynchronously, so the wait for a larger maximum comes first, then the
        // wait for the value to catch up with it.
        QTRY_VERIFY(bar->maximum() > oldMax);
        QTRY_COMPARE(bar->value(), bar->maximum());
        delete pane;
    }

    // Entries written while the pane was hidden (the program in the tray, or
    // the sessions loading before the window shows): shown, or made smaller,
    // the pane shows the latest of them.
    void scroll_showsTheLatestEntryWhenShownAndResized()
    {
        // Unlike makePane, the pane is filled before it is shown, so the position at the end must
        // be settled when the window appears.
        auto* pane = new HistoryPane([this](int i) { return images.picture(i); });
        setHistoryPane(pane);
        pane->resize(300, 80);
        for (int i = 0; i < 40; ++i)
            AddToHistory(7, QStringLiteral(" entry %1").arg(i));
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane));
        QScrollBar* bar = pane->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());

        // Once the smaller height has taken effect, the view must still sit at the end of the
        // content.
        pane->resize(300, 50);
        QTRY_VERIFY(pane->height() == 50);
        QCOMPARE(bar->value(), bar->maximum());
        delete pane;
    }
};

QTEST_MAIN(HistoryPaneTest)
#include "test_history_pane.moc"
