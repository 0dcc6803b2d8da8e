/*
 * Runs page-by-page wizards and supplies the one that picks a pattern for a new project, along
 * with the file-name rules for opening, saving and naming projects. Pages are made by name from a
 * registry on their first visit, kept until the wizard dies, and asked through optional interfaces
 * what they can do. NavigateToPage does each page change: it stacks the old page if told to, shows
 * the new one, resets the buttons and only then hands the page its manager. Finishing saves the
 * stacked pages and the current one before the dialog is accepted.
 */
#include "Wizard.h"

#include "Errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The map lives inside the function so that it exists at the first call, even when a page
// registers during static initialisation.
QHash<QString, TWizardPageFactory> &registry()
{
    static QHash<QString, TWizardPageFactory> pages;
    return pages;
}

// The initialiser runs for its side effect: it registers the page before any wizard can look for
// it. The value itself carries nothing.
const bool kNewFilePageRegistered = [] {
    RegisterWizardPage(QStringLiteral("TNewFilePageClass"), [] { return new TNewFilePageClass; });
    return true;
}();

} // namespace

void RegisterWizardPage(const QString &className, TWizardPageFactory factory)
{
    // A second registration under the same name replaces the first factory.
    registry().insert(className, std::move(factory));
}

// The type is an index from 0 to 7, shared with ButtonGlyph, so both must keep the same order. Any
// other number gives a null string, which setType takes as "leave the text alone".
QString TkorWizardClass::ButtonCaption(int type)
{
    static const char *captions[] = {"&Další", "&Předchozí", "Ok", "&Storno", "&Na začátek", "Hotovo", "Vymazat",
                                     "Uložit"};
    return type >= 0 && type < 8 ? QString::fromUtf8(captions[type]) : QString();
}

QIcon TkorWizardClass::ButtonGlyph(int type)
{
    if (type < 0 || type > 7)
        return {};
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x1e, 0x8c, 0x2e), red(0xc0, 0x20, 0x20), blue(0x20, 0x50, 0xa8), dark(0x30, 0x30, 0x30);
    const auto arrow = [&p](bool right, const QColor &c) {
        QPolygonF a;
        a << QPointF(2, 6) << QPointF(8, 6) << QPointF(8, 2) << QPointF(14, 8) << QPointF(8, 14) << QPointF(8, 10)
          << QPointF(2, 10);
        // The left arrow is the right one mirrored in the 16-pixel square: the tip at x = 14 moves
        // to 2, the tail at 2 moves to 14.
        if (!right)
            for (QPointF &pt : a)
                pt.setX(16 - pt.x());
        p.setPen(QPen(c.darker(140), 1));
        p.setBrush(c);
        p.drawPolygon(a);
    };
    const auto tick = [&p](const QColor &c) {
        p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    };
    const auto cross = [&p](const QColor &c) {
        p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    };
    switch (type) {
    case 0: arrow(true, green); break;
    case 1: arrow(false, green); break;
    case 2: tick(green); break;
    case 3: cross(red); break;
    case 4: {
        // A house: the way back to the first page.
        p.setPen(QPen(dark, 1));
        p.setBrush(QColor(0xd8, 0x9a, 0x3c));
        p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(8, 1.5), QPointF(14.5, 8)}));
        p.setBrush(QColor(0xf2, 0xe6, 0xc8));
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.setBrush(blue);
        p.drawRect(QRectF(6.5, 10.5, 3, 4));
        break;
    }
    case 5: {
        // "Hotovo": a tick on a sheet.
        p.setPen(QPen(dark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 10, 13));
        tick(blue);
        break;
    }
    case 6: {
        // "Vymazat": an eraser over a stroke.
        p.setPen(QPen(dark, 1));
        p.setBrush(QColor(0xe8, 0x7a, 0x90));
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(9, 3), QPointF(14, 8), QPointF(7, 15)}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(5, 7), QPointF(10, 12), QPointF(7, 15)}));
        break;
    }
    case 7: {
        // "Uložit": a disk.
        p.setPen(QPen(dark, 1));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    }
    }
    // Painting has to end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pix);
}

