/*
 * Shows one record read-only: three summary lines on top and, below them, a group with a short and
 * a rich-text description that can be folded away. ShowRecord and Clear change the contents
 * without touching the folding. SwitchView toggles the lower group, whose hidden flag is itself
 * the folding state. The expanded height survives a collapse in fHeight, which resizeEvent keeps
 * current except while fSwitching marks the toggle's own resizing.
 */
#include "ViewDB.h"

#include "Packing.h"
#include "RichDocument.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

TfrViewDB::TfrViewDB(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frViewDB"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);

    gbZakladni = new QGroupBox(QStringLiteral("Základní informace"), this);
    gbZakladni->setObjectName(QStringLiteral("gbZakladni"));
    auto *g = new QGridLayout(gbZakladni);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    auto field = [this, g](int row, const QString &caption, const char *name) {
        auto *label = new QLabel(caption, gbZakladni);
        auto *edit = new QLineEdit(gbZakladni);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        label->setBuddy(edit);
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1);
        return edit;
    };
    edFullNazev = field(0, QStringLiteral("Název"), "edFullNazev");
    edFullOdolnost = field(1, QStringLiteral("Odolnost"), "edFullOdolnost");
    edFullVlastnosti = field(2, QStringLiteral("Vlastnosti"), "edFullVlastnosti");
    btSkryt = new QToolButton(gbZakladni);
    btSkryt->setObjectName(QStringLiteral("btSkryt"));
    btSkryt->setArrowType(Qt::DownArrow);
    btSkryt->setToolTip(QStringLiteral("Skryje podrobnosti"));
    btZobrazit = new QToolButton(gbZakladni);
    btZobrazit->setObjectName(QStringLiteral("btZobrazit"));
    btZobrazit->setArrowType(Qt::UpArrow);
    btZobrazit->setToolTip(QStringLiteral("Zobrazí podrobnosti"));
    g->addWidget(btSkryt, 0, 2, Qt::AlignTop);
    // Both buttons share one grid cell, so one of them has to be hidden at any time; btZobrazit
    // starts hidden because the frame starts expanded.
    g->addWidget(btZobrazit, 0, 2, Qt::AlignTop);
    lay->addWidget(gbZakladni);

    gbSouhrnne = new QGroupBox(QStringLiteral("Souhrnné informace"), this);
    gbSouhrnne->setObjectName(QStringLiteral("gbSouhrnne"));
    auto *s = new QVBoxLayout(gbSouhrnne);
    s->setContentsMargins(6, 4, 6, 4);
    lbLittlePopis = new QLabel(QStringLiteral("Krátký popis, Číslo certifikátu, délka platnosti..."), gbSouhrnne);
    lbLittlePopis->setObjectName(QStringLiteral("lbLittlePopis"));
    reDlouhyPopis = new QTextBrowser(gbSouhrnne);
    reDlouhyPopis->setObjectName(QStringLiteral("reDlouhyPopis"));
    // Otherwise a clicked link would make the browser load its target in place of the description.
    reDlouhyPopis->setOpenLinks(false);
    s->addWidget(lbLittlePopis);
    s->addWidget(reDlouhyPopis, 1);
    lay->addWidget(gbSouhrnne, 1);
    btZobrazit->hide();

    connect(btSkryt, &QToolButton::clicked, this, &TfrViewDB::SwitchView);
    connect(btZobrazit, &QToolButton::clicked, this, &TfrViewDB::SwitchView);
}

void TfrViewDB::ShowRecord(const QSqlRecord &record, const QVariant &dlouhyPopis)
{
    edFullNazev->setText(record.value(QStringLiteral("FullNazev")).toString());
    edFullOdolnost->setText(record.value(QStringLiteral("FullOdolnost")).toString());
    edFullVlastnosti->setText(record.value(QStringLiteral("FullVlastnosti")).toString());
    lbLittlePopis->setText(Tdm::LittlePopis(record));
    // Cleared first, so that a record without a long description does not keep the previous
    // record's text.
    reDlouhyPopis->clear();
    if (dm && dm->Enabled() && dlouhyPopis.isValid() && !dlouhyPopis.isNull()) {
        RichDocument doc;
        try {
            dm->LoadPopisDocument(dlouhyPopis, doc);
            // The browser goes on using its document after doc has left this block, so it gets a
            // clone parented to itself.
            reDlouhyPopis->setDocument(doc.body()->clone(reDlouhyPopis));
        } catch (const EDecompressionError &e) {
            // Said where the description would be: a box on every row
            // would stand between the user and the list.
            reDlouhyPopis->setPlainText(QStringLiteral("Popis nelze zobrazit. ") + e.message());
        }
    }
}

void TfrViewDB::Clear()
{
    for (QLineEdit *e : {edFullNazev, edFullOdolnost, edFullVlastnosti})
        e->clear();
    lbLittlePopis->clear();
    reDlouhyPopis->clear();
}

bool TfrViewDB::Expanded() const
{
    // Asks for the group's own hidden flag; isVisible would also be false whenever the frame or
    // its window is not shown.
    return !gbSouhrnne->isHidden();
}

int TfrViewDB::CollapsedHeight() const
{
    return gbZakladni->sizeHint().height() + 2;
}

bool TfrViewDB::SwitchView()
{
    // Zero stands for no height noted yet, so the present one is taken before the layout changes.
    if (fHeight == 0)
        fHeight = height();
    fSwitching = true;
    if (Expanded()) {
        gbSouhrnne->hide();
        setFixedHeight(CollapsedHeight());
        btSkryt->hide();
        btZobrazit->show();
    } else {
        // Collapsing fixed both height limits, and resize is clamped to them: with a collapsed
        // height of 90 and fHeight 300 the frame would stay at 90 unless they were released first.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), fHeight);
        gbSouhrnne->show();
        btZobrazit->hide();
        btSkryt->show();
    }
    fSwitching = false;
    emit switched(Expanded());
    return Expanded();
}

// While collapsed, the value is only stored and takes effect at the next expansion.
void TfrViewDB::SetExpHeight(int value)
{
    fHeight = value;
    if (Expanded())
        resize(width(), value);
}

void TfrViewDB::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes taken while collapsed, switching or not yet shown would overwrite the height that
    // SwitchView restores.
    if (!fSwitching && Expanded() && isVisible())
        fHeight = height();
}
