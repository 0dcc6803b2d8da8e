/*
 * Checks how WorkControls, WorkControlsEx and AssignImplic move values between the named controls
 * of a form and one section of a tDataFile. The flag of WorkControls gives the direction: true
 * stores the controls, false loads them. InputForm supplies a form with many kinds of control, and
 * a round trip runs as fill, store, clear, load, so that a value seen afterwards must have come
 * from the data. Defaults take another path: AssignImplic first records the state of the form in
 * the data, and WorkControlsEx with dwImplic later puts it back, so the snapshot has to be taken
 * first. The tests of single kinds build a small form of their own, where the object name of a
 * control is the key of its lines.
 */
#include "ControlBinding.h"
#include "CheckListBox.h"
#include "EditNew.h"
#include "RadioGroup.h"
#include "WidgetTestUtil.h"

#include "Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The value of a float edit that is empty: it is stored as "INF" and loads as an empty text.
const double kInf = std::numeric_limits<double>::infinity();
const QString kSection = QStringLiteral("\\Usek\\{6F1C2A40-0B7E-4C55-9E8A-2D3F4B5C6D7E}\\");
// Passed as the default to ReadString. No test stores this text, so getting it back means that the
// line is missing, which an empty default could not tell from a line with an empty value.
const QString kNotStored = QStringLiteral("<chybí>");

// A rich-text editor as the binding sees it: the document is its bytes.
class FakeRichText : public QWidget, public IBindableRichText
{
public:
    using QWidget::QWidget;
    // Set and compared directly by the tests. Loading and saving pass the bytes on unchanged, so a
    // difference after a round trip comes from the binding or the data file.
    QByteArray document;
    bool IsDocumentEmpty() const override { return document.isEmpty(); }
    QByteArray SaveNative() const override { return document; }
    void LoadNative(const QByteArray &data) override { document = data; }
};

