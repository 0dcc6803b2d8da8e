/*
 * Turns a set of message properties into a modal Qt dialog and returns the result of the button
 * that ended it. Execute has CreateDialog settle the button set, build a MessageForm and wire its
 * buttons, check boxes, help and time-out, then runs it. A button click ends in MessageForm::done,
 * whose value exec() returns. The check boxes and the countdown write straight into TMdVCLMsgDlg,
 * so the answers outlive the form; that object must in turn outlive the form, whose callbacks hold
 * a bare pointer to it.
 */
#include "MdMessageDialog.h"

#include "SlotGuard.h"

#include "Format.h"
#include "ShowDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The program's questions and warnings put a blank before their closing mark
// ("… chcete jej uložit ?"): shown in a wrapping label, the line could break
// there and leave the mark alone on the last line. The shown text keeps the
// mark with its word; the text itself (logged, remembered) is left as it is.
QString markWithItsWord(const QString &text)
{
    // The mark must be followed by white space or the end of the text, so "uložit ?" changes and "
    // ?x" does not. A run of blanks becomes a single no-break space.
    static const QRegularExpression blankBeforeMark(QStringLiteral(" +([?!])(?=\\s|$)"));
    QString shown = text;
    shown.replace(blankBeforeMark, QStringLiteral("\u00A0\\1"));
    return shown;
}

struct ButtonInfo
{
    const char *name;
    const char *caption;
    int result;
};

// Indexed by TMsgDlgBtn, so the rows must keep that enum's order. Help carries mrNone because it
// does not close the dialog.
const ButtonInfo kButtonInfo[12] = {
    {"Yes", "&Ano", mrYes}, {"No", "&Ne", mrNo}, {"OK", "OK", mrOk},
    {"Cancel", "Storno", mrCancel}, {"Abort", "Pře&rušit", mrAbort},
    {"Retry", "&Opakovat", mrRetry}, {"Ignore", "Přeskoč&it", mrIgnore},
    {"All", "Všechny", mrAll}, {"NoToAll", "Ne nic", mrNoToAll},
    {"YesToAll", "Ano vše", mrYesToAll}, {"Help", "Nápověda", mrNone},
    {"Close", "Zavřít", mrClose},
};

struct GroupInfo
{
    unsigned style;
    TMsgDlgButtons buttons;
};

// Indexed by TMdMsgDlgButtonGroup. The row {0xF, 0} is bgUnknown, and the row after it has the
// same buttons as the first.
const GroupInfo kGroups[8] = {
    {2, Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore)},
    {0, Btn(mbOK)},
    {1, Btn(mbOK) | Btn(mbCancel)},
    {5, Btn(mbRetry) | Btn(mbCancel)},
    {4, Btn(mbYes) | Btn(mbNo)},
    {3, Btn(mbYes) | Btn(mbNo) | Btn(mbCancel)},
    {0xF, 0},
    {6, Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore)},
};

// Indexed by TMdMsgDlgKind. The last three kinds share 0xF0, which SetDlgType reads back as
// mkUnknown.
const unsigned kKindStyle[8] = {0x30, 0x40, 0x20, 0x10, 0x80, 0xF0, 0xF0, 0xF0};
constexpr unsigned kHelpFlag = 0x4000;

// The dialog form: it previews keys for F1 and Escape, and may refuse Cancel.
class MessageForm : public QDialog
{
public:
    MessageForm(QWidget *parent) : QDialog(parent) {}

    bool inhibitCancel = false;
    QPushButton *cancelButton = nullptr;
    std::function<void()> onHelp;
    std::function<void()> onShow;
    std::function<void()> onHide;

    // Button clicks and the time-out both end here, so this one test bars mrCancel from either;
    // other results still close the form.
    void done(int r) override
    {
        if (inhibitCancel && r == mrCancel)
            return;
        QDialog::done(r);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
            if (onHelp)
                onHelp();
            return;
        }
        // Kept from QDialog, which would reject the dialog by itself; clicking the button gives
        // that button's own result. Without such a button the key is swallowed.
        if (e->key() == Qt::Key_Escape) {
            if (cancelButton)
                cancelButton->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (inhibitCancel) {
            e->ignore();
            return;
        }
        // Accepting the event hides the window, which ends exec(), so the result must be in place
        // first. Closing by the frame thus gives mrCancel even when there is no Cancel button.
        setResult(mrCancel);
        e->accept();
    }
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        if (onShow)
            onShow();
    }
    void hideEvent(QHideEvent *e) override
    {
        if (onHide)
            onHide();
        QDialog::hideEvent(e);
    }
};

} // namespace

