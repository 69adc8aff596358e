/*
 * Builds the controls and window behaviour shared by every window. Form is the base dialog: on
 * each show the program makes, it shrinks itself to the screen, sets the Tab order from its
 * layouts once, and then runs FormShow through guard. Ui::tabOrder sets the "explicitTabOrder"
 * property, which turns that layout order off. Ui::limitTyping attaches the TypingLimit validator
 * and stores the "columnWidth" property, which Ui::explainInWindow later reads to find the box a
 * length error is about. DateBox sits on top of QDateEdit's own section editing and adds a typing
 * mode, which collects a whole dotted date and sets it in one step.
 */
#include "platform/ui/Widgets.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/Text.h"
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QSpinBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // The label emits clicked only when the button is released inside its own rectangle. A press
    // that is dragged off the label and released outside it is not a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void ClickableLineEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // The line edit emits clicked on the press, after the base handler has placed the cursor, so a
    // handler connected to it sees the box already focused.
    if (e->button() == Qt::LeftButton) emit clicked();
}

Form::Form(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    // The context-help button is removed and the minimise and maximise buttons are added, so each
    // window looks like a normal resizable window.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

void Form::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show that the program makes fits the window to the screen and runs
    // FormShow, so restoring a window does not run FormShow again.
    if (!e->spontaneous()) Ui::fitToScreen(this);
    // Tab goes as the window is laid out, unless the window gave its own order.
    if (!tabOrderSet_ && !property("explicitTabOrder").toBool()) Ui::tabInLayoutOrder(this);
    // The flag is set on every show, so the layout order is applied at most once and any later
    // changes to the Tab chain are kept.
    tabOrderSet_ = true;
    QDialog::showEvent(e);
    // FormShow runs after the base show, so the window is already visible and laid out when it
    // starts.
    if (!e->spontaneous()) guard([this] { FormShow(); });
}

void Form::mousePressEvent(QMouseEvent* e)
{
    QDialog::mousePressEvent(e);
    // Only left-button presses that reach the dialog's own handler count as a click on the bare
    // window.
    if (e->button() == Qt::LeftButton) guard([this] { FormClick(); });
}

namespace {
// Refuses typing past the limit, or past the length of the text the program last put in.
class TypingLimit : public QValidator {
public:
    // The validator is parented to the box, so it is destroyed together with the box.
    TypingLimit(int limit, QLineEdit* box) : QValidator(box), box_(box), limit_(limit)
    {
        QObject::connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            // Worked example: the program loads an 80-character value into a box limited to 40, so
            // loaded_ becomes 80. If the user deletes down to 60, loaded_ drops to 60, and typing
            // can grow the text only back to max(40, 60) = 60. If the user deletes down to 30, the
            // ordinary limit of 40 applies again.
            if (!box->isModified()) loaded_ = int(text.size());  // setText: a stored value, kept whole
            else loaded_ = std::min(loaded_, int(text.size()));  // typing never grows past the limit again
        });
    }
    State validate(QString& text, int&) const override
    {
        // A text the program puts in (setText resets the modified flag before validating) is kept
        // whole. Refusing it would leave the box "invalid", and a box whose last state was invalid
        // takes every key typed next without reverting it.
        if (!box_->isModified()) return Acceptable;
        // The bound is the larger of the column limit and what is left of the loaded text. loaded_
        // starts at 0, so the column limit governs until the program puts a value in.
        return text.size() <= std::max(limit_, loaded_) ? Acceptable : Invalid;
    }

private:
    const QLineEdit* box_;
    int limit_;
    int loaded_ = 0;
};
}