// Creates a control that can be bound. The object name is what the binding finds it by, and the
// parent must already have a layout, because the new widget is added to it here; the parent then
// owns the widget.
template <typename W>
W *add(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// One input form with a control of every bound kind.
struct InputForm
{
    // Owns the controls below, directly or through pnSkryty, so the plain pointers need no delete
    // and are valid as long as this struct.
    QWidget form;
    TEditN *edNazev, *edPocet, *edPlocha, *edVyska;
    TCheckListBox *clbUcel;
    QPlainTextEdit *meText;
    QCheckBox *cbSHZ;
    QRadioButton *rbHorni, *rbDolni;
    QComboBox *cbxSPB, *cbxMaterial;
    QTableWidget *sgRady;
    TRadioGroup *rgDruh;
    FakeRichText *reText;
    // Has Tag -1, which keeps edSkryty inside it out of loading and storing.
    QWidget *pnSkryty;
    TEditN *edSkryty;
    // A plain QLineEdit has a name like the others but is not a bound kind, so no line may appear
    // for it.
    QLineEdit *leNevazany;

    InputForm()
    {
        // Must come before the first add(), which uses the layout of its parent.
        new QVBoxLayout(&form);
        edNazev = add<TEditN>(&form, "edNazev");
        edPocet = add<TEditN>(&form, "edPocet");
        // The edit type decides how the text is stored: this edit gives dtInteger, those set to
        // etFloat give dtFloat, and edNazev, left as it is, gives dtString.
        edPocet->SetEditType(etInteger);
        edPlocha = add<TEditN>(&form, "edPlocha");
        edPlocha->SetEditType(etFloat);
        edVyska = add<TEditN>(&form, "edVyska");
        edVyska->SetEditType(etFloat);
        clbUcel = add<TCheckListBox>(&form, "clbUcel");
        // An item is stored by the text in its brackets, or by its whole text when it has none:
        // "Sklad (S)" as S, "Archiv" as Archiv.
        clbUcel->AddItems({QStringLiteral("Sklad (S)"), QStringLiteral("Kancelář (K)"),
                           QStringLiteral("Archiv")});
        meText = add<QPlainTextEdit>(&form, "meText");
        cbSHZ = add<QCheckBox>(&form, "cbSHZ");
        rbHorni = add<QRadioButton>(&form, "rbHorni");
        rbDolni = add<QRadioButton>(&form, "rbDolni");
        cbxSPB = add<QComboBox>(&form, "cbxSPB");
        cbxSPB->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")});
        cbxMaterial = add<QComboBox>(&form, "cbxMaterial");
        // Being editable changes what is stored: this box stores its text as the value, while the
        // fixed list cbxSPB stores its index. Both add a line ending in ".text".
        cbxMaterial->setEditable(true);
        cbxMaterial->addItems({QStringLiteral("dřevo"), QStringLiteral("beton")});
        sgRady = add<QTableWidget>(&form, "sgRady");
        // Has no rows here; the tests of grids build tables of their own.
        sgRady->setColumnCount(2);
        rgDruh = add<TRadioGroup>(&form, "rgDruh");
        rgDruh->SetItems({QStringLiteral("nový"), QStringLiteral("stávající")});
        reText = add<FakeRichText>(&form, "reText");
        pnSkryty = add<QWidget>(&form, "pnSkryty");
        new QVBoxLayout(pnSkryty);
        // The Tag is set on the panel alone; edSkryty carries none and is left out because of its
        // parent.
        SetControlTag(pnSkryty, -1);
        edSkryty = add<TEditN>(pnSkryty, "edSkryty");
        leNevazany = add<QLineEdit>(&form, "leNevazany");
    }

    // Chooses values that are hard to store: quotes and commas, a line break, an infinite number
    // and bytes that are not text.
    void fill()
    {
        edNazev->setText(QStringLiteral("Sklad, \"A\""));
        edPocet->SetInteger(12);
        // 1500.25 has an exact binary form, so the loaded number can be compared with EXPECT_EQ.
        edPlocha->SetFloat(1500.25);
        edVyska->SetFloat(kInf);
        clbUcel->SetChecked(0, true);
        clbUcel->SetChecked(2, true);
        meText->setPlainText(QStringLiteral("první řádek\ndruhý, s čárkou"));
        cbSHZ->setChecked(true);
        // Radio buttons with the same parent exclude each other, so this also turns rbHorni off.
        rbDolni->setChecked(true);
        cbxSPB->setCurrentIndex(2);
        cbxMaterial->setCurrentText(QStringLiteral("ocel"));
        rgDruh->SetItemIndex(1);
        // The length is given because the bytes contain a zero, at which the constructor would
        // otherwise stop: four letters, 00 and FF make 6.
        reText->document = QByteArray("rich\x00\xff", 6);
        edSkryty->setText(QStringLiteral("skrytý"));
        leNevazany->setText(QStringLiteral("nevázaný"));
    }

    // Sets the bound controls to values other than those of fill(), so that a load that skips one
    // of them is noticed. The check list is turned round: fill() checks items 0 and 2, this only
    // item 1.
    void clear()
    {
        edNazev->setText(QStringLiteral("jiný"));
        edPocet->SetInteger(99);
        edPlocha->SetFloat(7);
        edVyska->SetFloat(8);   // a previous item's value
        for (int i = 0; i < clbUcel->count(); ++i)
            clbUcel->SetChecked(i, i == 1);
        meText->clear();
        cbSHZ->setChecked(false);
        rbHorni->setChecked(true);
        cbxSPB->setCurrentIndex(0);
        cbxMaterial->setCurrentText(QString());
        rgDruh->SetItemIndex(0);
        reText->document.clear();
        // The binding must leave this edit alone, so this text, and not the one from fill(), is
        // expected after a load.
        edSkryty->setText(QStringLiteral("jiný"));
    }
};

struct Stored
{
    const char *name;
    QString text;   // kNotStored when there is no value line
    // With -1 the loop that compares types skips the entry.
    int type;       // the type line, -1 when there is none
};

} // namespace

