/*
 * Moves values between the widgets inside a container and one section of a data file, matched by
 * object name. WorkControlsEx checks its arguments and sends a Binder through the widget tree; for
 * each named widget the Binder picks a binding by class, and bindings of simple values go through
 * a worker for text, boolean, integer or float. One direction holds for the whole walk: dwRead and
 * dwWrite use the section, dwRImplic records current values as default lines, and dwImplic puts
 * those defaults back. The default lines must be in the data file before a read for the workers to
 * fall back on them.
 */
#include "ControlBinding.h"

#include "CheckListBox.h"
#include "CommaText.h"
#include "Common.h"
#include "EditNew.h"
#include "Format.h"
#include "Numbers.h"
#include "RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVariant>

#include <limits>

namespace {

const char *const kTagProperty = "Tag";
const char *const kFixedRowsProperty = "FixedRows";
constexpr int kHintTag = 444;
// Stands for an empty float edit: bindEdit sets it when the stored text is INF or when the default
// line is empty.
const double kInfinity = std::numeric_limits<double>::infinity();

// A value name no stored line can produce, to tell a missing value apart.
const QString &missing()
{
    static const QString m = QStringLiteral("\x01\x02");
    return m;
}

// Spaces around the word and its letter case do not matter, so " inf " counts as well. Stored
// values and default lines are both tested here, which keeps them under one rule.
bool isInfText(const QString &s)
{
    return s.trimmed().compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0;
}

// The key of a check-list line: the text inside its first parentheses, or
// the whole caption.
QString checkListKey(const QString &caption)
{
    // "Wall (W1) old" gives "W1", and without a closing parenthesis the rest is taken, so "Wall
    // (W1" gives the same key. A caption without parentheses is its own key, so rewording it loses
    // the match with values already stored.
    const qsizetype open = caption.indexOf(u'(');
    if (open < 0)
        return caption.trimmed();
    const qsizetype close = caption.indexOf(u')', open + 1);
    const QString inside = close < 0 ? caption.mid(open + 1) : caption.mid(open + 1, close - open - 1);
    return inside.trimmed();
}

QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    // A closing line break ends the last line and starts no other: "a\nb\n" splits into three
    // parts, and the empty third is dropped to leave two lines.
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(u'\n'));
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *it = grid->item(row, column);
    // A cell that was never filled has no item and counts as empty text.
    return it ? it->text() : QString();
}

// One walk over a container: the value workers of one direction and the
// bindings of each class.
class Binder
{
public:
    Binder(tDataFile &data, tDataWork work, const QString &section)
        : m_data(data), m_work(work), m_section(section) {}

    void walk(QWidget *x)
    {
        // A negative Tag cuts off the whole subtree, but not at depth 0: the container the caller
        // passed is walked whatever its own Tag. Recording defaults ignores the Tag altogether.
        if (m_work != dwRImplic && m_depth > 0 && ControlTag(x) < 0)
            return;
        ++m_depth;
        const QObjectList children = x->children();
        // This is a copy of the child list. Binding emits signals, and a slot that adds a widget
        // to x must not change the list being walked.
        for (QObject *o : children) {
            auto *child = qobject_cast<QWidget *>(o);
            // A dialog or other window parented to the container is left out with everything
            // inside it.
            if (!child || child->isWindow())
                continue;
            // The inside of a widget is bound before the widget itself, so the signals of inner
            // controls come first. Unnamed containers are walked too; only bind asks for a name.
            walk(child);
            bind(child);
        }
        --m_depth;
    }

private:
    // --- Value workers ---

    QString text(const QString &n, const QString &current)
    {
        // When reading, the order is stored value, default line, current text. Restoring defaults
        // differs from the other workers: without a default line the text becomes empty instead of
        // staying as it is.
        switch (m_work) {
        case dwRead: {
            bool found = false;
            const QString def = implic(n, found);
            return m_data.ReadString(m_section, n, found ? def : current);
        }
        case dwWrite:
            m_data.WriteString(m_section, n, current, wsString);
            return current;
        case dwImplic: {
            bool found = false;
            const QString v = implic(n, found);
            return found ? v : QString();
        }
        case dwRImplic:
            m_data.Implic.append(n + u'=' + current);
            return current;
        }
        return current;
    }