// The display format is fixed here, and both validate and fixup rewrite any accepted date into it.
DateBox::DateBox(QWidget* parent) : QDateEdit(parent) { setDisplayFormat(QStringLiteral("yyyy-MM-dd")); }

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    // A date that Text::typedDate reads, and that lies within the box's range, is rewritten in the
    // display format with the cursor at the end. A date outside the range falls through to the
    // checks below.
    if (const QDate d = Text::typedDate(input); d.isValid() && d >= minimumDate() && d <= maximumDate()) {
        input = d.toString(displayFormat());
        pos = int(input.size());
        return QValidator::Acceptable;
    }
    // On the way to a dotted date ("31.0", "31.01.20"): let the typing go on.
    static const QRegularExpression partial(QStringLiteral("^\\d{1,2}(\\.(\\d{1,2}(\\.\\d{0,4})?)?)?$"));
    // The pattern matches one or two digits, optionally followed by a dot and one or two digits,
    // optionally followed by a dot and up to four digits. The text must also be shorter than 10
    // characters and contain no dash. So "31.0" and "31.01.20" stay Intermediate, while a full
    // 10-character text must either parse above or pass QDateEdit's own check.
    if (partial.match(input.trimmed()).hasMatch() && input.trimmed().size() < 10 && !input.contains(QLatin1Char('-')))
        return QValidator::Intermediate;
    // Anything else, such as editing one section of the yyyy-MM-dd text, is judged by QDateEdit's
    // own section rules.
    return QDateEdit::validate(input, pos);
}

// On success, this ends typing mode and sets the date. On failure it changes nothing, and each
// caller decides whether to revert.
bool DateBox::takeTyped()
{
    const QDate d = Text::typedDate(typed_);
    if (!d.isValid()) return false;
    typing_ = false;
    typed_.clear();
    setDate(d);
    return true;
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    // Only one digit, dot or dash counts, so shortcuts and control keys never start or feed typing
    // mode.
    const bool dateChar = text.size() == 1 && (text.at(0).isDigit() || text == QLatin1String(".") || text == QLatin1String("-"));
    QLineEdit* edit = lineEdit();
    // Typing mode starts only when the whole text is selected, for example after Tab selected it
    // or after Ctrl+A. A keystroke inside one section keeps QDateEdit's own editing.
    if (!typing_ && dateChar && edit->hasSelectedText() && edit->selectedText() == edit->text()) {
        typing_ = true;
        typed_.clear();
    }
    if (typing_) {
        // At most 10 characters are collected. "31.01.2025" has exactly 10, so it is taken as soon
        // as it is complete. "31.1.2025" has 9, so it waits for Enter, Tab or leaving the box.
        if (dateChar && typed_.size() < 10) {
            typed_ += text;
            edit->setText(typed_);
            if (typed_.size() == 10) takeTyped();
            return;
        }
        if (e->key() == Qt::Key_Backspace) {
            typed_.chop(1);
            edit->setText(typed_);
            return;
        }
        // After the typed date is taken or reverted, these keys fall through to the base handler,
        // so Tab still moves on and Enter still reaches the dialog.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab) {
            if (!takeTyped()) {  // not a date: the last one comes back
                typing_ = false;
                typed_.clear();
                setDate(date());
                edit->setText(date().toString(displayFormat()));
            }
        } else if (e->key() == Qt::Key_Escape) {
            typing_ = false;
            typed_.clear();
            edit->setText(date().toString(displayFormat()));
            return;
        } else {
            // Any other key is swallowed while typing, so it cannot edit a section of the
            // half-typed text.
            return;
        }
    }
    // When not in typing mode, the keys go to QDateEdit's ordinary section editing.
    QDateEdit::keyPressEvent(e);
}

void DateBox::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    // Only keyboard focus selects the whole date, so the next key starts typing mode. A mouse
    // click keeps the cursor where it landed.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason || e->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    // Leaving the box mid-typing takes the collected date when it is one. Otherwise the last date
    // comes back, so no half-typed text stays shown.
    if (typing_ && !takeTyped()) {
        typing_ = false;
        typed_.clear();
        lineEdit()->setText(date().toString(displayFormat()));
    }
    QDateEdit::focusOutEvent(e);
}

void DateBox::fixup(QString& input) const
{
    // A date that Text::typedDate reads is rewritten in the display format. Anything else gets
    // QDateEdit's own correction.
    if (const QDate d = Text::typedDate(input); d.isValid()) input = d.toString(displayFormat());
    else QDateEdit::fixup(input);
}