TEST(ControlBindingWrite, EveryKindStoresItsValue)
{
    InputForm f;
    f.fill();
    tDataFile data;
    WorkControls(data, true, &f.form, kSection);

    // Values are compared as the text in the file: a decimal comma in 1500,25 and 0 or 1 for a
    // boolean. The memo becomes a comma list with one entry for each line; both entries are
    // quoted, the first for its space and the second also for its comma.
    const Stored expected[] = {
        {"edNazev", QStringLiteral("Sklad, \"A\""), dtString},
        {"edPocet", QStringLiteral("12"), dtInteger},
        {"edPlocha", QStringLiteral("1500,25"), dtFloat},
        {"edVyska", QStringLiteral("INF"), dtFloat},
        {"clbUcel", QStringLiteral("S,Archiv"), dtCommaString},
        {"meText", QStringLiteral("\"první řádek\",\"druhý, s čárkou\""), dtCommaString},
        {"cbSHZ", QStringLiteral("1"), dtBool},
        {"rbHorni", QStringLiteral("0"), dtBool},
        {"rbDolni", QStringLiteral("1"), dtBool},
        {"cbxSPB", QStringLiteral("2"), dtInteger},
        {"cbxSPB.text", QStringLiteral("III"), dtString},
        {"cbxMaterial", QStringLiteral("ocel"), dtString},
        {"cbxMaterial.text", QStringLiteral("ocel"), dtString},
        {"rgDruh", QStringLiteral("1"), dtInteger},
        {"edSkryty", kNotStored, -1},
        {"pnSkryty", kNotStored, -1},
        {"leNevazany", kNotStored, -1},
    };
    for (const Stored &s : expected) {
        const QString name = QString::fromLatin1(s.name);
        EXPECT_EQ(data.ReadString(kSection, name, kNotStored), s.text) << s.name;
        if (s.type >= 0) {
            EXPECT_EQ(data.DataType(kSection, name), s.type) << s.name;
        }
    }
    // Only the type and the presence of a value are checked here; the bytes are compared after the
    // round trip in WrittenValuesComeBack.
    EXPECT_EQ(data.DataType(kSection, QStringLiteral("reText")), dtStream);
    EXPECT_NE(data.ReadString(kSection, QStringLiteral("reText"), kNotStored), kNotStored);
}

// A fixed list that the program left without a choice keeps what the item
// has: its stored choice, or no line at all.
TEST(ControlBindingWrite, AFixedListWithoutAChoiceKeepsTheStoredOne)
{
    QWidget form;
    auto *c = new QComboBox(&form);
    c->setObjectName(QStringLiteral("cbxSPB"));
    c->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")});
    c->setCurrentIndex(-1);
    tDataFile fresh;
    WorkControls(fresh, true, &form, kSection);
    // Without a stored choice nothing is invented: an index of -1 must not reach the file.
    EXPECT_EQ(fresh.ReadString(kSection, QStringLiteral("cbxSPB"), QStringLiteral("absent")), QStringLiteral("absent"));

    tDataFile data;
    data.WriteInteger(kSection, QStringLiteral("cbxSPB"), 2);
    WorkControls(data, true, &form, kSection);
    // The default 99 differs from the stored 2, so a line that was removed would show.
    EXPECT_EQ(data.ReadInteger(kSection, QStringLiteral("cbxSPB"), 99), 2);
    // Only the number 2 was stored before the call. The text line is added from the item at that
    // index, "III", although the box itself shows no choice.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("cbxSPB.text"), QString()), QStringLiteral("III"));
    // A real choice is written.
    c->setCurrentIndex(0);
    WorkControls(data, true, &form, kSection);
    EXPECT_EQ(data.ReadInteger(kSection, QStringLiteral("cbxSPB"), 99), 0);
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("cbxSPB.text"), QString()), QStringLiteral("I"));
}

TEST(ControlBindingRead, WrittenValuesComeBack)
{
    InputForm f;
    f.fill();
    tDataFile data;
    WorkControls(data, true, &f.form, kSection);
    // Without this step the controls would still hold what was stored, and a load that did nothing
    // would pass.
    f.clear();
    WorkControls(data, false, &f.form, kSection);

    EXPECT_EQ(f.edNazev->text(), QStringLiteral("Sklad, \"A\""));
    EXPECT_EQ(f.edPocet->GetInteger(), 12);
    EXPECT_EQ(f.edPlocha->GetFloat(), 1500.25);
    EXPECT_EQ(f.edVyska->text(), QString());   // "INF" is read as empty, not kept at 8
    EXPECT_TRUE(f.clbUcel->Checked(0));
    EXPECT_FALSE(f.clbUcel->Checked(1));
    EXPECT_TRUE(f.clbUcel->Checked(2));
    EXPECT_EQ(f.meText->toPlainText(), QStringLiteral("první řádek\ndruhý, s čárkou"));
    EXPECT_TRUE(f.cbSHZ->isChecked());
    EXPECT_FALSE(f.rbHorni->isChecked());
    EXPECT_TRUE(f.rbDolni->isChecked());
    EXPECT_EQ(f.cbxSPB->currentIndex(), 2);
    EXPECT_EQ(f.cbxMaterial->currentText(), QStringLiteral("ocel"));
    EXPECT_EQ(f.rgDruh->ItemIndex(), 1);
    EXPECT_EQ(f.reText->document, QByteArray("rich\x00\xff", 6));
    EXPECT_EQ(f.edSkryty->text(), QStringLiteral("jiný"));   // inside the Tag -1 panel
}

