/*
 * Builds a modal message box from a style number and returns the result of the button chosen. The
 * constructor creates the widgets with the buttons, edit box and info label hidden; RunShowInfo
 * then has FillButtons decode the style, sets the texts, fits the height and runs the dialog. A
 * button carries its result as a property, which both a click and Escape go by. The free functions
 * at the end make a dialog on the stack for one question; the input one shows the edit box
 * beforehand and reads it back afterwards.
 */
#include "ShowDialog.h"

#include "HelpDialog.h"
#include "SlotGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

struct ButtonRow
{
    int result;
    // UTF-8, so it has to be read with fromUtf8; "&" marks the mnemonic letter.
    const char *caption;
};

// Bit number = row.
const ButtonRow kButtons[12] = {
    {mrYes, "&Ano"}, {mrNo, "&Ne"}, {mrOk, "OK"}, {mrCancel, "Storno"},
    {mrAbort, "Pře&rušit"}, {mrRetry, "&Opakovat"}, {mrIgnore, "Přeskoč&it"},
    {mrAll, "Všechny"}, {mrNoToAll, "Ne nic"}, {mrYesToAll, "Ano vše"},
    {mrNone, "Nápověda"}, {mrClose, "Zavřít"},
};

// Turns the low four bits of a style into a set of kButtons rows. Style 3 gives 11 = 1 + 2 + 8,
// rows 0, 1 and 3: Yes, No and Cancel. A value above 5 gives an empty set, so no button is shown.
unsigned buttonMask(unsigned style)
{
    switch (style & 0xF) {
    case 0: return 4;
    case 1: return 12;
    case 2: return 112;
    case 3: return 11;
    case 4: return 3;
    case 5: return 40;
    default: return 0;
    }
}

const char *const kResultProperty = "modalResult";

} // namespace

