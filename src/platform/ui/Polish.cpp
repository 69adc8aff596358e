/*
 * Sets Polish as the default locale on every call and installs Qt's Polish base translation at
 * most once per process.
 */
#include "platform/ui/Polish.h"
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Ui {
bool speakPolish()
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    // Static: after a successful load, later calls only set the locale again and return true; a
    // failed load leaves it null, so the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // The system's Qt translations, or a "translations" folder beside the program (an installation
    // that brings its own Qt).
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& folder : folders) {
        // Loads the qtbase file for the Polish locale from the first folder that has it; the
        // translator is a child of the application object.
        if (t->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(t);
            translator = t;
            return true;
        }
    }
    // No folder had the file, so the unused translator is freed.
    delete t;
    return false;
}
}
