#include "TwoBuildingsProject.h"

#include "PlainProtocol.h"
#include "RichDocument.h"
#include "markup/Tisk.h"
#include "odolnosti/TabulkyOdolnosti.h"
#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QTemporaryDir>

#include <memory>

// The protocol ends each standard's part with its table of required fire
// resistance. It prints the rows of the table compiled into the program, not
// a heading with nothing under it.

namespace {

class ProtocolRequirementTables : public TwoBuildingsProject
{
protected:
    void SetUp() override
    {
        SetTablesDataFolder(folder.path());
        ASSERT_NO_FATAL_FAILURE(openProject(true));
    }
    void TearDown() override
    {
        doc.reset();
        tabulky04.reset();
        tabulky02.reset();
        SetTablesDataFolder(QString());
    }

    // The lines of the table after its title, up to the end of the table.
    static QStringList tableAfter(const QStringList &m, const QString &title)
    {
        qsizetype i = m.indexOf(title);
        EXPECT_GE(i, 0) << title.toStdString();
        QStringList rows;
        if (i < 0)
            return rows;
        while (++i < m.size() && m[i] != u"<OpenTable>") {
        }
        while (++i < m.size() && m[i] != u"<EndTable>")
            rows << m[i];
        return rows;
    }

    QTemporaryDir folder;
    RichDocument out;
    tTisk prn{&out};
};

TEST_F(ProtocolRequirementTables, TheProtocolOfACompartmentPrintsEveryRowOfTable12)
{
    tProtokolNastaveni n;
    n.FullSPB = true;
    tProtokol p(*doc, prn, n);
    p.PrintObjekt();
    const QStringList rows = tableAfter(prn.Markup(), QStringLiteral("^7Tabulka 12 z ČSN 73 0802^3"));
    // Every item and row of the table, in order.
    ASSERT_EQ(rows.size(), T_TabulkyOdolnosti::Tabulka02().size());
    EXPECT_EQ(rows.first(), QStringLiteral("1\tPožární stěny a požární stropy, viz 8.2 a 8.3,"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("^3\ta) v podzemních podlažích\t")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("DP1^B"))) << rows[1].toStdString();    // the compartment's degree
    EXPECT_TRUE(rows.last().contains(QStringLiteral("c) svislé požární pásy v obvodových stěnách")));
    for (const QString &item : {QStringLiteral("4\tNosné konstrukce střech, viz 8.7.2"),
                                QStringLiteral("12\tJednopodlažní objekty, viz 8.1.1\tstatický nezávislé")})
        EXPECT_TRUE(rows.contains(item)) << item.toStdString();
}

TEST_F(ProtocolRequirementTables, Table10OfTheOtherStandardPrintsItsRowsAndK9)
{
    tProtokolNastaveni n;
    n.FullSPB = true;
    tProtokol p(*doc, prn, n);
    p.PrintTabXY({2}, tabulky04->Tab9, 10, 4);
    const QStringList rows = tableAfter(prn.Markup(), QStringLiteral("^7Tabulka 10 z ČSN 73 0804^3"));
    ASSERT_EQ(rows.size(), T_TabulkyOdolnosti::Tabulka04().size());
    EXPECT_EQ(rows.first(), QStringLiteral("1\tPožární stěny a stropy (viz 9.2 a 9.3)"));
    // The picked degree in bold, the coefficient k9 kept as the last cell.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("^3\ta) v podzemních podlažích\t"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("\t^B45/DP1^B"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("\t^B1,3^B"))) << rows[1].toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("13\tJednopodlažní objekty podle 9.1.4 \tstaticky nezávislé.")));
}

TEST_F(ProtocolRequirementTables, AUsersOwnTextStillReplacesTheBuiltTable)
{
    QFile own(folder.filePath(QStringLiteral("Tab_12.txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("^BPol.\tKonstrukce\tI.\n1\tVlastní text\n\ta) řádek\t15\n");
    own.close();
    tabulky02.reset();
    tabulky02 = std::make_unique<T_Tabulky02>();
    EXPECT_EQ(tabulky02->Tab12, (QStringList{"^BPol.\tKonstrukce\tI.", "1\tVlastní text", "\ta) řádek\t15"}));
}

} // namespace