TEST(ControlBindingRead, EmptyNumericEditsRoundTrip)
{
    struct Case { TEditTypes type; QString stored; QString textBefore; QString textAfter; };
    // INF and 2147483647 are the stored forms of an empty float and an empty integer, so they
    // clear the edit. A missing line or a text that is no number, such as "abc", leaves in the
    // edit what was there before.
    const Case cases[] = {
        {etFloat, QStringLiteral("INF"), QStringLiteral("8"), QString()},
        {etFloat, kNotStored, QString(), QString()},           // missing: an empty edit stays empty
        {etFloat, kNotStored, QStringLiteral("8"), QStringLiteral("8")},
        {etFloat, QStringLiteral("2,5"), QStringLiteral("8"), QStringLiteral("2,5")},
        {etFloat, QStringLiteral("abc"), QStringLiteral("8"), QStringLiteral("8")},
        {etInteger, QStringLiteral("2147483647"), QStringLiteral("8"), QString()},
        {etInteger, QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("3")},
    };
    for (const Case &c : cases) {
        QWidget form;
        auto *e = new TEditN(&form);
        e->setObjectName(QStringLiteral("edHodnota"));
        e->SetEditType(c.type);
        e->setText(c.textBefore);
        tDataFile data;
        // For kNotStored no line is written, so the load meets a key that does not exist.
        if (c.stored != kNotStored)
            data.WriteString(kSection, QStringLiteral("edHodnota"), c.stored);
        WorkControls(data, false, &form, kSection);
        EXPECT_EQ(e->text(), c.textAfter) << c.stored.toStdString();
    }

    // And what an empty edit writes.
    QWidget form;
    auto *i = new TEditN(&form);
    i->setObjectName(QStringLiteral("edPocet"));
    i->SetEditType(etInteger);
    tDataFile data;
    WorkControls(data, true, &form, kSection);
    // The largest 32-bit integer stands for "empty". The table above has the same number loading
    // as an empty text, so an empty edit survives the round trip.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("edPocet")), QStringLiteral("2147483647"));
}

TEST(ControlBindingTags, NegativeTagsExcludeButTheContainerItselfIsNotTested)
{
    InputForm f;
    f.fill();
    // Tag -1 on the form passed to the call has no effect: edNazev is still stored. The same Tag
    // on the panel inside still shuts out edSkryty.
    SetControlTag(&f.form, -1);
    tDataFile data;
    WorkControls(data, true, &f.form, kSection);
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("edNazev"), kNotStored), QStringLiteral("Sklad, \"A\""));
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("edSkryty"), kNotStored), kNotStored);

    // The snapshot takes every named control, whatever its Tag.
    AssignImplic(data, &f.form);
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("edSkryty=skrytý")));
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("edNazev=Sklad, \"A\"")));
    // The lines are joined to search for the name anywhere in the snapshot, whatever value might
    // follow it.
    EXPECT_FALSE(data.Implic.join(u'\n').contains(QStringLiteral("leNevazany")));
    EXPECT_EQ(data.IndexOf(QStringLiteral("ReadImplic")) >= 0, true);   // the rich text went there
}

TEST(ControlBindingTags, NothingForAnEmptySectionOrAReadOnlyFile)
{
    InputForm f;
    f.fill();
    tDataFile data;
    WorkControls(data, true, &f.form, QString());
    // An empty section name ends the call with no section created.
    EXPECT_EQ(data.Count(), 0);
    // Set only now, so that the call below differs from a normal store by this flag alone; it must
    // return without storing and without an exception.
    data.ReadOnly = true;
    WorkControls(data, true, &f.form, kSection);
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("edNazev"), kNotStored), kNotStored);
}