namespace Ui {
void limitTyping(QLineEdit* box, int length)
{
    // The "columnWidth" property lets explainInWindow pick this box out when the engine refuses a
    // text for its length.
    box->setValidator(new TypingLimit(length, box));
    box->setProperty("columnWidth", length);
}

void scrolledBody(QWidget* window, QLayout* body, QLayout* buttons)
{
    auto* content = new QWidget;
    // The content widget takes ownership of the body layout. This is why the body must have no
    // parent yet.
    content->setLayout(body);
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("body"));
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body is as wide as its widest row needs; only its height scrolls.
    area->setMinimumWidth(content->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    // A box that takes the focus below the visible part is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, content](QWidget*, QWidget* now) {
        // The scroll area is the connection's context object, so the connection to the
        // application-wide focus signal is dropped when the area is destroyed.
        if (now && content->isAncestorOf(now)) area->ensureWidgetVisible(now);
    });
    // The new layout is installed on the window, so the window must not already have one.
    auto* layout = new QVBoxLayout(window);
    // Stretch 1 gives all spare height to the body, and the buttons keep their natural height
    // below it.
    layout->addWidget(area, 1);
    layout->addLayout(buttons);
}

void fitToScreen(QWidget* window)
{
    // The window may not be on a screen yet before its first show, so the primary screen is used
    // instead. Without any screen, nothing is changed.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The window manager adds a title bar and borders around the window's own size.
    const QRect free = screen->availableGeometry().adjusted(0, 0, -16, -40);
    // Each side is bounded on its own, and the window is only ever shrunk. Example: a 1400×900
    // window with 1366×728 available gets a free area of 1350×688 and is resized to exactly that.
    const QSize fitting = window->size().boundedTo(free.size());
    if (fitting != window->size()) window->resize(fitting);
}

QString nameOf(const QWidget* box)
{
    // The first label whose buddy is the box gives the name, with its '&' mnemonic markers
    // removed.
    for (const QLabel* label : box->window()->findChildren<QLabel*>())
        if (label->buddy() == box) return label->text().remove(QLatin1Char('&')).trimmed();
    return QString();
}

QString explainInWindow(const QString& text)
{
    // The engine names no column: the box is the one in the open windows holding a text longer
    // than the limit (the one limited to exactly that width when several are).
    static const QRegularExpression length(QStringLiteral("^Wpisany tekst jest za długi: to pole mieści najwyżej (\\d+) znaków\\.$"));
    const auto m = length.match(text);
    // Any other message, and a message that matches no single named box, is returned unchanged.
    if (!m.hasMatch()) return text;
    const int limit = m.captured(1).toInt();
    QList<QLineEdit*> longer, limited;
    // Only visible top-level windows and visible boxes are searched, so a hidden window's stale
    // text cannot be picked.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QLineEdit* box : top->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || box->text().size() <= limit) continue;
            longer << box;
            if (box->property("columnWidth").toInt() == limit) limited << box;
        }
    }
    // Example: two visible boxes hold more than 40 characters, and only one of them was limited to
    // 40, so that one is named. If none or several were limited to 40, the pool falls back to all
    // the longer boxes, and it still has to contain exactly one.
    const QList<QLineEdit*>& found = limited.size() == 1 ? limited : longer;
    if (found.size() != 1) return text;
    const QString name = nameOf(found.first());
    if (name.isEmpty()) return text;
    return QStringLiteral("%1: najwyżej %2 znaków.").arg(name).arg(limit);
}

QLineEdit* displayBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    // Click focus alone keeps the box out of the Tab chain, because tabInLayoutOrder skips widgets
    // that do not take Tab focus.
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette p = box->palette();  // drawn like a control that cannot be typed into
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box->setPalette(p);
    return box;
}