TMdVCLMsgDlg::TMdVCLMsgDlg(QObject *owner)
    : QObject(owner)
{
}

// Replaces the whole set, so a Help button added earlier is lost, and bgUnknown leaves the set
// empty.
void TMdVCLMsgDlg::SetButtonGroup(TMdMsgDlgButtonGroup group)
{
    m_buttonGroup = group;
    m_buttons = kGroups[group].buttons;
}

void TMdVCLMsgDlg::SetButtons(TMsgDlgButtons buttons)
{
    m_buttons = buttons;
    // Only the comparison drops Help: Yes, No and Help are 0x403, compared as 3, which gives
    // bgYesNo while m_buttons keeps all three.
    const TMsgDlgButtons compared = (m_options & mdoGroupIgnoresHelp) ? buttons & ~Btn(mbHelp) : buttons;
    m_buttonGroup = bgUnknown;
    // The range stops before bgUnknown and bgCancelTryContinue; the latter has the buttons of
    // bgAbortRetryIgnore and is reached only through SetButtonGroup.
    for (int g = bgAbortRetryIgnore; g <= bgYesNoCancel; ++g) {
        if (kGroups[g].buttons == compared && compared != 0) {
            m_buttonGroup = TMdMsgDlgButtonGroup(g);
            break;
        }
    }
}

void TMdVCLMsgDlg::SetOptions(TMdMsgDlgOptions options)
{
    const bool regroup = (options ^ m_options) & mdoGroupIgnoresHelp;
    // Stored before SetButtons runs, since that reads the new flag to work out the group again.
    m_options = options;
    if (regroup)
        SetButtons(m_buttons);
}

// For example bgYesNo with mkQuery gives 4 | 0x20 = 0x24, and 0x4024 with help. Under
// mdoAutoHelpBtn the help bit follows HelpContext, not the button set.
unsigned TMdVCLMsgDlg::GetDlgType() const
{
    unsigned style = kGroups[m_buttonGroup].style | kKindStyle[Kind];
    const bool help = (m_options & mdoAutoHelpBtn) ? HelpContext != 0 : (m_buttons & Btn(mbHelp)) != 0;
    if (help)
        style |= kHelpFlag;
    return style;
}

void TMdVCLMsgDlg::SetDlgType(unsigned style)
{
    switch (style & 0xF) {
    case 0: SetButtonGroup(bgOK); break;
    case 1: SetButtonGroup(bgOKCancel); break;
    case 2: SetButtonGroup(bgAbortRetryIgnore); break;
    case 3: SetButtonGroup(bgYesNoCancel); break;
    case 4: SetButtonGroup(bgYesNo); break;
    case 5: SetButtonGroup(bgRetryCancel); break;
    case 6: SetButtonGroup(bgCancelTryContinue); break;
    default: SetButtonGroup(bgUnknown); break;
    }
    switch (style & 0xF0) {
    case 0x10: Kind = mkError; break;
    case 0x20: Kind = mkQuery; break;
    case 0x30: Kind = mkWarning; break;
    case 0x40: Kind = mkInformation; break;
    case 0x80: Kind = mkUser; break;
    default: Kind = mkUnknown; break;
    }
    // Must come after SetButtonGroup, which overwrites the set. The bit is added directly, so the
    // group just chosen stays.
    if (style & kHelpFlag)
        m_buttons |= Btn(mbHelp);
}

void TMdVCLMsgDlg::help()
{
    // Without a handler there is no help system behind a help context.
    if (OnHelp)
        OnHelp();
}

