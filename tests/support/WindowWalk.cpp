/*
 * Acts as the modal handler for a walk through the windows. Each dialog it is given gets a key
 * title and is handed once to `met`. While fewer than two windows are nested, its buttons are
 * pressed, and through pressAll the main window's menu actions too. The dialog always ends
 * rejected. Because seen_ persists across calls, a window met again is only closed.
 */
#include "WindowWalk.h"
#include "core/Main.h"
#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

int WindowWalk::show(QDialog& d)
{
    d.show();
    // An untitled dialog is keyed by its class name.
    QString title = d.windowTitle().isEmpty() ? QString::fromLatin1(d.metaObject()->className()) : d.windowTitle();
    // Every printout is a preview of its own.
    for (int n = 2; seen_.contains(title) && title.startsWith(QStringLiteral("Podgląd")) && n < 10; ++n)
        title = d.windowTitle() + QStringLiteral(" %1").arg(n);
    if (!seen_.contains(title)) {
        seen_.insert(title);
        if (met) met(d, title);
        // The depth counter rises while pressing, so windows opened from a nested window are
        // recorded but not pressed.
        if (depth_ < 2) {
            ++depth_;
            pressAll(d);
            --depth_;
        }
    }
    if (d.isVisible()) d.reject();
    return QDialog::Rejected;
}

void WindowWalk::pressAll(QWidget& w)
{
    static const QStringList skipped = {QStringLiteral("Koniec"), QStringLiteral("Anuluj"), QStringLiteral("Zamknij"),
                                        QStringLiteral("OK"), QStringLiteral("Wybierz")};
    if (auto* main = qobject_cast<TForm1*>(&w)) {
        for (QAction* a : main->findChildren<QAction*>()) {
            // Submenus, untitled actions and the two named actions are left untouched.
            if (a->menu() || a->text().isEmpty() || a->text().contains(QStringLiteral("Koniec")) ||
                a->text().contains(QStringLiteral("Import Bazy")))
                continue;
            if (!a->isEnabled()) continue;
            log(QStringLiteral("menu ") + a->text());
            a->trigger();
            QCoreApplication::processEvents();
        }
    }
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString text = b->text().remove(QLatin1Char('&'));
        if (skipped.contains(text)) continue;
        // Once a button has closed the window, no further buttons are pressed.
        if (!w.isVisible()) break;
        log(QString(depth_ * 2, QLatin1Char(' ')) + QStringLiteral("button ") + text);
        b->click();
        QCoreApplication::processEvents();
    }
}