namespace {
// The widgets of a layout in reading order: a box layout in its direction, a grid row by row, a
// form row by row (label, then field). A plain container (a group box) is read through its own layout.
void inLayoutOrder(QLayout* layout, QList<QWidget*>& out)
{
    if (!layout) return;
    QList<QLayoutItem*> items;
    // Cells are sorted by (row, column). The sort is stable, so items sharing a cell keep the
    // order in which they were added.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        QList<std::pair<std::pair<int, int>, QLayoutItem*>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.append({{row, column}, grid->itemAt(i)});
        }
        std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& cell : cells) items << cell.second;
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // Each form row yields its label, then its field, then a spanning widget, skipping any
        // role the row lacks.
        for (int row = 0; row < form->rowCount(); ++row)
            for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role)) items << item;
    } else {
        for (int i = 0; i < layout->count(); ++i) items << layout->itemAt(i);
        // Right-to-left and bottom-to-top boxes are reversed, so the order follows what is seen on
        // screen rather than the insertion order.
        if (auto* box = qobject_cast<QBoxLayout*>(layout);
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
            std::reverse(items.begin(), items.end());
    }
    for (QLayoutItem* item : items) {
        if (QLayout* inner = item->layout()) {
            inLayoutOrder(inner, out);
        } else if (QWidget* w = item->widget()) {
            // For a scroll area, the layout of the widget it scrolls is read. The area itself is
            // never a Tab stop.
            if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {  // a scrolled body: its contents
                inLayoutOrder(area->widget()->layout(), out);
                continue;
            }
            // A widget that has a layout of its own but takes no Tab focus (a group box, for
            // example) is read through. A tab widget is kept as a single stop.
            const bool container = w->layout() && !(w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QTabWidget*>(w);
            if (container) inLayoutOrder(w->layout(), out);
            else out << w;
        }
    }
}
}

void tabInLayoutOrder(QWidget* window)
{
    QList<QWidget*> widgets;
    inLayoutOrder(window->layout(), widgets);
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // Widgets that do not take Tab focus are skipped without breaking the chain, so the next
        // focusable widget follows the previous one.
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label, const QString& current, int maxLength)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(current);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    // The length limit is put on the dialog's own line edit, if there is one.
    if (auto* box = dialog.findChild<QLineEdit*>()) box->setMaxLength(maxLength);
    dialog.resize(420, dialog.sizeHint().height());
    // The answer counts as given when either ModalHost::show or the dialog's own result reports
    // Accepted. Otherwise nothing is returned.
    if (ModalHost::show(dialog) != QDialog::Accepted && dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void tabOrder(std::initializer_list<QWidget*> widgets)
{
    // The window is marked even if this is called after its first show. Form::showEvent checks the
    // mark and applies the layout order only once, so that order never overwrites this one.
    if (widgets.size() > 0) (*widgets.begin())->window()->setProperty("explicitTabOrder", true);
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QPushButton* smallButton(const QString& toolTip, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    // Without auto-default, pressing Enter while the button has focus goes to the dialog's default
    // button instead of opening the chooser.
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    b->setToolTip(toolTip);
    return b;
}

QDateEdit* datePicker(QWidget* parent, bool enabled)
{
    auto* d = new DateBox(parent);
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
        // Each button's id is its position in the list, so the group's checked id indexes the
        // list.
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // The last item starts selected. An empty list leaves the group with no button checked.
    if (!items.isEmpty()) group->button(int(items.size()) - 1)->setChecked(true);
    return frame;
}
}

void Ui::addBelow(QWidget* field, QWidget* row)
{
    // The form layout holding the field: searched from the window's top layout down.
    std::function<QFormLayout*(QLayout*)> find = [&](QLayout* layout) -> QFormLayout* {
        if (!layout) return nullptr;
        // The search is depth-first, and the first form layout that directly holds the field wins.
        // A field nested deeper inside a form's row is not found.
        if (auto* form = qobject_cast<QFormLayout*>(layout); form && form->indexOf(field) >= 0) return form;
        for (int i = 0; i < layout->count(); ++i)
            if (QFormLayout* found = find(layout->itemAt(i)->layout())) return found;
        return nullptr;
    };
    QFormLayout* form = find(field->window()->layout());
    // A field that sits in no form layout gets nothing added.
    if (!form) return;
    int index = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(field, &index, &role);
    // The row is inserted right after the field's row, with an empty label.
    form->insertRow(index + 1, QString(), row);
}

QDateTimeEdit* Ui::dateTimeBox(QWidget* parent, std::function<void()> changed)
{
    auto* e = new QDateTimeEdit(parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    e->setCalendarPopup(true);
    // The window is the context object, so the callback is dropped when the window is destroyed.
    // The callback is held by copy inside the lambda.
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, parent, [changed] { changed(); });
    return e;
}

QSpinBox* Ui::countBox(QWidget* parent, std::function<void()> changed)
{
    auto* s = new QSpinBox(parent);
    s->setRange(0, 99);
    QObject::connect(s, &QSpinBox::valueChanged, parent, [changed] { changed(); });
    return s;
}