TEST(ControlBindingTags, HintTravelsWithTheDataWithBreaksAndTabs)
{
    QWidget form;
    auto *cb = new QCheckBox(&form);
    cb->setObjectName(QStringLiteral("cbPoznamka"));
    // With Tag 444 the hint of a control is stored beside its value, under the key "Hint "
    // followed by the object name.
    SetControlTag(cb, 444);
    auto *e = new TEditN(&form);
    e->setObjectName(QStringLiteral("edPoznamka"));
    SetControlTag(e, 444);
    const QString hint = QStringLiteral("řádek 1\r\nřádek 2\tsloupec");
    cb->setToolTip(hint);
    e->SetHint(hint);

    tDataFile data;
    WorkControls(data, true, &form, kSection);
    const QString stored = data.ReadString(kSection, QStringLiteral("Hint cbPoznamka"));
    // Each entry of the file is one line of text, so a raw break inside a hint would cut the entry
    // in two. Breaks and tabs must be stored in another form and turned back on loading.
    EXPECT_FALSE(stored.contains(u'\r'));
    EXPECT_FALSE(stored.contains(u'\n'));
    EXPECT_FALSE(stored.contains(u'\t'));
    EXPECT_EQ(data.DataType(kSection, QStringLiteral("Hint cbPoznamka")), dtString);

    // Written to a file and read back into fresh controls.
    const tDataFile again = tDataFile::CreateFromString([&] {
        QStringList lines;
        data.SaveTo(lines);
        return lines.join(QStringLiteral("\r\n"));
    }());
    tDataFile copy = again;
    // Both hints are emptied first, so the texts compared below can only come from the parsed
    // copy.
    cb->setToolTip(QString());
    e->SetHint(QString());
    WorkControls(copy, false, &form, kSection);
    EXPECT_EQ(cb->toolTip(), hint);
    EXPECT_EQ(e->Hint(), hint);
}

TEST(ControlBindingKinds, CheckListKeysAnyLetterCase)
{
    QWidget form;
    auto *l = new TCheckListBox(&form);
    l->setObjectName(QStringLiteral("clbUcel"));
    l->AddItems({QStringLiteral("Sklad (S)"), QStringLiteral("Výroba (V) hala"), QStringLiteral(" Archiv ")});
    tDataFile data;
    // Both keys are in a different letter case from the items, and " Archiv " has spaces round it;
    // the two must still be found. V is not listed, so item 1 stays unchecked.
    data.WriteString(kSection, QStringLiteral("clbUcel"), QStringLiteral("s,ARCHIV"), wsCommaSep);
    WorkControls(data, false, &form, kSection);
    EXPECT_TRUE(l->Checked(0));
    EXPECT_FALSE(l->Checked(1));
    EXPECT_TRUE(l->Checked(2));
    l->SetChecked(1, true);
    WorkControls(data, true, &form, kSection);
    // Storing uses the spelling and order of the list and not those read before: "s,ARCHIV" comes
    // back as S and Archiv, with V between them. The word after "(V)" is not part of the key.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("clbUcel")), QStringLiteral("S,V,Archiv"));
}

TEST(ControlBindingKinds, StringGridWritesRowsByKey)
{
    QWidget form;
    auto *g = new QTableWidget(3, 2, &form);
    g->setObjectName(QStringLiteral("sgTab"));
    SetControlTag(g, 1);   // key column 1, value column 0
    // The first value has spaces round it and the second row has an empty key, the two cases that
    // the expected lines below depend on.
    const char *cells[3][2] = {{" 10 ", "A"}, {"20", ""}, {"30", "C"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            g->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));

    tDataFile data;
    WorkControls(data, true, &form, kSection);
    // Items lists the keys of all rows, with a gap for the empty one, and Rows counts that row
    // too. A row with a key gives two lines: "sgTab.0" holds all its cells, with " 10 " quoted to
    // keep its spaces, and "sgTab.A" holds the value trimmed to 10. The row without a key gives
    // neither.
    const Stored expected[] = {
        {"sgTab.Items", QStringLiteral("A,,C"), dtString},
        {"sgTab.Rows", QStringLiteral("3"), dtInteger},
        {"sgTab.0", QStringLiteral("\" 10 \",A"), dtString},
        {"sgTab.A", QStringLiteral("10"), dtString},
        {"sgTab.1", kNotStored, -1},
        {"sgTab.2", QStringLiteral("30,C"), dtString},
        {"sgTab.C", QStringLiteral("30"), dtString},
    };
    for (const Stored &s : expected)
        EXPECT_EQ(data.ReadString(kSection, QString::fromLatin1(s.name), kNotStored), s.text) << s.name;

    // Reading leaves the grid as it is.
    data.WriteString(kSection, QStringLiteral("sgTab.A"), QStringLiteral("99"));
    WorkControls(data, false, &form, kSection);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral(" 10 "));
    EXPECT_EQ(g->rowCount(), 3);
}

