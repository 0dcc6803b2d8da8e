/*
 * Exercises SendMail on a real project file: the argument list, handing over the file lock around
 * the start of the mail program, and saving first. The fixture gives most tests a freshly opened,
 * locked document, and a lambda stands in for starting the program, so no mail is sent. Checks
 * inside the lambda see the state at the moment of the start, those after SendMail the state it
 * leaves behind.
 */
#include "DocumentFixtures.h"

#include "Errors.h"
#include "ProjectMail.h"

namespace {

struct ProjectMail : ::testing::Test
{
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("byty.vdn"));
        tDataFile f = tDataFile::CreateFrom({QStringLiteral("[\\Desktop\\]"), QStringLiteral("verze=5"),
                                             QStringLiteral("verze.type=2"), QStringLiteral("[\\Objekt\\]"),
                                             QStringLiteral("Nazev=Byty")});
        f.SaveToFile(path);
        doc = std::make_unique<ProjectDocument>(&prompt, testSettings());
        doc->Open(path);
        // A fatal failure in SetUp skips the test body, so no test runs without the lock it starts
        // from.
        ASSERT_TRUE(doc->Locked());
    }

    // Whether another window could take the file's lock right now.
    bool freeForOthers()
    {
        // Declining the read-only question leaves the file alone.
        FakeDocumentPrompt p;
        ProjectDocument other(&p, testSettings());
        try {
            other.Open(path);
        } catch (const EAbort &) {
            return false;
        }
        // Read before Close, because the probe has to let go again or SendMail could not take the
        // lock back for doc.
        const bool free = other.Locked();
        other.Close();
        return free;
    }

    // Members are destroyed in reverse order: doc goes before the prompt it points to, and the
    // folder goes last.
    QTemporaryDir dir;
    QString path;
    FakeDocumentPrompt prompt;
    std::unique_ptr<ProjectDocument> doc;
};

} // namespace

TEST_F(ProjectMail, ArgumentVectorCarriesSubjectAndAttachmentAsTheyAre)
{
    // A name with blanks and shell characters stays one argument.
    const QString name = QStringLiteral("/tmp/Byty $(rm -rf) \"A\".vdn");
    EXPECT_EQ(SendMailArguments(name),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           QStringLiteral("Výpočtový soubor programu Velodan Office."), QStringLiteral("--attach"), name}));
}

TEST_F(ProjectMail, TheLockIsFreeWhileTheMailProgramTakesTheFileAndHeldAgainAfter)
{
    QString program;
    QStringList arguments;
    // Starts as true, so the test also fails if the lambda is never called.
    bool lockedMeanwhile = true;
    SendMail(*doc, [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        // The probe opens the file only when doc itself reports no lock.
        lockedMeanwhile = doc->Locked() || !freeForOthers();
        return true;
    });
    EXPECT_EQ(program, QStringLiteral("xdg-email"));
    EXPECT_EQ(arguments.last(), doc->FileName());
    EXPECT_FALSE(lockedMeanwhile);
    EXPECT_TRUE(doc->Locked());
    // Asks through a second document, so the lock is proved on the file and not just by doc's own
    // flag.
    EXPECT_FALSE(freeForOthers());
}

TEST_F(ProjectMail, AFailedStartIsAMessageAndTheLockComesBack)
{
    try {
        SendMail(*doc, [](const QString &, const QStringList &) { return false; });
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Poštovní program nelze spustit")));
    }
    EXPECT_TRUE(doc->Locked());
}

TEST_F(ProjectMail, UnsavedChangesAreSavedBeforeTheFileIsSent)
{
    doc->Data()->WriteString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"), QStringLiteral("Byty II"));
    doc->Zmena = true;
    QString sent;
    SendMail(*doc, [&](const QString &, const QStringList &a) {
        // Reads the file back from disk during the start, so a save made only afterwards would not
        // pass.
        sent = tDataFile::CreateFromFile(a.last()).ReadString(QStringLiteral("\\Objekt\\"), QStringLiteral("Nazev"));
        return true;
    });
    EXPECT_EQ(sent, QStringLiteral("Byty II"));
    EXPECT_FALSE(doc->Zmena);
}