// Builds the frame without a page. The first page waits for Start, because a virtual call made
// here would not reach a derived wizard's FirstPageClass.
TkorWizardClass::TkorWizardClass(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Průvodce"));
    auto *layout = new QVBoxLayout(this);
    pnlEmbed = new QWidget(this);
    pnlEmbed->setObjectName(QStringLiteral("pnlEmbed"));
    m_embed = new QVBoxLayout(pnlEmbed);
    m_embed->setContentsMargins(0, 0, 0, 0);
    m_body = new QHBoxLayout;
    m_body->addWidget(pnlEmbed, 1);
    layout->addLayout(m_body, 1);
    auto *bottom = new QHBoxLayout;
    BtnHome = new QPushButton(ButtonCaption(4), this);
    BtnHome->setObjectName(QStringLiteral("BtnHome"));
    BtnHome->setIcon(ButtonGlyph(4));
    // Home stays hidden until a page asks for it with SetHomeVisible.
    BtnHome->setVisible(false);
    BtnPrev = new QPushButton(ButtonCaption(1), this);
    BtnPrev->setObjectName(QStringLiteral("BtnPrev"));
    BtnNext = new QPushButton(ButtonCaption(0), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    bottom->addWidget(BtnHome);
    bottom->addStretch(1);
    bottom->addWidget(BtnPrev);
    bottom->addWidget(BtnNext);
    layout->addLayout(bottom);
    // The flag is read at each click, since NavigateToPage may turn this button into the way back
    // for one page and restore it for the next.
    connect(BtnNext, &QPushButton::clicked, this, [this] {
        if (fPrevOnNext)
            prevClicked();
        else
            nextClicked();
    });
    connect(BtnPrev, &QPushButton::clicked, this, &TkorWizardClass::prevClicked);
    connect(BtnHome, &QPushButton::clicked, this, [this] { PopStackToPage(FirstPageClass()); });
}

// The page map owns the pages, while the stack merely points to them, so each page is deleted
// once. A deleted widget leaves its parent, so the panel does not delete it again.
TkorWizardClass::~TkorWizardClass()
{
    fAllowDeletion = true;
    fPageStack.clear();
    qDeleteAll(fData);
}

void TkorWizardClass::Start()
{
    // There is no current page yet, so despite the push nothing is stacked and the first page has
    // no way back.
    NavigateToPage(FirstPageClass(), true);
}

// Shows the named page, making it if this is its first visit. With push the page being left goes
// on the stack; the ways back pass false, or the page just left would become the next step back.
// The name must match the registered one exactly, including case.
void TkorWizardClass::NavigateToPage(const QString &className, bool push)
{
    // Checked before anything changes, so an unknown name leaves the current page in place.
    if (!registry().contains(className))
        throw Exception(QStringLiteral("Unable to locate the form class ") + className);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // Restores the cursor and repainting on leaving the function, even when a page's factory or
    // one of its hooks throws.
    struct Undo {
        TkorWizardClass *w;
        ~Undo()
        {
            w->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } undo{this};

    if (fCurForm) {
        fCurForm->hide();
        m_embed->removeWidget(fCurForm);
        // Stacked before LeavePage runs, so during that call FormByClassName already finds the
        // page being left.
        if (push)
            fPageStack.append({fCurClass, fCurForm});
        if (auto *leave = dynamic_cast<IWizardLeavePage *>(fCurForm.data()))
            leave->LeavePage();
    }
    // A page seen before is reused, so what the user entered is still there on return.
    QWidget *page = fData.value(className);
    if (!page) {
        page = registry().value(className)();
        fData.insert(className, page);
    }
    // Setting the parent hides the widget, hence the show after it.
    page->setParent(pnlEmbed);
    m_embed->addWidget(page);
    page->show();
    fCurForm = page;
    fCurClass = className;
    // EnterPage runs before the buttons are reset, so button settings made there are lost. On a
    // first visit the page has not been given its manager here either.
    if (auto *enter = dynamic_cast<IWizardEnterPage *>(page))
        enter->EnterPage();

    // Each page starts with default captions and a disabled Next; a page that wants otherwise says
    // so from SetWizardManager, called further down.
    fPrevOnNext = false;
    setType(BtnNext, 0, {});
    BtnNext->setEnabled(false);
    setType(BtnPrev, 1, {});
    BtnPrev->setEnabled(false);
    BtnNext->setVisible(dynamic_cast<IWizardNextPage *>(page) || dynamic_cast<IWizardExitPage *>(page));
    // A page with its own PrevPage shows the button even on an empty stack, but disabled until the
    // page enables it.
    BtnPrev->setVisible(!fPageStack.isEmpty() || dynamic_cast<IWizardPrevPage *>(page));
    BtnPrev->setEnabled(!fPageStack.isEmpty());
    // isHidden tells what was set on the button itself. isVisible would be false for both while
    // the dialog is not yet on screen, as during Start.
    if (BtnNext->isHidden() && !BtnPrev->isHidden()) {
        // The way back then sits on the right-hand button.
        fPrevOnNext = true;
        BtnNext->setText(BtnPrev->text());
        BtnNext->setIcon(BtnPrev->icon());
        BtnNext->setEnabled(BtnPrev->isEnabled());
        BtnNext->setVisible(true);
        BtnPrev->setVisible(false);
    }
    // Must stay after the button setup, since the page adjusts the buttons from this call.
    if (auto *p = dynamic_cast<IWizardPage *>(page))
        p->SetWizardManager(this);
    if (auto *f = dynamic_cast<IWizardFocusPage *>(page))
        if (QWidget *c = f->FirstControl())
            c->setFocus();
}

void TkorWizardClass::nextClicked()
{
    // Leaving is offered first: a page that can both exit and go on reaches NextPage only when
    // ExitWizard returns false. Saving precedes accept, so the results are ready when exec
    // returns.
    if (auto *exit = dynamic_cast<IWizardExitPage *>(fCurForm.data()); exit && exit->ExitWizard()) {
        SaveWizard();
        accept();
        return;
    }
    if (auto *next = dynamic_cast<IWizardNextPage *>(fCurForm.data()))
        next->NextPage();
}

void TkorWizardClass::prevClicked()
{
    // Stays true for a page without PrevPage, so such a page cannot hold the user back.
    bool may = true;
    if (auto *prev = dynamic_cast<IWizardPrevPage *>(fCurForm.data()))
        prev->PrevPage(may);
    if (may && !fPageStack.isEmpty()) {
        // The entry comes off before navigating and the page being left is not stacked. With A and
        // B stacked under C, going back shows B and leaves A.
        const QString cls = fPageStack.takeLast().first;
        NavigateToPage(cls, false);
    }
}

// Drops entries down to and including the named page, then shows it. With A, B, C stacked, going
// to B leaves A, so Previous on B leads to A. A name that is not stacked empties the stack and the
// page is shown without a way back. An entry with "#" before the name matches too.
void TkorWizardClass::PopStackToPage(const QString &className)
{
    while (!fPageStack.isEmpty()) {
        const QString top = fPageStack.takeLast().first;
        if (top.compare(className, Qt::CaseInsensitive) == 0
            || top.compare(u'#' + className, Qt::CaseInsensitive) == 0)
            break;
    }
    NavigateToPage(className, false);
}

// An empty caption takes the type's own text. An unknown type keeps the old text but clears the
// icon. Types 2, 5 and 7, those that confirm, become the dialog's default button.
void TkorWizardClass::setType(QPushButton *b, int type, const QString &caption)
{
    const QString text = caption.isEmpty() ? ButtonCaption(type) : caption;
    if (!text.isEmpty())
        b->setText(text);
    b->setIcon(ButtonGlyph(type));
    b->setDefault(type == 2 || type == 5 || type == 7);
    b->setProperty("cancelButton", type == 3 || type == 6);
}

// These setters address the button, not the direction: while the way back sits on BtnNext,
// SetNextEnabled governs going back.
void TkorWizardClass::SetNextEnabled(bool on) { BtnNext->setEnabled(on); }
void TkorWizardClass::SetPrevEnabled(bool on) { BtnPrev->setEnabled(on); }
void TkorWizardClass::SetNextType(int type, const QString &caption) { setType(BtnNext, type, caption); }
void TkorWizardClass::SetPrevType(int type, const QString &caption) { setType(BtnPrev, type, caption); }
void TkorWizardClass::SetHomeVisible(bool on) { BtnHome->setVisible(on); }

// Searches the stack and not the page map, so a page the user has gone back from is not found
// although it still exists. The match is case-sensitive.
QWidget *TkorWizardClass::FormByClassName(const QString &className) const
{
    for (const auto &[cls, page] : fPageStack)
        if (cls == className)
            return page;
    return nullptr;
}

// Saves from the oldest stacked page to the current one, so a later page can overwrite what an
// earlier one stored. Pages the user went back from are no longer stacked and are not saved.
void TkorWizardClass::SaveWizard()
{
    for (const auto &entry : fPageStack)
        if (auto *s = dynamic_cast<IWizardSavePage *>(entry.second))
            s->SavePage();
    if (auto *s = dynamic_cast<IWizardSavePage *>(fCurForm.data()))
        s->SavePage();
}

QString OpenNameWithExtension(const QString &chosen, const QString &filter)
{
    // An existing file is taken as named even without an extension. Any suffix counts as one:
    // "plan.v2" stays as it is, while a missing "plan" gets an extension.
    if (chosen.isEmpty() || QFileInfo::exists(chosen) || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    // The closing bracket belongs to the match: without it "*.vdpat)" would be taken for the
    // protocol filter.
    return chosen + (filter.contains(QLatin1String("*.vdp)")) ? QStringLiteral(".vdp") : QStringLiteral(".vdn"));
}

bool IsHistoryFolderName(const QString &name)
{
    // Expects the bare folder name; a path ending in it does not match.
    return name.compare(QLatin1String("__historie"), Qt::CaseInsensitive) == 0;
}

QString SaveNameWithExtension(const QString &chosen, const QString &filter)
{
    // Unlike on opening, a foreign suffix is kept and extended: "plan.txt" becomes "plan.txt.vdn".
    // A name already ending in ".vdn" or ".vdpat" wins over the chosen filter.
    if (chosen.isEmpty() || chosen.endsWith(QLatin1String(".vdn"), Qt::CaseInsensitive)
        || chosen.endsWith(QLatin1String(".vdpat"), Qt::CaseInsensitive))
        return chosen;
    return chosen + (filter == kPatternFilter ? QStringLiteral(".vdpat") : QStringLiteral(".vdn"));
}

QStringList PatternNames(const QString &workDir)
{
    QStringList names;
    const QFileInfoList files = QDir(workDir).entryInfoList(QDir::Files);
    // Only the last suffix is cut, so "dum.v2.vdpat" is listed as "dum.v2" and SavePage can
    // rebuild the file name by adding ".vdpat". A folder that does not exist gives an empty list.
    for (const QFileInfo &f : files)
        if (f.suffix().compare(QLatin1String("vdpat"), Qt::CaseInsensitive) == 0)
            names << f.completeBaseName();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Folder "C:/v", name "plan", two open projects and "vdn" give "C:/v/plan 3.vdn". The slash is
// added only when missing, and an empty folder leaves the bare name.
QString NewProjectFileName(const QString &workDir, const QString &newFileName, int openProjects,
                           const QString &extension)
{
    QString dir = workDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return QStringLiteral("%1%2 %3.%4").arg(dir, newFileName).arg(openProjects + 1).arg(extension);
}

// Keeps a reference to the caller's choice, which must outlive the wizard. The pattern is cleared
// at once, so a cancelled wizard or the default settings leave it empty.
TnewFileWizardClass::TnewFileWizardClass(TNewFileChoice &choice, QWidget *parent)
    : TkorWizardClass(parent), m_choice(choice)
{
    setWindowTitle(QStringLiteral("Vytvoření nového souboru"));
    m_choice.PatternFileName.clear();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Picture());
    Image1->setAlignment(Qt::AlignTop);
    // Index 0 puts the picture left of the page panel, which the base constructor has already
    // added; the panel keeps the stretch.
    m_body->insertWidget(0, Image1);
}

QPixmap TnewFileWizardClass::Picture()
{
    // A band in the program's blue with a new sheet on it, the sheet's
    // corner turned and a green plus beside it: a file that is yet to be.
    QPixmap pix(120, 220);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 220);
    band.setColorAt(0, QColor(0x2a, 0x5d, 0xa8));
    band.setColorAt(1, QColor(0x9c, 0xc0, 0xe8));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, 120, 220), 6, 6);
    // The sheet with its turned corner.
    const QPolygonF sheet({QPointF(22, 40), QPointF(78, 40), QPointF(98, 60), QPointF(98, 150), QPointF(22, 150)});
    // The shadow is the same outline moved by 4 pixels and drawn first, so the sheet covers all
    // but its edge.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPolygon(sheet.translated(4, 4));
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setBrush(QColor(0xdd, 0xe4, 0xee));
    p.drawPolygon(QPolygonF({QPointF(78, 40), QPointF(78, 60), QPointF(98, 60)}));
    // Its lines of text.
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xbc), 3, Qt::SolidLine, Qt::RoundCap));
    // Six lines, at y = 74 to 134; the last stops at x = 64 like the end of a paragraph.
    for (int y = 74; y <= 134; y += 12)
        p.drawLine(QPointF(32, y), QPointF(y == 134 ? 64 : 88, y));
    // The plus of a new file.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0x1e, 0x9c, 0x3a));
    p.drawEllipse(QPointF(90, 150), 17, 17);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, 141), QPointF(90, 159));
    p.drawLine(QPointF(81, 150), QPointF(99, 150));
    p.end();
    return pix;
}