TEST(ControlBindingKinds, StringGridWithoutKeyColumnUsesRowNumbers)
{
    QWidget form;
    auto *g = new QTableWidget(3, 2, &form);
    g->setObjectName(QStringLiteral("sgTab"));
    // Leaves the first row out as a heading: of 3 rows, 2 are stored.
    g->setProperty("FixedRows", 1);
    SetControlTag(g, 0x0101);   // value column 1, no key column
    g->setItem(0, 1, new QTableWidgetItem(QStringLiteral("hlavička")));
    g->setItem(1, 1, new QTableWidgetItem(QStringLiteral("a")));
    g->setItem(2, 1, new QTableWidgetItem(QStringLiteral("b")));
    tDataFile data;
    WorkControls(data, true, &form, kSection);
    // Items holds the keys, so without a key column the line is not written at all.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("sgTab.Items"), kNotStored), kNotStored);
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("sgTab.Rows")), QStringLiteral("2"));
    // Rows by their index below the fixed rows, values by the row number.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("sgTab.0")), QStringLiteral(",a"));
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("sgTab.2")), QStringLiteral("b"));
}

// A check box stores 0 or 1. Another text is not skipped, as it is for a number edit, but ends the
// whole load with an exception, which a caller has to expect.
TEST(ControlBindingKinds, BooleanThatIsNoIntegerRaises)
{
    QWidget form;
    auto *cb = new QCheckBox(&form);
    cb->setObjectName(QStringLiteral("cbSHZ"));
    tDataFile data;
    data.WriteString(kSection, QStringLiteral("cbSHZ"), QStringLiteral("ano"));
    EXPECT_THROW(WorkControls(data, false, &form, kSection), EConvertError);
}

TEST(ControlBindingKinds, EmptyRichTextWritesAnEmptyStream)
{
    QWidget form;
    auto *re = new FakeRichText(&form);
    re->setObjectName(QStringLiteral("reText"));
    tDataFile data;
    WorkControls(data, true, &form, kSection);
    // An empty document leaves the type line but no value line, so it differs from a text that was
    // never stored, which has neither.
    EXPECT_EQ(data.ReadString(kSection, QStringLiteral("reText"), kNotStored), kNotStored);
    EXPECT_EQ(data.DataType(kSection, QStringLiteral("reText")), dtStream);
}

TEST(ControlBindingClicks, HandlersFollowTheLoadedValues)
{
    // Qt does not emit clicked() from setChecked() or activated() from setCurrentIndex(), so the
    // signals counted here are raised by the binding. The spies must exist before the load.
    InputForm f;
    QSignalSpy box(f.cbSHZ, &QCheckBox::clicked);
    QSignalSpy radio(f.rbDolni, &QRadioButton::clicked);
    QSignalSpy combo(f.cbxSPB, &QComboBox::activated);
    QSignalSpy group(f.rgDruh, &TRadioGroup::itemClicked);
    tDataFile data;
    data.WriteBool(kSection, QStringLiteral("cbSHZ"), true);
    data.WriteInteger(kSection, QStringLiteral("cbxSPB"), 1);
    WorkControls(data, false, &f.form, kSection);
    // An ASSERT, because the next line reads the first recorded signal and there must be one.
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.at(0).at(0).toBool(), true);
    // No value is stored for rbDolni or rgDruh, yet each of them signals once: the handlers run
    // after a load whether or not a line was found.
    EXPECT_EQ(radio.count(), 1);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.at(0).at(0).toInt(), 1);
    EXPECT_EQ(group.count(), 1);

    // Writing calls none of them.
    WorkControls(data, true, &f.form, kSection);
    EXPECT_EQ(box.count(), 1);
}

// --- Defaults -------------------------------------------------------------

