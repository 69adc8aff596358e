#include <QValidator>
#include <algorithm>
#include "platform/ui/Widgets.h"
#include "platform/ui/Guard.h"
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

namespace {
// Refuses typing past the limit, or past the length of the text the program last put in.
class TypingLimit : public QValidator {
public:
    TypingLimit(int limit, QLineEdit* box) : QValidator(box), limit_(limit)
    {
        QObject::connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            if (!box->isModified()) loaded_ = int(text.size());  // setText: a stored value, kept whole
            else loaded_ = std::min(loaded_, int(text.size()));  // typing never grows past the limit again
        });
    }
    State validate(QString& text, int&) const override
    {
        return text.size() <= std::max(limit_, loaded_) ? Acceptable : Invalid;
    }

private:
    int limit_;
    int loaded_ = 0;
};
}

namespace Ui {
void limitTyping(QLineEdit* box, int length) { box->setValidator(new TypingLimit(length, box)); }

QLineEdit* displayBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette p = box->palette();  // drawn like a control that cannot be typed into
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box->setPalette(p);
    return box;
}

QPushButton* smallButton(const QString& toolTip, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    b->setToolTip(toolTip);
    return b;
}

QDateEdit* datePicker(QWidget* parent, bool enabled)
{
    auto* d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setEnabled(enabled);
    return d;
}

QGroupBox* radioGroup(const QString& caption, const QStringList& items, QButtonGroup*& group, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    group = new QButtonGroup(frame);
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], frame);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    if (!items.isEmpty()) group->button(int(items.size()) - 1)->setChecked(true);
    return frame;
}
}
