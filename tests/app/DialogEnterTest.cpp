// Enter in a typed field of a dialog clicks the dialog's default button, as
// Enter in any other field of a dialog does: the value typed last is checked
// and taken with the rest. A value the field refuses keeps the dialog open.

#include "ProgramFixture.h"

#include "DialogyVypoctu.h"
#include "EditNew.h"
#include "EditUserPHP.h"
#include "Otvor.h"
#include "items/Otvory.h"
#include "tables/TabulkaPHP.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace {

class DialogEnter : public ProgramTest
{
protected:
    // Types Text into the field as a user does, without leaving it.
    static void typeStaying(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(focusOn(field)) << field->objectName().toStdString() << " does not take the focus";
        qobject_cast<QLineEdit *>(field)->selectAll();
        for (QChar c : text) {
            const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key(key), QString(c), Qt::NoModifier);
        }
    }
};

struct tField
{
    const char *name;
    const char *typed;
};

struct tCase
{
    const char *dialog;
    // The fields typed before the last one, each left with Tab.
    QList<tField> before;
    // The field Enter is pressed in, after Text is typed there.
    tField last;
    bool closes;
    // Opens the dialog as its command does; gives what the dialog returned.
    std::function<QString()> run;
    QString expected;
};

} // namespace

TEST_F(DialogEnter, EnterInATypedFieldClicksTheDefaultButton)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(gTabulkaPHP);
    const auto novyPHP = [] {
        tPHP p;
        p.Nazev = QStringLiteral("Vlastní PG 4");
        p.SetHaSchop(QStringLiteral("21A"));
        p.PocetHJA = 1;
        const bool ok = UpravPHP(&p, gTabulkaPHP.get(), true);
        return ok ? QString::number(p.PocetHJA) : QStringLiteral("zrušeno");
    };
    const auto otvor = [] {
        QString value;
        const tKonecZadani k = EditujOtvor(value, {});
        const tOtvor o(value);
        return k == kzOK ? QStringLiteral("%1 x %2").arg(o.nSirka).arg(o.nVyska) : QStringLiteral("zrušeno");
    };
    const auto kp1 = [] {
        double k = 0;
        double voda = 0;
        QString popis;
        const bool ok = DialogKp1()(nullptr, k, voda, popis);
        return ok ? QString::number(voda) : QStringLiteral("zrušeno");
    };
    const tCase cases[] = {
        {"Parametry hasicího přístroje", {}, {"HJA", "4"}, true, novyPHP, QStringLiteral("4")},
        {"Parametry hasicího přístroje", {}, {"HaSchop", "27a"}, true, novyPHP, QStringLiteral("1")},
        // A lone "-" is no value: the field keeps the focus and the dialog stays.
        {"Parametry hasicího přístroje", {}, {"HJA", "-"}, false, novyPHP, QStringLiteral("zrušeno")},
        {"Zadání otvoru", {{"Vyska", "2"}, {"Pocet", "1"}}, {"Sirka", "1,5"}, true, otvor, QStringLiteral("1.5 x 2")},
        {"Obsah vody v hořlavých látkách", {}, {"ProcentoVodyProKp1", "20"}, true, kp1, QStringLiteral("20")},
    };
    for (const tCase &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " / " + c.last.name + " = " + c.last.typed);
        bool stayed = false;
        QString title;
        onModal([&](QWidget *modal) {
            title = modal->windowTitle();
            for (const tField &f : c.before)
                typeInto(control(modal, QString::fromLatin1(f.name)), QString::fromUtf8(f.typed));
            typeStaying(control(modal, QString::fromLatin1(c.last.name)), QString::fromUtf8(c.last.typed));
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, Qt::Key_Return);
            stayed = modal->isVisible();
            if (stayed)
                static_cast<QDialog *>(modal)->reject();
        });
        const QString result = c.run();
        EXPECT_TRUE(modalsDone());
        EXPECT_TRUE(title.startsWith(QString::fromUtf8(c.dialog))) << title.toStdString();
        EXPECT_EQ(stayed, !c.closes);
        EXPECT_EQ(result, c.expected);
    }
}