TNewFilePageClass::TNewFilePageClass(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Vzor pro vytvoření nového souboru:"), this);
    cbVzor = new QComboBox(this);
    cbVzor->setObjectName(QStringLiteral("cbVzor"));
    Label2 = new QLabel(this);
    Label2->setWordWrap(true);
    // The explanation ends with "v následujícím seznamu": the list follows it.
    v->addWidget(Label2);
    v->addWidget(Label1);
    v->addWidget(cbVzor);
    v->addStretch(1);
    // The signal comes from the user's choice, not from setCurrentIndex. The manager is null until
    // the page has been shown in a wizard.
    connect(cbVzor, &QComboBox::activated, this, [this] {
        if (fWizMgr)
            fWizMgr->SetNextEnabled(true);
    });
}

// Called on each visit, after the wizard has reset its buttons. The manager must not be null.
// Under a wizard of another class there is no choice: the text and list stay unfilled and SavePage
// does nothing.
void TNewFilePageClass::SetWizardManager(IWizardManager *m)
{
    fWizMgr = m;
    auto *wizard = dynamic_cast<TnewFileWizardClass *>(m);
    m_choice = wizard ? &wizard->Choice() : nullptr;
    if (m_choice) {
        Label2->setText(QStringLiteral("Vyberte ze seznamu jaký nový soubor chcete vytvořit. \n\n"
                                       "Můžete si vytvořit vlastní vzory pro vytvoření nového \n"
                                       "souboru. Stačí vytvořit nový soubor z implicitního nastavení \n"
                                       "a uložit jej jako \"%1\".\n\n"
                                       "Soubory vzorů se poté nabídnou v následujícím seznamu.")
                            .arg(m_choice->PatternDescription));
        // Cleared first because a repeated visit would otherwise add the patterns again. The
        // default entry must stay at index 0, since SavePage knows it by that position.
        cbVzor->clear();
        cbVzor->addItem(QStringLiteral("(výchozí nastavení)"));
        cbVzor->addItems(PatternNames(m_choice->WorkDir));
        // The default settings are what most new projects start from: the
        // wizard offers them chosen, so "Hotovo" finishes it at once.
        cbVzor->setCurrentIndex(0);
    }
    // An unfilled list has index -1, which keeps the button disabled.
    m->SetNextEnabled(cbVzor->currentIndex() >= 0);
    m->SetNextType(5, {});
}

void TNewFilePageClass::SavePage()
{
    // Index 0 is the default settings and -1 no selection; both leave the choice untouched, with
    // an empty pattern file and the caller's file name.
    if (!m_choice || cbVzor->currentIndex() <= 0)
        return;
    const QString name = cbVzor->currentText();
    QString dir = m_choice->WorkDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    // Folder "C:/v" and the entry "dum" give "C:/v/dum.vdpat", and the new file takes the name
    // "dum".
    m_choice->PatternFileName = dir + name + QStringLiteral(".vdpat");
    m_choice->NewFileName = name;
}

// The page is set up before exec so that the dialog opens with it in place. The wizard is gone on
// return, so its result is passed through choice.
bool RunNewFileWizard(TNewFileChoice &choice, QWidget *parent)
{
    TnewFileWizardClass w(choice, parent);
    w.Start();
    return w.exec() == QDialog::Accepted;
}