    bool boolean(const QString &n, bool current)
    {
        // In a read the default line is looked up first and handed over as the fallback, so a
        // stored value wins over it and the current state comes last. Writing and recording return
        // the current state unchanged.
        switch (m_work) {
        case dwRead:
            return m_data.ReadBool(m_section, n, implicBool(n, current));
        case dwWrite:
            m_data.WriteBool(m_section, n, current);
            return current;
        case dwImplic:
            return implicBool(n, current);
        case dwRImplic:
            m_data.Implic.append(n + (current ? QStringLiteral("=1") : QStringLiteral("=0")));
            return current;
        }
        return current;
    }

    int integer(const QString &n, int current)
    {
        switch (m_work) {
        case dwRead:
            return m_data.ReadInteger(m_section, n, implicInteger(n, current));
        case dwWrite:
            m_data.WriteInteger(m_section, n, current);
            return current;
        case dwImplic:
            return implicInteger(n, current);
        case dwRImplic:
            m_data.Implic.append(n + u'=' + QString::number(current));
            return current;
        }
        return current;
    }

    double number(const QString &n, double current)
    {
        switch (m_work) {
        case dwRead:
            return m_data.ReadFloat(m_section, n, implicFloat(n, current));
        case dwWrite:
            m_data.WriteFloat(m_section, n, current);
            return current;
        case dwImplic:
            return implicFloat(n, current);
        case dwRImplic:
            // FloatToStr writes what implicFloat later parses with TryStrToFloat, so the two must
            // agree on the number format.
            m_data.Implic.append(n + u'=' + FloatToStr(current));
            return current;
        }
        return current;
    }

