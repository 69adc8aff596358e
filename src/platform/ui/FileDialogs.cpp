/*
 * Sends the three file-dialog calls either to a replacement FileChooser or to the built-in one
 * that opens Qt's standard dialogs. The replacement is one process-wide pointer: null means the
 * real dialogs, and setChooser returns the previous pointer so the caller can put it back.
 */
#include "platform/ui/FileDialogs.h"
#include <QFileDialog>

namespace {
// Passes each call straight to the static QFileDialog functions, which give an empty path or list
// on cancel.
class DialogChooser : public FileChooser {
public:
    QString open(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    }
    QString save(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    }
    QStringList openMany(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, start, filter);
    }
};
DialogChooser dialogs;
// Never deleted here: whoever sets it keeps it alive until it is set back.
FileChooser* chooser = nullptr;
}

namespace FileDialogs {
QString open(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    // The chooser is picked at each call, so one set between calls takes effect at once.
    return (chooser ? chooser : &dialogs)->open(parent, caption, start, filter);
}
QString save(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return (chooser ? chooser : &dialogs)->save(parent, caption, start, filter);
}
QStringList openMany(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return (chooser ? chooser : &dialogs)->openMany(parent, caption, start, filter);
}
FileChooser* setChooser(FileChooser* c)
{
    FileChooser* old = chooser;
    chooser = c;
    return old;
}
}
