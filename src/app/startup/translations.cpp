#include "app/startup/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace stampel {

namespace {

// Kept for the program's life; replaced when the language changes (tests).
QTranslator* qtTranslator = nullptr;
QTranslator* ownTranslator = nullptr;

void drop(QTranslator*& t)
{
    if (!t)
        return;
    QCoreApplication::removeTranslator(t);
    delete t;
    t = nullptr;
}

}  // namespace

QStringList translatedLanguages()
{
    QStringList languages;
    const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("stampel_*.qm")});
    for (const QString& f : files)
        languages.append(f.mid(8, f.size() - 11));
    return languages;
}

QString installTranslations(const QLocale& locale)
{
    drop(qtTranslator);
    drop(ownTranslator);
    // Qt's own: qtbase_de.qm and the like, from Qt's translations folder.
    auto* qt = new QTranslator;
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        qtTranslator = qt;
    } else {
        delete qt;
    }
    // Stampel's own, embedded at build time.
    auto* own = new QTranslator;
    if (own->load(locale, QStringLiteral("stampel"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(own);
        ownTranslator = own;
        return own->language();
    }
    delete own;
    return QString();
}

}  // namespace stampel
