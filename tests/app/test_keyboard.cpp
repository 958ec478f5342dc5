// The program for the keyboard and for screen readers: the name and role
// each control has for assistive technology, the access keys of every menu
// and of the session window, the shortcut keys, and the order Tab takes
// through the session window. The checks walk what is there, so a control or
// a command added later is held to the same rules.

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

#include "app/mainwindow/sessionslist.h"
#include "testsupport.h"

using namespace stampel;

namespace {

// The key Alt and a letter press for a text; empty for a text without one.
QKeySequence accessKey(const QString& text)
{
    return QKeySequence::mnemonic(text);
}

// The text a control shows with an access key of its own: a button's or a
// check box's, a group box's title, or a label's that has a buddy.
QString keyedText(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->buddy() ? l->text() : QString();
    return {};
}

// A control of the program's own, not a part Qt made of one (a combo box's
// text field, a scroll bar).
bool ownControl(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

// The controls Tab stops at, as a person meets them.
bool takesTab(const QWidget* w)
{
    return ownControl(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) &&
        w->isEnabled();
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    test::Surroundings* env = nullptr;
    frmMain* main = nullptr;

    QAccessibleInterface* accessible(const QString& name)
    {
        auto* w = main->findChild<QWidget*>(name);
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }

    // The access keys of a menu's items: one text per key, and the items
    // without a key.
    static void collectKeys(const QList<QAction*>& actions, QMultiHash<QKeySequence, QString>& keys,
                            QStringList& keyless)
    {
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QKeySequence key = accessKey(a->text());
            if (key.isEmpty())
                keyless << a->text();
            else
                keys.insert(key, a->text());
        }
    }

    static QStringList clashes(const QMultiHash<QKeySequence, QString>& keys)
    {
        QStringList out;
        for (const QKeySequence& key : keys.uniqueKeys()) {
            if (keys.count(key) > 1) {
                QStringList texts = keys.values(key);
                texts.sort();
                out << key.toString() + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
            }
        }
        return out;
    }

private slots:
    void init()
    {
        env = new test::Surroundings;
        main = new frmMain;
        // Its controls made as when it is first seen: the window stays unshown.
        main->NewSessionWindow()->makeControls();
        // And the sessions list, made as View > Sessions first shows it.
        main->sessionsList();
    }
    void cleanup()
    {
        test::closeAllSessions(*main);
        delete main;
        delete env;
    }

    void controls_haveNamesAndRolesForScreenReaders_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("label");  // the label that names it, as its buddy

        QTest::newRow("input file") << "Text1"
                                    << "Input file" << QAccessible::EditableText << "Label1";
        QTest::newRow("browse") << "cmdInput"
                                << "Browse for the input file" << QAccessible::Button << "";
        QTest::newRow("preamble") << "txtPreAmble"
                                  << "New filename preamble" << QAccessible::EditableText << "Label7";
        QTest::newRow("extension") << "Text2"
                                   << "New filename extension" << QAccessible::EditableText << "Label3";
        QTest::newRow("date format") << "cboDateFormat"
                                     << "Date format" << QAccessible::ComboBox << "Label8";
        QTest::newRow("counter") << "chkAddCounter"
                                 << "Add a counter to a taken name" << QAccessible::CheckBox << "";
        QTest::newRow("hour") << "cboHour"
                              << "Hour" << QAccessible::ComboBox << "Label6";
        QTest::newRow("minute") << "cboMin"
                                << "Minute" << QAccessible::ComboBox << "";
        QTest::newRow("AM or PM") << "cboAmPm"
                                  << "AM or PM" << QAccessible::ComboBox << "";
        QTest::newRow("frequency") << "Combo1"
                                   << "Frequency" << QAccessible::ComboBox << "Label4";
        QTest::newRow("activate") << "cmdActivate"
                                  << "Activate" << QAccessible::Button << "";
        QTest::newRow("rename now") << "cmdRenameNow"
                                    << "Rename Now" << QAccessible::Button << "";
        QTest::newRow("catch up") << "chkCatchUp"
                                  << "Catch up a missed rename the same day" << QAccessible::CheckBox << "";
        QTest::newRow("sessions list") << "lstSessions"
                                       << "Sessions" << QAccessible::Tree << "";
        QTest::newRow("history pane") << "rtbHistory"
                                      << "History" << QAccessible::EditableText << "";
        QTest::newRow("workspace") << "mdiArea"
                                   << "Session windows" << QAccessible::LayeredPane << "";
    }
    void controls_haveNamesAndRolesForScreenReaders()
    {
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, label);
        QAccessibleInterface* iface = accessible(object);
        QVERIFY2(iface, qPrintable(object));
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->role(), role);
        if (!label.isEmpty()) {
            QAccessibleInterface* labelIface = accessible(label);
            const auto relations = iface->relations(QAccessible::Label);
            QVERIFY2(std::any_of(relations.cbegin(), relations.cend(),
                                 [labelIface](const auto& r) { return r.first == labelIface; }),
                     qPrintable(object + " is not labelled by " + label));
        }
    }

    void comboBoxes_keepTheirNames_whateverTheyShow()
    {
        frmDocument* d = main->sessionWindows().first();
        test::choose(d->cboHour, 6);
        test::choose(d->cboAmPm, 1);
        d->cboMin->setEditText(QStringLiteral("05"));
        test::choose(d->Combo1, 3);
        const struct {
            QComboBox* box;
            const char* name;
            const char* value;
        } shown[] = {{d->cboHour, "Hour", "7"},
                     {d->cboMin, "Minute", "05"},
                     {d->cboAmPm, "AM or PM", "PM"},
                     {d->Combo1, "Frequency", "Tuesday"}};
        for (const auto& s : shown) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(s.box);
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(s.name));
            QCOMPARE(iface->text(QAccessible::Value), QString::fromLatin1(s.value));
            // Qt's own parts of a combo box are still there: the list, and the
            // text field of one that takes typing.
            QCOMPARE(iface->childCount(), s.box->isEditable() ? 2 : 1);
            QCOMPARE(iface->child(0)->object(), s.box->view());
            QVERIFY(iface->state().expandable);
        }
        // A combo box nobody named is still read by what it shows.
        QComboBox plain;
        plain.addItems({QStringLiteral("one"), QStringLiteral("two")});
        QCOMPARE(QAccessible::queryAccessibleInterface(&plain)->text(QAccessible::Value),
                 QStringLiteral("one"));
    }

    void everySessionControl_hasANameOfItsOwn()
    {
        // Not the title of the frame around it (what a screen reader read for
        // the file's fields before they had labels of their own), not empty.
        frmDocument* d = main->sessionWindows().first();
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!takesTab(w))
                continue;
            const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
            for (const QGroupBox* frame : d->findChildren<QGroupBox*>())
                QVERIFY2(name != frame->title(), qPrintable(w->objectName() + " is named " + name));
        }
    }

    void everyMenu_hasOneAccessKeyPerItem()
    {
        // Enough session windows for a Window menu with ten of them listed.
        for (int i = 0; i < 10; ++i)
            main->NewSessionWindow();
        QList<QMenu*> menus = main->findChildren<QMenu*>();
        QVERIFY(menus.contains(main->mnuPopup));
        QStringList faults;
        for (QMenu* menu : menus) {
            emit menu->aboutToShow();  // the Window menu lists the windows then
            QMultiHash<QKeySequence, QString> keys;
            QStringList keyless;
            collectKeys(menu->actions(), keys, keyless);
            // Past the ninth, the window list's numbers are no access keys.
            keyless.erase(std::remove_if(keyless.begin(), keyless.end(),
                                         [](const QString& t) { return t.section(' ', 0, 0).toInt() > 9; }),
                          keyless.end());
            const QString where = menu->objectName().isEmpty() ? menu->title() : menu->objectName();
            for (const QString& clash : clashes(keys))
                faults << where + QStringLiteral(": ") + clash;
            for (const QString& text : keyless)
                faults << where + QStringLiteral(": no access key in ") + text;
        }
        QMultiHash<QKeySequence, QString> bar;
        QStringList keyless;
        collectKeys(main->menuBar()->actions(), bar, keyless);
        for (const QString& clash : clashes(bar))
            faults << QStringLiteral("menu bar: ") + clash;
        for (const QString& text : keyless)
            faults << QStringLiteral("menu bar: no access key in ") + text;
        // The session window's own menu (right click).
        for (frmDocument* d : main->sessionWindows()) {
            QMultiHash<QKeySequence, QString> own;
            QStringList ownKeyless;
            collectKeys(d->actions(), own, ownKeyless);
            for (const QString& clash : clashes(own))
                faults << d->caption() + QStringLiteral("'s menu: ") + clash;
            for (const QString& text : ownKeyless)
                faults << d->caption() + QStringLiteral("'s menu: no access key in ") + text;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void sessionWindow_hasOneAccessKeyPerControl()
    {
        // Alt and a letter in a session window reaches its own controls and
        // the main window's menu bar alike: a key serves one of them only.
        frmDocument* d = main->sessionWindows().first();
        QMultiHash<QKeySequence, QString> keys;
        QStringList faults;
        for (QAction* a : main->menuBar()->actions())
            keys.insert(accessKey(a->text()), a->text());
        QList<QWidget*> named;  // the fields the labels name
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!ownControl(w))
                continue;
            const QString text = keyedText(w);
            const QKeySequence key = accessKey(text);
            if (!key.isEmpty())
                keys.insert(key, text);
            else if (qobject_cast<QAbstractButton*>(w) && !text.isEmpty())
                faults << QStringLiteral("no access key in ") + text;
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                named << l->buddy();
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->buddy() && !accessKey(l->text()).isEmpty())
                faults << l->objectName() + QStringLiteral(" shows an access key but names no control");
        }
        // A field is reached by its label's key; the minute and AM or PM sit
        // beside the hour, under its label, and are a Tab away from it.
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (!takesTab(w) || qobject_cast<QAbstractButton*>(w) || named.contains(w))
                continue;
            if (w != d->cboMin && w != d->cboAmPm)
                faults << w->objectName() + QStringLiteral(" has no label with an access key");
        }
        faults << clashes(keys);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QCOMPARE(d->Label1->text().remove('&'),
                 QStringLiteral("Input file:"));  // the texts stay as they were

        // The key of a label takes the focus to its field; Deactivate keeps
        // the key of Activate.
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        d->Text1->setFocus();
        QTest::keyClick(d->Text1, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), d->Combo1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), d->Text1);
        // Each session window has the same keys: they reach the window that
        // has the focus, never another.
        frmDocument* second = main->NewSessionWindow();
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
        QTRY_VERIFY(second->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), second->Combo1);
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(d->parentWidget()));
        QTRY_VERIFY(d->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), d->Combo1);
        // Only the window in use holds its keys with Qt (a thousand windows'
        // keys made opening and closing them slow); the other keeps its texts.
        QVERIFY(second->cmdActivate->shortcut().isEmpty());
        QCOMPARE(second->cmdActivate->text(), QStringLiteral("&Activate"));
        QCOMPARE(d->cmdActivate->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
        d->Text1->setText(env->home.filePath(QStringLiteral("in.log")));
        test::choose(d->cboHour, 9);
        d->cboMin->setEditText(QStringLiteral("05"));
        for (const char* shown : {"Activate", "Deactivate"}) {
            QCOMPARE(d->cmdActivate->text().remove('&'), QString::fromLatin1(shown));
            QCOMPARE(accessKey(d->cmdActivate->text()), QKeySequence(QStringLiteral("Alt+A")));
            QCOMPARE(accessKey(d->mnuActivate->text()), QKeySequence(QStringLiteral("Alt+A")));
            d->cmdActivate_Click();
        }
    }

    void shortcutKeys_areTheUsualOnes_andNoneServesTwoCommands()
    {
        const struct {
            const char* action;
            const char* key;
        } expected[] = {{"mnuFileNew", "Ctrl+N"},
                        {"mnuFileOpen", "Ctrl+O"},
                        {"mnuFileSave", "Ctrl+S"},
                        {"mnuFileExit", "Ctrl+Q"}};
        for (const auto& e : expected)
            QCOMPARE(test::action(*main, e.action)->shortcut(), QKeySequence(QString::fromLatin1(e.key)));
        QMultiHash<QKeySequence, QString> keys;
        for (QAction* a : main->findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts())
                keys.insert(k, a->objectName() + QLatin1Char(' ') + a->text());
        const QStringList twice = clashes(keys);
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join('\n')));

        // Typed in a session window's field, Ctrl+S saves (with no settings
        // file yet, through the Save As dialog).
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        frmDocument* d = main->sessionWindows().first();
        d->Text1->setFocus();
        QTest::keyClick(d->Text1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(clsFileOpenSave::requests().size(), size_t(1));
    }

    void tab_goesThroughTheSessionWindowAsItIsRead()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        frmDocument* d = main->sessionWindows().first();
        QList<QWidget*> controls;
        for (QWidget* w : d->findChildren<QWidget*>())
            if (takesTab(w))
                controls << w;
        QVERIFY(controls.contains(d->Text1) && controls.contains(d->chkCatchUp));
        // As read: the frames and the controls outside them left to right,
        // top to bottom; within a frame, row by row, each row left to right.
        const auto area = [d](const QWidget* w) {
            const QWidget* top = w;
            while (top->parentWidget() != d)
                top = top->parentWidget();
            return top;
        };
        const auto place = [d](const QWidget* w) { return QRect(w->mapTo(d, QPoint(0, 0)), w->size()); };
        const auto readBefore = [&](const QWidget* a, const QWidget* b) {
            const QWidget* areaA = area(a);
            const QWidget* areaB = area(b);
            if (areaA != areaB)
                return place(areaA).top() < place(areaB).bottom() &&
                        place(areaB).top() < place(areaA).bottom()
                    ? place(areaA).left() < place(areaB).left()
                    : place(areaA).top() < place(areaB).top();
            const QRect ra = place(a);
            const QRect rb = place(b);
            const bool sameRow = ra.top() < rb.bottom() && rb.top() < ra.bottom();
            return sameRow ? ra.left() < rb.left() : ra.center().y() < rb.center().y();
        };

        QList<QWidget*> visited;
        QWidget* first = d->Text1;
        first->setFocus();
        QVERIFY(QTest::qWaitFor([first] { return QApplication::focusWidget() == first; }));
        for (int presses = 0; presses <= controls.size(); ++presses) {
            QWidget* now = QApplication::focusWidget();
            if (!now || !d->isAncestorOf(now) || (presses > 0 && now == first))
                break;
            visited << now;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        QStringList names;
        for (QWidget* w : visited)
            names << w->objectName();
        for (QWidget* w : controls)
            QVERIFY2(visited.count(w) == 1, qPrintable(w->objectName() + " not in " + names.join(' ')));
        for (qsizetype i = 1; i < visited.size(); ++i)
            QVERIFY2(!readBefore(visited[i], visited[i - 1]),
                     qPrintable(visited[i - 1]->objectName() + " before " + visited[i]->objectName()));
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