T_korShowInfo::T_korShowInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(520, 123);

    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    img1->setAlignment(Qt::AlignTop);
    lbText = new QLabel(this);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setWordWrap(true);
    lbText->setTextFormat(Qt::PlainText);
    lbText->setMinimumWidth(420);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->hide();
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setTextFormat(Qt::PlainText);
    QPalette pal = lbInfo->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    lbInfo->setPalette(pal);
    lbInfo->setCursor(Qt::PointingHandCursor);
    lbInfo->installEventFilter(this);
    lbInfo->hide();

    auto make = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, which would let the default move with the
        // focus; here FillButtons alone chooses it.
        b->setAutoDefault(false);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, b] {
            // Read at the click, since FillButtons assigns the result only after this handler is
            // connected. A result of mrNone leaves the dialog open.
            const int r = b->property(kResultProperty).toInt();
            if (r != mrNone)
                done(r);
        });
        return b;
    };
    btn1 = make("btn1");
    btn2 = make("btn2");
    btn3 = make("btn3");

    auto *top = new QHBoxLayout;
    top->addWidget(img1);
    auto *texts = new QVBoxLayout;
    texts->addWidget(lbText, 1);
    texts->addWidget(Edit);
    top->addLayout(texts, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lbInfo);
    bottom->addStretch(1);
    bottom->addWidget(btn1);
    bottom->addWidget(btn2);
    bottom->addWidget(btn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// Expects the buttons hidden, as the constructor leaves them: it shows those it needs and hides
// none.
void T_korShowInfo::FillButtons(unsigned style)
{
    const unsigned mask = buttonMask(style);
    QPushButton *fromRight[3] = {btn3, btn2, btn1};
    int next = 0;
    // Rows are taken from the highest bit down and placed from the right, so they read in table
    // order from left to right. OK and Cancel (mask 12) put Cancel in btn3 and OK in btn2, with
    // btn1 left hidden.
    for (int bit = 11; bit >= 0 && next < 3; --bit) {
        if (!(mask & (1u << bit)))
            continue;
        QPushButton *b = fromRight[next++];
        b->setText(QString::fromUtf8(kButtons[bit].caption));
        b->setProperty(kResultProperty, kButtons[bit].result);
        b->show();
    }
    QList<QPushButton *> visible;
    // isHidden, not isVisible: before the dialog itself is on screen, isVisible is false even for
    // a button already shown.
    for (QPushButton *b : {btn1, btn2, btn3})
        if (!b->isHidden())
            visible << b;
    // Counts from zero among the shown buttons, from the left: 0x100 with OK and Cancel gives 1,
    // Cancel. An index past the last button, such as 0x200 with two, makes none the default and
    // leaves the focus alone.
    const int wanted = int((style & 0xF00) >> 8);
    for (int i = 0; i < visible.size(); ++i)
        visible[i]->setDefault(i == wanted);
    if (wanted < visible.size())
        visible[wanted]->setFocus();

    QColor colour = palette().color(QPalette::Button);
    // An error or a warning must not look like a piece of information.
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    switch (style & 0xF0) {
    case 0x10: colour = QColor(255, 230, 230); icon = QStyle::SP_MessageBoxCritical; break;
    case 0x20: icon = QStyle::SP_MessageBoxQuestion; break;
    case 0x30: colour = QApplication::palette().color(QPalette::ToolTipBase); icon = QStyle::SP_MessageBoxWarning; break;
    case 0x40: colour = QColor(255, 250, 250); break;
    default: break;
    }
    img1->setPixmap(this->style()->standardIcon(icon).pixmap(32, 32));
    img1->setProperty("icon", int(icon));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

int T_korShowInfo::RunShowInfo(const QString &caption, const QString &text, const QString &info,
                               unsigned style)
{
    FillButtons(style);
    // Without a caption the box carries the program's title; an empty one
    // would have the window system show the program's file name.
    setWindowTitle(caption.isEmpty() ? ApplicationTitle() : caption);
    // The program's messages break lines with "\r" alone too, which a label
    // does not take for a line break.
    lbText->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    // A text with "://" is taken for an address: the label shows a fixed caption, the address goes
    // to the tooltip, and fURL makes the label clickable for eventFilter. Any other text is shown
    // as it is.
    if (info.contains(QLatin1String("://"))) {
        fURL = info;
        lbInfo->setText(QStringLiteral("Další informace..."));
        lbInfo->setToolTip(info);
    } else {
        lbInfo->setText(info);
    }
    lbInfo->setVisible(!lbInfo->text().isEmpty());
    // A long text wraps: the box is made as tall as its lines need at the
    // narrowest width the text gets, since a wrapping label does not size
    // its window by itself and would lose its first lines.
    const int needed = lbText->heightForWidth(lbText->minimumWidth());
    if (needed > lbText->minimumHeight())
        lbText->setMinimumHeight(needed);
    adjustSize();
    return exec();
}

void T_korShowInfo::keyPressEvent(QKeyEvent *event)
{
    // Escape answers Cancel, else No, else a lone OK; never Yes, OK beside
    // Cancel, or Retry.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QList<QPushButton *> visible;
        for (QPushButton *b : {btn1, btn2, btn3})
            if (!b->isHidden())
                visible << b;
        // Cancel is sought among all the buttons before No is tried, so Yes, No and Cancel answer
        // Cancel, while Yes and No answer No.
        for (int wanted : {int(mrCancel), int(mrNo)}) {
            for (QPushButton *b : visible) {
                if (b->property(kResultProperty).toInt() == wanted) {
                    b->click();
                    return;
                }
            }
        }
        if (visible.size() == 1 && visible[0]->property(kResultProperty).toInt() == mrOk)
            visible[0]->click();
        // Escape ends here even when no button answers it, as with Abort, Retry and Ignore. Passed
        // on to QDialog, it would reject the box with a result that belongs to no button.
        return;
    }
    QDialog::keyPressEvent(event);
}

void T_korShowInfo::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: as Cancel.
    event->accept();
    // Accepting the event hides the dialog, which ends exec; exec then returns the result set
    // here.
    setResult(mrCancel);
}

// Stands in for a click signal, which QLabel lacks; the constructor installs it on lbInfo. The
// release is consumed even without an address.
bool T_korShowInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbInfo && event->type() == QEvent::MouseButtonRelease) {
        if (!fURL.isEmpty())
            OpenUrl(QUrl(fURL));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowDialogMessage(const QString &caption, const QString &text, const QString &info,
                      unsigned style)
{
    T_korShowInfo dialog(QApplication::activeWindow());
    return dialog.RunShowInfo(caption, text, info, style);
}

int ShowDialogInput(QString &value, const QString &caption, const QString &text, unsigned style,
                    const QString &info)
{
    T_korShowInfo dialog(QApplication::activeWindow());
    dialog.Edit->setText(value);
    dialog.Edit->show();
    dialog.Edit->selectAll();
    // Queued so that it runs inside exec, after FillButtons has focused the default button; a
    // direct call here would lose the focus to that button again.
    QMetaObject::invokeMethod(dialog.Edit, [&] { dialog.Edit->setFocus(); }, Qt::QueuedConnection);
    const int r = dialog.RunShowInfo(caption, text, info, style);
    // After any other answer the caller's value stays as it was.
    if (r == mrYes || r == mrOk)
        value = dialog.Edit->text();
    return r;
}
