// The windows in German and French: the translation is loaded, the texts a
// person reads change, and every menu and the session window keep one access
// key per item in each language, as they do in English. What Qt itself shows
// (a message box's buttons) comes from Qt's own translations.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "app/startup/translations.h"
#include "session/tidydialog.h"
#include "testsupport.h"

using namespace stampel;

namespace {

QKeySequence accessKey(const QString& text)
{
    return QKeySequence::mnemonic(text);
}

// Texts that share an access key, "Alt+D: &Datei, &Datumsformat:".
QStringList clashes(const QMultiHash<QKeySequence, QString>& keys)
{
    QStringList out;
    for (const QKeySequence& key : keys.uniqueKeys())
        if (keys.count(key) > 1)
            out << key.toString() + QStringLiteral(": ") + keys.values(key).join(QStringLiteral(", "));
    return out;
}

QMultiHash<QKeySequence, QString> keysOf(const QList<QAction*>& actions, QStringList& keyless)
{
    QMultiHash<QKeySequence, QString> keys;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible() || a->property("windowListEntry").toBool())
            continue;
        const QKeySequence key = accessKey(a->text());
        if (key.isEmpty())
            keyless << a->text();
        else
            keys.insert(key, a->text());
    }
    return keys;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

    int englishRoom = -1;  // pixels the frequency list has beside its longest word

    // The faults of one language's windows: clashing or missing access keys.
    static QStringList accessKeyFaults(frmMain& main)
    {
        QStringList faults;
        // Our own menus: Qt's (a session window's system menu) carry Qt's
        // translations, which are not ours to change.
        QList<QMenu*> menus = main.findChildren<QMenu*>();
        for (QMenu* menu : menus) {
            if (!menu->objectName().startsWith(QLatin1String("mnu")))
                continue;
            QStringList keyless;
            faults << clashes(keysOf(menu->actions(), keyless));
            for (const QString& t : keyless)
                faults << menu->title() + QStringLiteral(": no access key in ") + t;
        }
        QStringList keyless;
        const auto bar = keysOf(main.menuBar()->actions(), keyless);
        faults << clashes(bar);
        frmDocument* d = main.sessionWindows().first();
        faults << clashes(keysOf(d->actions(), keyless));
        // Alt and a letter in a session window reaches its controls and the
        // menu bar alike.
        QMultiHash<QKeySequence, QString> window = bar;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                text = l->text();
            if (!accessKey(text).isEmpty())
                window.insert(accessKey(text), text);
        }
        faults << clashes(window);
        for (const QString& t : keyless)
            faults << QStringLiteral("no access key in ") + t;
        return faults;
    }