    // The first default line of the name (names in any letter case).
    QString implic(const QString &n, bool &found) const
    {
        // Only the first equals sign splits a line: "A=b=c" has the name A and the value "b=c". A
        // line without one is passed over.
        for (const QString &line : m_data.Implic) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0 && line.left(eq).compare(n, Qt::CaseInsensitive) == 0) {
                found = true;
                return line.mid(eq + 1);
            }
        }
        found = false;
        return QString();
    }

    // A control's default is its value in the defaults (the window's state
    // when it was made). A value its item does not hold reads as that
    // default: files of earlier versions and files written elsewhere lack
    // keys, and the control must not keep what it showed for the item before.
    // Without a default line the control keeps its value.
    bool implicBool(const QString &n, bool current) const
    {
        bool found = false;
        int v = 0;
        // A default line that is not a whole number counts like a missing one.
        if (!TryStrToInt(implic(n, found), v))
            return current;
        // Only the low byte decides: 256 gives false, 257 gives true.
        return (v & 0xFF) != 0;
    }

    int implicInteger(const QString &n, int current) const
    {
        bool found = false;
        int v = 0;
        return TryStrToInt(implic(n, found), v) ? v : current;
    }

    double implicFloat(const QString &n, double current) const
    {
        bool found = false;
        double v = 0;
        return TryStrToFloat(implic(n, found), v) ? v : current;
    }

    bool missingValue(const QString &n) const
    {
        // The fallback is a text no stored line can hold, so getting it back means the key is
        // absent. An empty fallback could not tell that from a key stored with an empty value.
        return m_data.ReadString(m_section, n, missing()) == missing();
    }

    // The two directions that change widgets; the bindings set values and emit signals only in
    // these.
    bool reading() const { return m_work == dwRead || m_work == dwImplic; }

    // --- Bindings ---

    void bind(QWidget *x)
    {
        const QString n = x->objectName();
        // Qt gives names beginning with "qt_" to the inner parts of its own widgets; those belong
        // to the outer control and are not values of their own.
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            return;
        const int tag = ControlTag(x);
        if (tag < 0 && m_work != dwRImplic)
            return;

        // The first match wins, and a derived class binds as the class it comes from. The
        // rich-text interface is no QObject, so it needs dynamic_cast; being last, it is not
        // reached by a widget that already matched as a memo.
        if (auto *e = qobject_cast<TEditN *>(x))
            bindEdit(e, n);
        else if (auto *l = qobject_cast<TCheckListBox *>(x))
            bindCheckList(l, n);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(x))
            bindMemo(m, n);
        else if (auto *b = qobject_cast<QCheckBox *>(x))
            bindCheck(b, n);
        else if (auto *r = qobject_cast<QRadioButton *>(x))
            bindRadio(r, n);
        else if (auto *c = qobject_cast<QComboBox *>(x))
            bindCombo(c, n);
        else if (auto *g = qobject_cast<QTableWidget *>(x))
            bindGrid(g, n, tag);
        else if (auto *rg = qobject_cast<TRadioGroup *>(x))
            bindRadioGroup(rg, n);
        else if (auto *rt = dynamic_cast<IBindableRichText *>(x))
            bindRichText(rt, n);

        // This does not depend on the class tests above, so a named widget with no value to bind,
        // such as a label, can still have its hint stored.
        if (tag == kHintTag)
            bindHint(x, n);
    }

    void bindEdit(TEditN *e, const QString &n)
    {
        // Defaults keep the text as shown, whatever the edit type. An empty edit gives a line such
        // as "Width=" with nothing after the sign, which implicIsEmpty recognises later.
        if (m_work == dwRImplic) {
            text(n, e->text());
            return;
        }
        switch (e->EditType()) {
        case etString: {
            const QString v = text(n, e->text());
            if (reading()) {
                e->setText(v);
                // A text longer than its edit shows from its start, as the
                // user wrote it or a pick list filled it, not its last words.
                if (!e->hasFocus())
                    e->setCursorPosition(0);
            }
            break;
        }
        case etInteger: {
            // A number worker cannot return "empty" from an empty default line, because parsing
            // fails and the current value would stay. The empty case is therefore settled first,
            // but in a read only if the section lacks the key.
            int v = 0;
            // The default was an empty edit.
            if ((m_work == dwImplic || (m_work == dwRead && missingValue(n))) && implicIsEmpty(n))
                v = kEmptyInteger;
            else
                v = integer(n, e->GetInteger());
            if (reading())
                e->SetInteger(v);
            break;
        }
        case etFloat: {
            double v = 0;
            // An empty edit is stored as "INF", which is no number to the
            // reader: without this the edit would keep what it showed before
            // (another item's value) instead of becoming empty.
            if (m_work == dwRead && isInfText(m_data.ReadString(m_section, n, missing())))
                v = kInfinity;
            else if ((m_work == dwImplic || (m_work == dwRead && missingValue(n))) && implicIsEmpty(n))
                v = kInfinity;
            else
                v = number(n, e->GetFloat());
            if (reading())
                e->SetFloat(v);
            break;
        }
        }
    }

    // A default line of the name that holds an empty edit.
    bool implicIsEmpty(const QString &n) const
    {
        // Both parts are needed: without a default line the answer is false, and the number
        // workers then keep the current value.
        bool found = false;
        const QString v = implic(n, found);
        return found && (v.trimmed().isEmpty() || isInfText(v));
    }

    void bindCheckList(TCheckListBox *l, const QString &n)
    {
        // Keys are stored instead of row numbers, so the choice survives when lines are reordered
        // or when the text outside the parentheses changes.
        QStringList checked;
        for (int i = 0; i < l->count(); ++i)
            if (l->Checked(i))
                checked << checkListKey(l->item(i)->text());
        QString stored;
        switch (m_work) {
        case dwWrite:
            m_data.WriteString(m_section, n, CommaTextOf(checked), wsCommaSep);
            return;
        case dwRImplic:
            m_data.Implic.append(n + u'=' + CommaTextOf(checked));
            return;
        case dwRead:
            stored = m_data.ReadString(m_section, n, QString());
            break;
        case dwImplic: {
            bool found = false;
            stored = implic(n, found);
            break;
        }
        }
        // Every line is set, not only those found, so checks left from the item shown before are
        // cleared. Lines that share a key are checked together.
        const QStringList keys = ParseCommaText(stored);
        for (int i = 0; i < l->count(); ++i)
            l->SetChecked(i, keys.contains(checkListKey(l->item(i)->text()), Qt::CaseInsensitive));
    }

    void bindMemo(QPlainTextEdit *m, const QString &n)
    {
        // The lines travel as one comma-separated value, so CommaTextOf here and ParseCommaText
        // below must stay a pair.
        const QString lines = CommaTextOf(memoLines(m));
        switch (m_work) {
        case dwWrite:
            m_data.WriteString(m_section, n, lines, wsCommaSep);
            break;
        case dwRImplic:
            m_data.Implic.append(n + u'=' + lines);
            break;
        case dwRead:
            setMemoLines(m, ParseCommaText(m_data.ReadCommaString(m_section, n, QString())));
            break;
        case dwImplic: {
            bool found = false;
            setMemoLines(m, ParseCommaText(QuoteText(implic(n, found))));
            break;
        }
        }
    }

    void bindCheck(QCheckBox *b, const QString &n)
    {
        const bool v = boolean(n, b->isChecked());
        if (!reading())
            return;
        b->setChecked(v);
        // setChecked does not emit clicked, so it is emitted here, even when the state did not
        // change, to run what the window does after a user's click.
        emit b->clicked(b->isChecked());
    }

    void bindRadio(QRadioButton *r, const QString &n)
    {
        const bool v = boolean(n, r->isChecked());
        if (!reading())
            return;
        if (!v && r->isChecked()) {
            // An exclusive radio button does not uncheck itself otherwise.
            const bool exclusive = r->autoExclusive();
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(exclusive);
        } else {
            r->setChecked(v);
        }
        emit r->clicked(r->isChecked());
    }

    void bindCombo(QComboBox *c, const QString &n)
    {
        if (c->isEditable()) {
            const QString v = text(n, c->currentText());
            if (reading())
                c->setCurrentText(v);
        } else {
            // The index is what gets restored; the caption stored beside it under ".text" is
            // written only.
            int current = c->currentIndex();
            // A user cannot un-choose a fixed list: a list with items and no
            // choice was never given this item's value, so what the item has
            // stays (a choice, or no line at all) rather than turning into
            // "none".
            // A list the user must choose from (property "NoChoice") stores
            // its missing choice, which a file without the key is not.
            if (m_work == dwWrite && current < 0 && c->count() > 0) {
                // This fallback separates a missing key from a stored one. With neither a key nor
                // "NoChoice" nothing is written, not even the caption.
                const QString absent = QStringLiteral("\x01");
                if (m_data.ReadString(m_section, n, absent) == absent && !c->property("NoChoice").toBool())
                    return;
                // A stored 2 in a list of five is written again together with its caption. A
                // stored 7 fits no item, so -1 is written.
                const int stored = m_data.ReadInteger(m_section, n, -1);
                if (stored >= 0 && stored < c->count())
                    current = stored;
            }
            const int v = integer(n, current);
            // An index outside the list, for example after the list became shorter, shows as no
            // choice.
            if (reading())
                c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1);
            if (m_work == dwWrite)
                m_data.WriteString(m_section, n + QStringLiteral(".text"), c->itemText(current), wsString);
        }
        if (m_work == dwWrite && c->isEditable())
            m_data.WriteString(m_section, n + QStringLiteral(".text"), c->currentText(), wsString);
        // Restoring defaults does not leave a filled list without a choice, unless "NoChoice"
        // allows that.
        if (m_work == dwImplic && c->currentIndex() < 0 && c->count() > 0 && !c->property("NoChoice").toBool())
            c->setCurrentIndex(0);
        // Qt emits activated only for a user's pick, so it is emitted here for the slots that
        // depend on the choice.
        if (reading())
            emit c->activated(c->currentIndex());
    }

    void bindGrid(QTableWidget *g, const QString &n, int tag)
    {
        // The low byte of the Tag is the key column and the next byte the value column. Tag 256 is
        // 0x0100: keys in column 0, values in column 1. Equal bytes, as in Tag 0, mean there is no
        // key column and the row number serves as the key.
        const int k = tag & 0xFF;
        const int v = (tag >> 8) & 0xFF;
        const bool keyColumn = k != v;
        const int fixed = GridFixedRows(g);
        if (m_work == dwWrite && keyColumn) {
            QStringList column;
            // The loop starts at row 0, so the list of keys includes the header rows, unlike the
            // row count below.
            for (int r = 0; r < g->rowCount(); ++r)
                column << cellText(g, r, k);
            text(n + QStringLiteral(".Items"), CommaTextOf(column));
        }
        // Five rows with one header row are stored as 4.
        integer(n + QStringLiteral(".Rows"), g->rowCount() - fixed);
        for (int r = fixed; r < g->rowCount(); ++r) {
            const int i = r - fixed;
            const QString key = keyColumn ? cellText(g, r, k) : QString::number(r);
            // A row with an empty key is left out but still uses up its index: with one header row
            // and no key in row 2, rows 1 and 3 have the indexes 0 and 2.
            if (key.isEmpty())
                continue;
            QStringList row;
            for (int c = 0; c < g->columnCount(); ++c)
                row << cellText(g, r, c);
            text(Format(QStringLiteral("%s.%d"), {n, i}), CommaTextOf(row));
            text(Format(QStringLiteral("%s.%s"), {n, key}), cellText(g, r, v).trimmed());
        }
    }

    void bindRadioGroup(TRadioGroup *g, const QString &n)
    {
        const int v = integer(n, g->ItemIndex());
        if (!reading())
            return;
        g->SetItemIndex(v);
        // The index is asked for again after it was set, because the group and not v decides what
        // is chosen now. A group with items then falls back to its first one.
        if (m_work == dwImplic && g->ItemIndex() < 0 && !g->Items().isEmpty())
            g->SetItemIndex(0);
        emit g->itemClicked();
    }

    void bindRichText(IBindableRichText *rt, const QString &n)
    {
        switch (m_work) {
        case dwWrite:
        case dwRImplic: {
            // An empty document is stored as an empty stream, which LoadNative turns back into an
            // empty document.
            const QByteArray stream = rt->IsDocumentEmpty() ? QByteArray() : rt->SaveNative();
            m_data.WriteStream(m_section, n, stream);
            // The stream goes into the section first and is read back as text, since a default
            // line can hold only text. Recording defaults therefore also writes to the section.
            if (m_work == dwRImplic)
                m_data.Implic.append(n + u'=' + m_data.ReadString(m_section, n, QString()));
            break;
        }
        case dwImplic: {
            bool found = false;
            // The way back: the default text is put into the section so that the read below can
            // decode it as a stream. This replaces the value stored there.
            m_data.WriteString(m_section, n, implic(n, found), wsString);
            [[fallthrough]];
        }
        case dwRead: {
            QByteArray stream;
            m_data.ReadStream(m_section, n, stream);
            rt->LoadNative(stream);
            break;
        }
        }
    }

    void bindHint(QWidget *x, const QString &n)
    {
        auto *e = qobject_cast<TEditN *>(x);
        const QString hint = e ? e->Hint() : x->toolTip();
        const QString name = QStringLiteral("Hint ") + n;
        if (m_work == dwRead) {
            // Hints are masked when written and unmasked when read, so both calls must change
            // together. A section without the key falls back to the present hint.
            const QString v = UnmaskControlChars(m_data.ReadString(m_section, name, hint));
            if (e)
                e->SetHint(v);
            else
                x->setToolTip(v);
        } else if (m_work == dwWrite) {
            m_data.WriteString(m_section, name, MaskControlChars(hint), wsString);
        }
    }

    tDataFile &m_data;
    const tDataWork m_work;
    const QString m_section;
    int m_depth = 0;
};

} // namespace

int ControlTag(const QWidget *w)
{
    // A property that is unset or does not convert to a number gives 0, which means bound, with no
    // hint.
    return w->property(kTagProperty).toInt();
}

void SetControlTag(QWidget *w, int tag)
{
    w->setProperty(kTagProperty, tag);
}

int GridFixedRows(const QWidget *grid)
{
    return grid->property(kFixedRowsProperty).toInt();
}

void WorkControlsEx(tDataFile &data, tDataWork work, QWidget *c, const QString &section)
{
    if (section.isEmpty() || !c)
        return;
    if (work == dwWrite && data.ReadOnly)
        return;
    // The container itself is not bound, only the widgets inside it.
    Binder(data, work, section).walk(c);
}

void WorkControls(tDataFile &data, bool save, QWidget *c, const QString &section)
{
    WorkControlsEx(data, save ? dwWrite : dwRead, c, section);
}

void AssignImplic(tDataFile &data, QWidget *c)
{
    // Lines are added to Implic without clearing it, and a lookup takes the first match, so
    // defaults recorded earlier under the same name stay in force. The section name serves rich
    // text, whose stream passes through the section.
    WorkControlsEx(data, dwRImplic, c, QStringLiteral("ReadImplic"));
}