TEST(ControlBindingImplic, SnapshotPutsTheDesignValuesBack)
{
    InputForm f;
    f.edNazev->setText(QStringLiteral("Úsek"));
    f.edPocet->SetInteger(2);
    f.edPlocha->SetFloat(0.5);
    f.clbUcel->SetChecked(1, true);
    f.meText->setPlainText(QStringLiteral("a b"));
    f.cbSHZ->setChecked(true);
    f.cbxSPB->setCurrentIndex(1);
    tDataFile data;
    AssignImplic(data, &f.form);
    // Each line of the snapshot is name=value, and the edit that was added to the form first comes
    // first.
    EXPECT_EQ(data.Implic.first(), QStringLiteral("edNazev=Úsek"));
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("edPocet=2")));
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("edPlocha=0,5")));
    // An empty float edit is recorded as an empty text here, not as the INF that a store writes.
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("edVyska=")));
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("cbSHZ=1")));
    EXPECT_TRUE(data.Implic.contains(QStringLiteral("clbUcel=K")));

    f.fill();
    // fill() leaves this edit with infinity, which already looks like its empty default; 8 makes
    // the reset visible.
    f.edVyska->SetFloat(8);
    f.cbxSPB->setCurrentIndex(-1);
    f.rgDruh->SetItemIndex(-1);
    // fill() does not touch item 1, which is still checked from the snapshot, so it is turned off
    // to see it come back.
    f.clbUcel->SetChecked(1, false);
    // Nothing has been stored in the section, so the values have to come from the snapshot.
    WorkControlsEx(data, dwImplic, &f.form, kSection);
    EXPECT_EQ(f.edNazev->text(), QStringLiteral("Úsek"));
    EXPECT_EQ(f.edPocet->GetInteger(), 2);
    EXPECT_EQ(f.edPlocha->GetFloat(), 0.5);
    EXPECT_EQ(f.edVyska->text(), QString());   // its default was empty
    EXPECT_TRUE(f.cbSHZ->isChecked());
    EXPECT_EQ(f.cbxSPB->currentIndex(), 1);
    EXPECT_EQ(f.meText->toPlainText(), QStringLiteral("a b"));
    EXPECT_TRUE(f.clbUcel->Checked(1));
    EXPECT_EQ(f.rgDruh->ItemIndex(), 0);   // no default: the first button
    EXPECT_EQ(f.edSkryty->text(), QStringLiteral("skrytý"));   // Tag -1 keeps its value
}

TEST(ControlBindingImplic, RadioGroupWithoutValueKeepsItsIndexOnReadOnly)
{
    QWidget form;
    auto *g = new TRadioGroup(&form);
    g->setObjectName(QStringLiteral("rgDruh"));
    g->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    tDataFile data;
    WorkControls(data, false, &form, kSection);
    // A plain load leaves a group without a choice as it is. Only dwImplic falls back to the first
    // button, even with no snapshot taken.
    EXPECT_EQ(g->ItemIndex(), -1);
    WorkControlsEx(data, dwImplic, &form, kSection);
    EXPECT_EQ(g->ItemIndex(), 0);
}

TEST(ControlBindingImplic, LaterSnapshotsAppendAndTheFirstLineWins)
{
    QWidget form;
    auto *e = new TEditN(&form);
    e->setObjectName(QStringLiteral("edNazev"));
    e->setText(QStringLiteral("první"));
    tDataFile data;
    AssignImplic(data, &form);
    e->setText(QStringLiteral("druhý"));
    AssignImplic(data, &form);
    // A second snapshot adds its lines and does not replace the old ones. As the first match is
    // used, it cannot change a default that is already recorded under the same name.
    EXPECT_EQ(data.Implic, (QStringList{QStringLiteral("edNazev=první"), QStringLiteral("edNazev=druhý")}));
    WorkControlsEx(data, dwImplic, &form, kSection);
    EXPECT_EQ(e->text(), QStringLiteral("první"));
}

TEST(ControlBindingImplic, RichTextDefaultIsWrittenIntoTheSection)
{
    QWidget form;
    auto *re = new FakeRichText(&form);
    re->setObjectName(QStringLiteral("reText"));
    re->document = QByteArray("vzor");
    tDataFile data;
    AssignImplic(data, &form);
    // Emptied so that the bytes checked below must come from the snapshot.
    re->document.clear();
    WorkControlsEx(data, dwImplic, &form, kSection);
    EXPECT_EQ(re->document, QByteArray("vzor"));
    // Putting back a rich text default also changes the data: the section gains an entry for it,
    // typed dtString, where an ordinary store gives dtStream.
    EXPECT_EQ(data.DataType(kSection, QStringLiteral("reText")), dtString);
}