private slots:
    void initTestCase()
    {
        if (translatedLanguages().isEmpty())
            QSKIP("built without Qt's translation tools: English only");
        QCOMPARE(translatedLanguages(), (QStringList{QStringLiteral("de"), QStringLiteral("fr")}));
    }
    void cleanup() { installTranslations(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void windows_speakTheUsersLanguage_withOneAccessKeyPerItem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("renameNow");
        QTest::addColumn<QString>("notActive");
        QTest::addColumn<QString>("noInputFile");
        QTest::addRow("English") << "en_US"
                                 << "&File"
                                 << "Rename &Now"
                                 << "Not active"
                                 << "no input file";
        QTest::addRow("German") << "de_DE"
                                << "&Datei"
                                << "&Jetzt umbenennen"
                                << "Nicht aktiv"
                                << "keine Eingabedatei";
        QTest::addRow("French") << "fr_FR"
                                << "&Fichier"
                                << "Renommer &maintenant"
                                << "Inactive"
                                << "aucun fichier d'entrée";
    }
    void windows_speakTheUsersLanguage_withOneAccessKeyPerItem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        QFETCH(QString, renameNow);
        QFETCH(QString, notActive);
        QFETCH(QString, noInputFile);
        const QString language = installTranslations(QLocale(locale));
        QCOMPARE(language.isEmpty(), locale.startsWith(QLatin1String("en")));
        test::Surroundings env;
        frmMain main;
        frmDocument* d = main.NewSessionWindow();
        QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuFile"))->title(), file);
        QCOMPARE(d->cmdRenameNow->text(), renameNow);
        QCOMPARE(d->Combo1->itemText(0) == QLatin1String("Daily"), language.isEmpty());
        QVERIFY2(d->lblNext->text().startsWith(notActive), qPrintable(d->lblNext->text()));
        QVERIFY2(d->lblNext->text().contains(noInputFile), qPrintable(d->lblNext->text()));
        // Longer texts widen the window rather than being cut off, and no
        // control covers another (a label's text none beside it).
        // The frequency list has as much room beside its longest word as it
        // has in English (the first row).
        int room = d->Combo1->width();
        for (int i = 0; i < d->Combo1->count(); ++i)
            room = std::min(
                room,
                d->Combo1->width() - d->Combo1->fontMetrics().horizontalAdvance(d->Combo1->itemText(i)));
        if (englishRoom < 0)
            englishRoom = room;
        QVERIFY2(room >= englishRoom,
                 qPrintable(QStringLiteral("%1 pixels to spare, %2 in English").arg(room).arg(englishRoom)));
        for (QWidget* frame : {static_cast<QWidget*>(d->Frame1), static_cast<QWidget*>(d->Frame2)}) {
            const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* a : controls) {
                // A label's text: a line at its middle, as wide as the words.
                QRect ra = a->geometry();
                if (auto* l = qobject_cast<const QLabel*>(a))
                    ra = QRect(ra.left(), ra.center().y(),
                               l->fontMetrics().horizontalAdvance(QString(l->text()).remove('&')), 1);
                for (const QWidget* b : controls)
                    QVERIFY2(a == b || qobject_cast<const QLabel*>(b) || a->objectName().isEmpty() ||
                                 b->objectName().isEmpty() || !ra.intersects(b->geometry()),
                             qPrintable(a->objectName() + QStringLiteral(" covers ") + b->objectName()));
            }
        }
        for (QWidget* w : d->findChildren<QWidget*>()) {
            auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
            if (frame && frame->parentWidget() == d)
                QVERIFY2(w->geometry().right() < frame->width() &&
                             frame->geometry().right() < d->designSize().width(),
                         qPrintable(w->objectName() + QStringLiteral(" sticks out")));
        }
        // Check names the warning in the same words as the line.
        d->cmdCheck_Click();
        QVERIFY(!MessageBoxes::shown().empty());
        QVERIFY2(MessageBoxes::shown().back().text.contains(noInputFile),
                 qPrintable(MessageBoxes::shown().back().text));
        // The session's own words stay as they are: its caption is part of
        // the history, which is kept in English.
        QVERIFY(d->caption().startsWith(QLatin1String("File Stampel ")));
        QCOMPARE(main.findChildren<QMenu*>(QRegularExpression(QStringLiteral("^mnu"))).size(), 5);
        const QStringList faults = accessKeyFaults(main);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        test::closeAllSessions(main);
    }

    // The old files the next rename removes: the line's note and the
    // tooltip's lines in the windows' language, the paths as they are.
    void tidyPreview_inTheWindowsLanguage()
    {
        installTranslations(QLocale(QStringLiteral("de_DE")));
        test::Surroundings env;
        env.clock.set({2003, 5, 14, 9, 0, 0});
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.log"));
        test::writeFile(input, "x");
        const QString old = dir.filePath(QStringLiteral("LOG030513.TXT"));
        test::writeFile(old, "yesterday");
        frmMain main;
        frmDocument* d = main.NewSessionWindow();
        test::activateKeepingOneOldFile(d, input);
        QTRY_VERIFY2(
            d->lblNext->text().contains(QStringLiteral("LOG030514.TXT, dann 1 alte Datei in den Papierkorb")),
            qPrintable(d->lblNext->text()));
        QVERIFY2(d->lblNext->toolTip().contains(QStringLiteral("In den Papierkorb: ") +
                                                QDir::toNativeSeparators(old)) ||
                     d->lblNext->toolTip().contains(QStringLiteral("In den Papierkorb: ") + old),
                 qPrintable(d->lblNext->toolTip()));
        test::closeAllSessions(main);
    }

    // What the plain rules say reaches a person in the windows' language: a
    // refusal of Activate and of Rename Now in their message boxes, a Check
    // finding with its path, the archive folder's problem in the Tidy
    // dialog. C keeps the English exactly, as --list, --check and the
    // history have it.
    void plainRulesMessages_inTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("timeRefusal");
        QTest::addColumn<QString>("unsafeName");
        QTest::addColumn<QString>("missingFinding");  // %1: the input file
        QTest::addColumn<QString>("renamedToday");  // %1: the new name
        QTest::addColumn<QString>("absoluteArchive");
        QTest::addRow("C")
            << "C"
            << "You forgot to set the time!"
            << "The new filename preamble must not contain \"/\" or \"\\\": the file is renamed in "
               "its own folder."
            << "input file missing: %1"
            << "File Stampel 1 has renamed its file today already: %1"
            << "The archive folder must be a folder inside the input file's folder, not an absolute "
               "path.";
        QTest::addRow("German")
            << "de_DE"
            << "Sie haben vergessen, die Zeit einzustellen!"
            << "Das Präfix des neuen Dateinamens darf kein „/“ und kein „\\“ enthalten: Die "
               "Datei wird in ihrem eigenen Ordner umbenannt."
            << "Eingabedatei fehlt: %1"
            << "File Stampel 1 hat seine Datei heute schon umbenannt: %1"
            << "Der Archivordner muss ein Ordner im Ordner der Eingabedatei sein, kein absoluter "
               "Pfad.";
        QTest::addRow("French")
            << "fr_FR"
            << "Vous avez oublié de régler l'heure !"
            << "Le préfixe du nouveau nom ne doit contenir ni « / » ni « \\ » : le fichier est "
               "renommé dans son propre dossier."
            << "fichier d'entrée manquant : %1"
            << "File Stampel 1 a déjà renommé son fichier aujourd'hui : %1"
            << "Le dossier d'archive doit être un dossier dans le dossier du fichier d'entrée, pas "
               "un chemin absolu.";
    }
    void plainRulesMessages_inTheWindowsLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, timeRefusal);
        QFETCH(QString, unsafeName);
        QFETCH(QString, missingFinding);
        QFETCH(QString, renamedToday);
        QFETCH(QString, absoluteArchive);
        installTranslations(QLocale(locale));
        test::Surroundings env;
        QTemporaryDir dir;
        frmMain main;
        frmDocument* d = main.NewSessionWindow();
        const auto lastBox = [] {
            return MessageBoxes::shown().empty() ? QString() : MessageBoxes::shown().back().text;
        };

        d->cmdActivate_Click();
        QCOMPARE(lastBox(), timeRefusal);

        const QString input = dir.filePath(QStringLiteral("in.log"));
        d->Text1->setText(input);
        d->txtPreAmble->setText(QStringLiteral("a/b"));
        test::choose(d->cboHour, 9);
        d->cboMin->setEditText(QStringLiteral("05"));
        d->cmdActivate_Click();
        QCOMPARE(lastBox(), unsafeName);
        QVERIFY(!d->isActive());

        d->cmdCheck_Click();
        QVERIFY2(lastBox().contains(missingFinding.arg(input)), qPrintable(lastBox()));

        // Rename Now twice the same day: the second is refused.
        test::writeFile(input, "x");
        d->txtPreAmble->setText(QStringLiteral("LOG"));
        d->cmdRenameNow_Click();
        test::writeFile(input, "y");
        d->cmdRenameNow_Click();
        QCOMPARE(lastBox(), renamedToday.arg(dir.filePath(QStringLiteral("LOG030514.txt"))));

        d->cmdTidy_Click();
        TidyDialog* tidy = d->tidyDialog();
        tidy->txtArchiveDir->setText(QStringLiteral("/old"));
        QCOMPARE(tidy->lblArchiveProblem->text(), absoluteArchive);
        tidy->reject();
        test::closeAllSessions(main);
    }

    void qtsOwnTexts_comeFromQtsTranslations()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's own translations (qt6-translations-l10n) are not installed");
        installTranslations(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
