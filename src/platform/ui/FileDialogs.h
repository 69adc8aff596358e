#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// File-open and file-save dialogs. A test replaces the chooser with a script that answers.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString open(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString save(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;
    // Several files at once; empty when cancelled.
    virtual QStringList openMany(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
    {
        const QString one = open(parent, caption, start, filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
};

namespace FileDialogs {
QString open(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString save(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList openMany(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
FileChooser* setChooser(FileChooser* chooser);
}
