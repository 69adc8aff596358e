#include "platform/ui/Widgets.h"
#include "platform/ui/Guard.h"
#include <QMouseEvent>

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void ClickableLineEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}

Form::Form(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

void Form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) guard([this] { FormShow(); });
}

void Form::mousePressEvent(QMouseEvent* e)
{
    QDialog::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) guard([this] { FormClick(); });
}