// Works on a copy of the button set, so the properties keep what the caller gave. The buttons must
// exist before the Escape and time-out searches, and the size must be final before the position is
// worked out.
QDialog *TMdVCLMsgDlg::CreateDialog()
{
    TMsgDlgButtons buttons = m_buttons;
    if (m_options & mdoInhibitCancel)
        buttons &= ~Btn(mbCancel);
    if (m_options & mdoAutoHelpBtn) {
        if (HelpContext != 0)
            buttons |= Btn(mbHelp);
        else
            buttons &= ~Btn(mbHelp);
    }
    // Help closes nothing, so a set without another button gets OK. Cancel alone under
    // mdoInhibitCancel ends up here too.
    if (buttons == 0 || buttons == Btn(mbHelp))
        buttons |= Btn(mbOK);

    QWidget *ownerForm = qobject_cast<QWidget *>(parent());
    if (ownerForm)
        ownerForm = ownerForm->window();
    auto *form = new MessageForm(ownerForm);
    form->setWindowTitle(Title.isEmpty() ? ApplicationTitle() : Title);
    form->inhibitCancel = m_options & mdoInhibitCancel;
    if (form->inhibitCancel)
        form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Icon.
    QIcon icon;
    QStyle *st = form->style();
    switch (Kind) {
    case mkWarning: icon = st->standardIcon(QStyle::SP_MessageBoxWarning); break;
    case mkInformation: icon = st->standardIcon(QStyle::SP_MessageBoxInformation); break;
    case mkQuery: icon = st->standardIcon(QStyle::SP_MessageBoxQuestion); break;
    case mkError: icon = st->standardIcon(QStyle::SP_MessageBoxCritical); break;
    case mkUser:
        icon = (m_options & mdoShowCustomIcon) ? QApplication::windowIcon()
                                                : st->standardIcon(QStyle::SP_MessageBoxInformation);
        break;
    case mkApplication:
    case mkWinLogo: icon = QApplication::windowIcon(); break;
    case mkUnknown: break;
    }
    auto *image = new QLabel(form);
    image->setObjectName(QStringLiteral("Image"));
    if (!icon.isNull())
        image->setPixmap(icon.pixmap(32, 32));
    auto *message = new QLabel(markWithItsWord(Text), form);
    message->setObjectName(QStringLiteral("Message"));
    // Markup characters in Text are shown literally.
    message->setTextFormat(Qt::PlainText);
    // The minimum width below follows the text: 100 pixels of text ask for 108, while 900 stop at
    // 420 and wrap.
    message->setWordWrap(true);
    // Short messages stay on one line; long ones wrap at a readable width.
    message->setMinimumWidth(qMin(message->fontMetrics().horizontalAdvance(Text) + 8, 420));

    auto *top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(message, 1);
    auto *layout = new QVBoxLayout(form);
    layout->addLayout(top, 1);

    // Buttons, in the order of the standard set, centred.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *defaultButton = nullptr;
    QPushButton *helpButton = nullptr;
    for (int b = mbYes; b <= mbClose; ++b) {
        if (!(buttons & Btn(TMsgDlgBtn(b))))
            continue;
        const ButtonInfo &info = kButtonInfo[b];
        auto *button = new QPushButton(QString::fromUtf8(info.caption), form);
        button->setObjectName(QString::fromLatin1(info.name));
        // Enter then presses the default button even when Tab has moved the focus to another one.
        button->setAutoDefault(false);
        button->setProperty("modalResult", info.result);
        row->addWidget(button);
        if (b == mbHelp) {
            helpButton = button;
            connect(button, &QPushButton::clicked, this, [this] { help(); });
        } else {
            connect(button, &QPushButton::clicked, form, [form, result = info.result] { form->done(result); });
        }
        if (b == DefButton)
            defaultButton = button;
    }
    row->addStretch(1);

    // Escape presses Cancel, else No, else OK; nothing with mdoInhibitCancel.
    if (!form->inhibitCancel) {
        // Yes and No give No; Abort, Retry and Ignore match nothing, so Escape does nothing there.
        // The search goes by the object names set above.
        for (const char *name : {"Cancel", "No", "OK"}) {
            if (auto *b = form->findChild<QPushButton *>(QString::fromLatin1(name))) {
                form->cancelButton = b;
                break;
            }
        }
    }
    if (helpButton)
        form->onHelp = [this] { help(); };

    // Check boxes, below the buttons, the no-again box first.
    layout->addLayout(row);
    if (m_options & mdoNoAgain) {
        auto *box = new QCheckBox(QStringLiteral("Tuto zprávu již příště nezobrazovat"), form);
        box->setObjectName(QStringLiteral("NoAgain"));
        // Set before connecting, so only later changes are written back.
        box->setChecked(NoAgain);
        connect(box, &QCheckBox::toggled, this, [this](bool on) { NoAgain = on; });
        layout->addWidget(box);
    }
    if (m_options & mdoForAll) {
        auto *box = new QCheckBox(TextForAll.isEmpty() ? QStringLiteral("Platí pro všechny") : TextForAll, form);
        box->setObjectName(QStringLiteral("ForAll"));
        box->setChecked(ForAll);
        connect(box, &QCheckBox::toggled, this, [this](bool on) { ForAll = on; });
        layout->addWidget(box);
    }

    // Runs at each showing. If DefButton is not in the set, no button is the default. OnShow comes
    // last, so its handler can still move the focus.
    form->onShow = [this, form, defaultButton] {
        for (QPushButton *b : form->findChildren<QPushButton *>())
            b->setDefault(b == defaultButton);
        if (defaultButton)
            defaultButton->setFocus();
        if (OnShow)
            OnShow(form);
    };
    form->onHide = [this, form] {
        if (OnHide)
            OnHide(form);
    };

    // Time-out on the button of the time-out result.
    m_timeOutButton = nullptr;
    if (TimeOutTimer != 0) {
        for (QPushButton *b : form->findChildren<QPushButton *>()) {
            // Help is passed over even if TimeOutResult equals its mrNone. With no matching button
            // the timer is not started and the dialog waits for the user.
            if (b->property("modalResult").toInt() == TimeOutResult && b != helpButton) {
                m_timeOutButton = b;
                break;
            }
        }
        if (m_timeOutButton) {
            m_timeOutCaption = m_timeOutButton->text() + QStringLiteral(" (%d)");
            // Set before adjustSize, so the button has room for the count.
            m_timeOutButton->setText(Format(m_timeOutCaption, {TimeOutTimer}));
            auto *timer = new QTimer(form);
            timer->setObjectName(QStringLiteral("TimeOutTimer"));
            timer->setInterval(1000);
            connect(timer, &QTimer::timeout, this, [this, form] { TimeOutTick(form); });
            timer->start();
        }
    }

    // Position.
    form->adjustSize();
    const QScreen *screen = ownerForm ? ownerForm->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QPoint pos;
    // A local copy, so Align keeps its value. The two fallbacks also ensure that ownerForm is not
    // null in the form cases below.
    TMdMsgDlgAlign align = Align;
    if (!ownerForm && align == mdaFormCentre)
        align = mdaScreenCentre;
    if (!ownerForm && align == mdaFormOffset)
        align = mdaScreenOffset;
    const QSize size = form->size();
    switch (align) {
    case mdaScreenCentre:
        pos = area.center() - QPoint(size.width() / 2, size.height() / 2);
        break;
    case mdaScreenOffset:
        pos = QPoint(OffsetLeft, OffsetTop);
        break;
    case mdaFormCentre:
        pos = ownerForm->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
        break;
    case mdaFormOffset:
        pos = ownerForm->frameGeometry().topLeft() + QPoint(OffsetLeft, OffsetTop);
        break;
    }
    if (align != mdaScreenCentre) {
        // QRect::right() is the last pixel inside, hence the + 1: with an area from 0 to 1919 and
        // a width of 400, x is at most 1520. The outer qMax wins for a dialog wider than the area,
        // keeping its left edge in view.
        pos.setX(qMax(area.left(), qMin(pos.x(), area.right() + 1 - size.width())));
        pos.setY(qMax(area.top(), qMin(pos.y(), area.bottom() + 1 - size.height())));
    }
    form->move(pos);
    return form;
}

// With TimeOutTimer 3 the ticks show 3, 2 and 1, and the third closes the dialog. The property
// itself is counted down to 0, so a later dialog has a time-out only if it is set again.
void TMdVCLMsgDlg::TimeOutTick(QDialog *dialog)
{
    if (!m_timeOutButton)
        return;
    m_timeOutButton->setText(Format(m_timeOutCaption, {TimeOutTimer}));
    const int left = TimeOutTimer--;
    if (left <= 1) {
        // Stopped before done(), as the timer lives until the form is deleted and would go on
        // ticking.
        if (auto *timer = dialog->findChild<QTimer *>(QStringLiteral("TimeOutTimer")))
            timer->stop();
        dialog->done(TimeOutResult);
    }
}

int TMdVCLMsgDlg::Execute()
{
    if (MakeSound)
        QApplication::beep();
    std::unique_ptr<QDialog> dialog(CreateDialog());
    return dialog->exec();
}
