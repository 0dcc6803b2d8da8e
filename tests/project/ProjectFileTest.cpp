// Opening, saving, locking, autosave, recovery and conversion of a project.

#include "DocumentFixtures.h"

#include "Errors.h"
#include "Numbers.h"
#include "csn0802/Objekty02.h"
#include "items/Budova.h"
#include "usek/Usek.h"

#include <QDirIterator>
#include <QProcess>

namespace {

const QString kUsek1 = QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\");

// History copies lie in the folder "__historie" beside the file and are named after it, for
// "a.vdn" as "a.vdn.~", something, "~". They come back sorted by name, and the list is empty when
// there is no such folder.
QStringList historyCopies(const QString &file)
{
    const QFileInfo info(file);
    QDir dir(info.absolutePath() + QLatin1String("/__historie"));
    return dir.entryList({info.fileName() + QLatin1String(".~*~")}, QDir::Files, QDir::Name);
}

struct ProjectFile : ::testing::Test
{
    QString small(const QString &name, const QStringList &objekt = {})
    {
        QStringList lines = {QStringLiteral("[\\Desktop\\]"), QStringLiteral("verze=5"),
                             QStringLiteral("verze.type=2"), QStringLiteral("[\\Objekt\\]")};
        lines << objekt;
        const QString path = dir.filePath(name);
        writeFile(path, projectBytes(lines));
        return path;
    }

    // The folder and the prompt belong to the fixture, so they outlive the documents that a test
    // creates in its body and that work with them to the end.
    QTemporaryDir dir;
    FakeDocumentPrompt prompt;
};

} // namespace

// --- saving and reading back ----------------------------------------------------------

TEST_F(ProjectFile, SavedAndReopenedGivesTheSameSections)
{
    for (const char *fixture : {"vdcalc/04/sklad.vdn", "vdcalc/02/cesty_odstupy.vdn", "vdcalc/projekt.vdn"}) {
        const QString path = copyFixture(dir, QString::fromLatin1(fixture), QStringLiteral("p.vdn"));
        // Read before any document touches the file, because the save below overwrites the only
        // copy in this folder.
        tDataFile original = tDataFile::CreateFromFile(path);
        QStringList saved;
        {
            // The inner block ends the first document before the second one opens the same file.
            // With both alive, the second would meet the lock and be offered the file only for
            // reading.
            ProjectDocument doc(&prompt, testSettings());
            doc.Open(path);
            ASSERT_TRUE(doc.Save(false)) << fixture;
            saved = savedLines(*doc.Data());
        }
        ProjectDocument again(&prompt, testSettings());
        again.Open(path);
        EXPECT_EQ(savedLines(*again.Data()), saved) << fixture;
        // Every value of the original comes back (the items add type lines
        // of their own, and numbers come back as the program writes them:
        // "200,0" as 200).
        for (qsizetype i = 0; i < original.Count(); ++i) {
            const QString name = original.SectionName(i);
            const QStringList &back = again.Data()->FindSection(name);
            for (const QString &line : original.SectionLines(i)) {
                // These lines may rightly differ: the items write type lines of their own, and the
                // version is checked separately after the loop.
                if (line.contains(QLatin1String(".type=")) || line.startsWith(QLatin1String("verze=")))
                    continue;
                const QString key = NameOfLine(line);
                // Skips the key and the equals sign after it, leaving the bare value.
                const QString value = line.mid(key.size() + 1);
                double a = 0, b = 0;
                // When both sides read as numbers they are compared as numbers, so "200,0" and
                // "200" agree. Anything else must come back as the very same line.
                if (TryStrToFloat(value, a) && TryStrToFloat(again.Data()->ReadString(name, key), b))
                    EXPECT_EQ(a, b) << fixture << " " << name.toStdString() << " " << line.toStdString();
                else
                    EXPECT_TRUE(back.contains(line)) << fixture << " " << name.toStdString() << " " << line.toStdString();
            }
        }
        EXPECT_EQ(again.Data()->ReadString(kDesktopSekce, QStringLiteral("verze")), QStringLiteral("5"));
        EXPECT_EQ(again.Data()->ReadString(kDesktopSekce, QStringLiteral("Program")), QStringLiteral("verze 20.1.0"));
        // Reading a project, even with the additions made on the way, must not mark it as changed;
        // otherwise every look at a file would end in the question about saving.
        EXPECT_FALSE(again.Zmena);
        again.Close();
    }
}

TEST_F(ProjectFile, SavingMakesAHistoryCopyOfTheOldFileFirst)
{
    const QString path = small(QStringLiteral("a.vdn"), {QStringLiteral("Nazev=Stará")});
    // The bytes and not the values are kept, since the history copy has to be the old file
    // exactly. That is only possible if it is made before the new content is written.
    const QByteArray before = readFileBytes(path);
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    doc.Data()->WriteString(kObjektSekce, QStringLiteral("Nazev"), QStringLiteral("Nová"));
    doc.SetZmena(true);
    ASSERT_TRUE(doc.Save(false));
    const QStringList copies = historyCopies(path);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFileBytes(QFileInfo(path).absolutePath() + QLatin1String("/__historie/") + copies.first()), before);
    EXPECT_EQ(tDataFile::CreateFromFile(path).ReadString(kObjektSekce, QStringLiteral("Nazev")), QStringLiteral("Nová"));
    EXPECT_FALSE(doc.Zmena);
}

TEST_F(ProjectFile, AStreamThatCannotBeDecodedIsSavedBackByteForByte)
{
    // A table written by the old program, whose format is not ours.
    const QString junk = QStringLiteral("tbKonstrukce=ZZ4B5F00GG");
    // One of the two values has a type line and the other has none; both must survive the save as
    // they are.
    const QString path = small(QStringLiteral("a.vdn"), {junk, QStringLiteral("tbKonstrukce.type=6"),
                                                        QStringLiteral("tbUzavery=78DA03000000")});
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    doc.SetZmena(true);
    ASSERT_TRUE(doc.Save(false));
    // Read from the file on disk and not from the open document, so the check covers what was
    // really written.
    const QStringList objekt = sectionLines(path, kObjektSekce);
    EXPECT_TRUE(objekt.contains(junk));
    EXPECT_TRUE(objekt.contains(QStringLiteral("tbUzavery=78DA03000000")));
}

// --- new projects -----------------------------------------------------------------------

TEST_F(ProjectFile, AMissingFileIsANewProjectFromTheDefaultFile)
{
    const QString path = dir.filePath(QStringLiteral("novy.vdn"));
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    // These values come from the default file, since there is nothing else to read them from.
    EXPECT_EQ(doc.Data()->ReadInteger(kDesktopSekce, QStringLiteral("verze"), 0), 5);
    EXPECT_EQ(doc.Data()->ReadInteger(kObjektSekce, QStringLiteral("Tisky"), 0), -17);
    // Opening alone creates no file. It appears only with the first successful save.
    EXPECT_FALSE(QFileInfo::exists(path));

    // Not on disk yet: saving asks for the name first; a cancel writes nothing.
    EXPECT_FALSE(doc.Save(false));
    // The document's own path is proposed as the name. No answer is queued in the fake prompt at
    // this point, which stands for a cancel.
    EXPECT_EQ(prompt.saveAsProposed, QStringList({path}));
    EXPECT_FALSE(QFileInfo::exists(path));
    prompt.saveAsNames << path;
    EXPECT_TRUE(doc.Save(false));
    EXPECT_TRUE(QFileInfo::exists(path));
    doc.Close();
}

TEST_F(ProjectFile, ADefaultFileInTheDataFolderReplacesTheShippedOne)
{
    // A second folder, so that one function can be asked about both cases: a folder that holds its
    // own default file and one that doesn't, for which the path of the built-in resource comes
    // back.
    QTemporaryDir data;
    writeFile(data.filePath(QStringLiteral("VELODAN.DEF")),
              projectBytes({QStringLiteral("[\\Objekt\\]"), QStringLiteral("Vypracoval=Ing. Vzor")}));
    EXPECT_EQ(DefaultProjectFile(data.path()), data.filePath(QStringLiteral("VELODAN.DEF")));
    EXPECT_EQ(DefaultProjectFile(dir.path()), QStringLiteral(":/project/VELODAN.DEF"));

    DocumentSettings settings = testSettings();
    // The folder goes into the settings before the document is constructed with them.
    settings.DataFolder = data.path();
    ProjectDocument doc(&prompt, settings);
    doc.Open(dir.filePath(QStringLiteral("novy.vdn")));
    EXPECT_EQ(doc.Data()->ReadString(kObjektSekce, QStringLiteral("Vypracoval")), QStringLiteral("Ing. Vzor"));
}

// Unlike another new project, the file named in the settings as the default one is saved without
// asking for a name, though it doesn't exist yet either.
TEST_F(ProjectFile, TheDefaultSettingsFileIsSavedUnderItsNameEvenBeforeItExists)
{
    DocumentSettings settings = testSettings();
    settings.DefaultFileName = dir.filePath(QStringLiteral("VELODAN.DEF"));
    ProjectDocument doc(&prompt, settings);
    doc.Open(settings.DefaultFileName);
    EXPECT_TRUE(doc.Save(false));
    EXPECT_TRUE(prompt.saveAsProposed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(settings.DefaultFileName));
}

// --- files that are no project ----------------------------------------------------------

TEST_F(ProjectFile, AFileThatIsNoProjectIsRefusedAndLeftAlone)
{
    // Each row pairs bytes with a part of the message they must cause, so a refusal for a wrong
    // reason fails too. The binary row gives its length, 8, because it holds zero bytes and would
    // otherwise end at the first of them. The cut-off row ends without a line end.
    struct Case { const char *what; QByteArray bytes; const char *message; };
    const Case cases[] = {
        {"empty", QByteArray(), "prázdný"},
        {"binary", QByteArray("PK\x03\x04\x14\0\0\0", 8), "binární"},
        {"cut off", QByteArray("[\\Objekt\\]\r\nÚseky={B0000000-0000-4000-80"), "uprostřed řádku"},
        {"another sectioned file", QByteArray("[Desktop Entry]\r\nName=Velodan\r\n"), "není soubor projektu"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("x.vdn"));
        writeFile(path, c.bytes);
        ProjectDocument doc(&prompt, testSettings());
        // Written out instead of EXPECT_THROW because the text of the exception is checked as
        // well.
        try {
            doc.Open(path);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
        // The refusal must leave neither a changed file nor a lock, which would keep the file from
        // being opened properly afterwards.
        EXPECT_EQ(readFileBytes(path), c.bytes) << c.what;
        EXPECT_FALSE(doc.Locked()) << c.what;
    }
}

// A room that names no standard of its own is made of its compartment's
// family. Listed by a compartment of ČSN 73 0802 and again by a later one
// of ČSN 73 0804, it stays with the first, and so is of the first's family:
// the compartment that computes it reads it as one of its own.
TEST_F(ProjectFile, ARoomListedAgainIsOfTheFamilyOfTheCompartmentThatKeepsIt)
{
    const QString room = QStringLiteral("{A0000000-0000-4000-8000-000000000001}");
    const QString hala = QStringLiteral("{B0000000-0000-4000-8000-000000000001}");
    const QString sklad = QStringLiteral("{B0000000-0000-4000-8000-000000000002}");
    // The lines after the first four open sections of their own: one for the room and one for each
    // compartment. Both compartments name the same room, the one with code 2 first and the one
    // with code 4 after it, and the room itself has no code.
    const QString path = small(QStringLiteral("znovu.vdn"),
                               {QStringLiteral("Místnosti=") + room, QStringLiteral("Místnosti.type=3"),
                                QStringLiteral("Úseky=%1,%2").arg(hala, sklad), QStringLiteral("Úseky.type=3"),
                                QStringLiteral("[\\Místnost\\%1\\]").arg(room), QStringLiteral("Name=Sál"),
                                QStringLiteral("[\\Úsek\\%1\\]").arg(hala), QStringLiteral("Name=Hala"),
                                QStringLiteral("Norma=2"), QStringLiteral("Norma.type=2"), QStringLiteral("Místnosti=") + room,
                                QStringLiteral("Místnosti.type=3"), QStringLiteral("[\\Úsek\\%1\\]").arg(sklad),
                                QStringLiteral("Name=Sklad"), QStringLiteral("Norma=4"), QStringLiteral("Norma.type=2"),
                                QStringLiteral("Místnosti=") + room, QStringLiteral("Místnosti.type=3")});
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    // Listed twice, the room must still be made once; a second object would be counted and
    // calculated beside the first.
    ASSERT_EQ(doc.Mistnosti()->Count(), 1);
    tMistnost *m = doc.Mistnosti()->rMistnost(0);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->Usek(), nullptr);
    EXPECT_EQ(m->Usek()->Name, QStringLiteral("Hala"));
    // The family shows in the class of the object, so a cast is used. It gives null for a room
    // made for the other standard, and the message then names the class it got.
    EXPECT_NE(qobject_cast<tMistnost02 *>(m), nullptr) << "made as " << m->metaObject()->className();
}

TEST_F(ProjectFile, AProjectSavedAsUtf8WithoutAMarkKeepsItsCzechKeys)
{
    // As a text editor saves it: the keys "Úseky" and "Místnosti" and the
    // sections "\\Úsek\\…" hold letters outside ASCII.
    tDataFile original = tDataFile::CreateFromFile(testDataPath(QStringLiteral("vdcalc/02/chyby.vdn")));
    // The lines of the fixture are written out again as they were read, so the new file differs in
    // its encoding and not in what it says.
    const QString path = dir.filePath(QStringLiteral("utf8.vdn"));
    writeFile(path, projectBytes(savedLines(original)));
    // Makes sure that the file really lacks the mark at its start; with it, the test would check
    // another and easier way of reading.
    ASSERT_FALSE(readFileBytes(path).startsWith("\xEF\xBB\xBF"));
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    ASSERT_EQ(doc.Useky()->Count(), 2);
    // The section name holds a letter outside ASCII on both sides. If the keys were decoded
    // wrongly, the compartments wouldn't be found at all and the count above would already fail.
    EXPECT_EQ(doc.Useky()->GetUsek(0)->Name, original.ReadString(QStringLiteral("\\Úsek\\{B0000000-0000-4000-8000-000000000001}\\"),
                                                                 QStringLiteral("Name")));
    // The list of identifiers comes back as lines, so the count of line ends is the number of
    // rooms listed.
    EXPECT_EQ(doc.Mistnosti()->Count(), original.ReadCommaText(kObjektSekce, QStringLiteral("Místnosti")).count(u'\n'));
}

namespace {

// A project whose compartments cannot be made: reading stops half-way.
class FailingDocument : public ProjectDocument
{
public:
    using ProjectDocument::ProjectDocument;
    // Called for each compartment that is to be made, so reading breaks off at the first one, when
    // only a part of the project is in memory.
    tUsek *NovyUsek(int, const QString &) override { throw Exception(QStringLiteral("Neznámá norma úseku")); }
};

} // namespace

// The error while reading goes to the prompt and Open returns normally, leaving a document marked
// as partial. Saving that over the file would lose whatever wasn't read, so automatic saves are
// refused outright and a save by the user needs a confirmation.
TEST_F(ProjectFile, APartlyReadProjectIsNotSavedOverTheCompleteFileUnasked)
{
    const QString path = copyFixture(dir, QStringLiteral("vdcalc/02/kancelar.vdn"), QStringLiteral("k.vdn"));
    const QByteArray before = readFileBytes(path);
    FailingDocument doc(&prompt, testSettings());
    doc.Open(path);
    EXPECT_TRUE(doc.Partial());
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors.first().contains(QStringLiteral("Neznámá norma úseku")));

    doc.SetZmena(true);
    // No autosave copy either: the next open would offer it in place of the file.
    EXPECT_FALSE(doc.AutoSave());
    // The program's own autosave goes straight to the automatic save.
    EXPECT_FALSE(doc.SaveToFile(path, true));
    // The automatic save has nobody to ask, so it must fail without a question and leave no copy
    // behind.
    EXPECT_FALSE(doc.Save(true));
    EXPECT_FALSE(QFileInfo::exists(doc.AutoSaveFileName()));
    // Here the user is asked and says no. The save then reports failure and the file keeps its
    // bytes.
    prompt.yesNo << false;
    EXPECT_FALSE(doc.Save(false));
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_TRUE(prompt.questions.last().contains(QStringLiteral("nebyl načten celý")));

    // The close question's Yes runs into the same question; No keeps the window.
    prompt.yesNoCancel << IDocumentPrompt::Answer::Yes;
    // Two answers are queued for one Close: Yes to the question about saving, and No to the one
    // about the incomplete project that follows from it. The save doesn't happen, so the window
    // has to stay.
    prompt.yesNo << false;
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(readFileBytes(path), before);

    // Under another name it is saved without asking, and that file is complete.
    const int asked = int(prompt.questions.size());
    // Another name endangers nothing, so the number of questions stays the same. From then on the
    // document stands for that new file, in which nothing is missing, and the partial mark goes.
    EXPECT_TRUE(doc.SaveToFile(dir.filePath(QStringLiteral("cast.vdn")), false));
    EXPECT_EQ(prompt.questions.size(), asked);
    EXPECT_FALSE(doc.Partial());
    EXPECT_EQ(readFileBytes(path), before);
}

// --- conversion -------------------------------------------------------------------------

TEST_F(ProjectFile, OldVersionsAreConvertedToTheCurrentOne)
{
    // The last three fields are what the conversion must give. A -1 in typVypoctu is no stored
    // value but the default used in reading, and it shows that the key isn't there.
    struct Case {
        const char *what;
        QStringList desktop;
        int typObjektu;
        int typVypoctu;
        int typObjektuStavby;
    };
    // The old object type 2 becomes a building of type 2 with a calculation type of 0, and 1
    // becomes a calculation type of 1 with a building of type 0. The version 5 row has the same 2
    // and gets neither, which shows that current files pass through unconverted.
    const Case cases[] = {
        {"version 0, family house", {}, 2, 0, 2},
        {"version 0, several buildings", {}, 1, 1, 0},
        {"version 0, one building", {}, 0, 0, 0},
        {"version 3, family house", {QStringLiteral("verze=3")}, 2, 0, 2},
        // A current file keeps what it says.
        {"version 5", {QStringLiteral("verze=5")}, 2, -1, 0},
    };
    for (const Case &c : cases) {
        QStringList lines = {QStringLiteral("[\\Desktop\\]")};
        lines << c.desktop;
        lines << QStringLiteral("[\\Objekt\\]") << QStringLiteral("TypObjektu=%1").arg(c.typObjektu)
              << QStringLiteral("PopisObjektu=Popis");
        const QString path = dir.filePath(QStringLiteral("stary.vdn"));
        writeFile(path, projectBytes(lines));
        ProjectDocument doc(&prompt, testSettings());
        doc.Open(path);
        tDataFile &d = *doc.Data();
        EXPECT_EQ(d.ReadInteger(kDesktopSekce, QStringLiteral("verze"), 0), 5) << c.what;
        EXPECT_EQ(d.ReadInteger(kObjektSekce, QStringLiteral("TypVypoctu"), -1), c.typVypoctu) << c.what;
        // Even a file that names no building gets exactly one when it is opened; the assertion
        // also guards the call of first() below.
        ASSERT_EQ(doc.Budovy().size(), 1) << c.what;
        EXPECT_EQ(doc.Budovy().first()->ReadInteger(QStringLiteral("TypObjektuStavby")), c.typObjektuStavby) << c.what;
        EXPECT_EQ(doc.ViceObjektu(), c.typVypoctu == 1) << c.what;

        // Written, the family house stays a building of that type.
        ASSERT_TRUE(doc.SaveToFile(path, false)) << c.what;
        tDataFile saved = tDataFile::CreateFromFile(path);
        // With a single building the list is just one identifier, so the whole value can be put
        // into the name of its section.
        const QString budova = saved.ReadString(kObjektSekce, QStringLiteral("Budovy"));
        EXPECT_TRUE(budova.startsWith(u'{')) << c.what;
        EXPECT_EQ(saved.ReadInteger(QStringLiteral("\\Budova\\%1\\").arg(budova), QStringLiteral("TypObjektuStavby"), 0),
                  c.typObjektuStavby)
            << c.what;
        // Keys renamed for files of version 2 and older.
        const bool renamed = c.desktop.isEmpty();
        // Rows without a version line count as version 0 and have the key renamed; the version 3
        // row has not, so reading the new key there gives an empty text.
        EXPECT_EQ(saved.ReadString(kObjektSekce, QStringLiteral("PopisStavby")), renamed ? QStringLiteral("Popis") : QString())
            << c.what;
        // Releases the file, which the next row writes again under the same name.
        doc.Close();
    }
}

// --- autosave ---------------------------------------------------------------------------

TEST_F(ProjectFile, AutosaveNameReplacesTheExtension)
{
    ProjectDocument doc(&prompt, testSettings());
    // Only what follows the last dot of the file's own name is replaced: "Stavba.v2.VDN" keeps its
    // ".v2", the case of the old extension doesn't matter, and a name without one gets it added.
    // The dot in the folder "data.old" must not be taken for an extension.
    const struct { const char *file; const char *autosave; } cases[] = {
        {"/data/Stavba.vdn", "/data/Stavba.~vdn"},
        {"/data/Stavba.v2.VDN", "/data/Stavba.v2.~vdn"},
        {"/data/bez_pripony", "/data/bez_pripony.~vdn"},
        {"/data.old/Stavba", "/data.old/Stavba.~vdn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(doc.AutoSaveFileName(QString::fromUtf8(c.file)), QString::fromUtf8(c.autosave)) << c.file;
}

TEST_F(ProjectFile, AutosaveWritesTheCopyAndLeavesFileLockAndChangeFlagAlone)
{
    const QString path = small(QStringLiteral("Stavba.vdn"), {QStringLiteral("Nazev=Původní")});
    const QByteArray before = readFileBytes(path);
    // The setting is in minutes and the timer runs in milliseconds: 15 gives 15 * 60 * 1000 =
    // 900000.
    DocumentSettings settings = testSettings();
    settings.AutoSave = 15;
    ProjectDocument doc(&prompt, settings);
    doc.Open(path);
    EXPECT_TRUE(doc.TimerAutoSave.isActive());
    EXPECT_EQ(doc.TimerAutoSave.interval(), 15 * 60 * 1000);

    doc.Data()->WriteString(kObjektSekce, QStringLiteral("Nazev"), QStringLiteral("Rozpracovaná"));
    doc.SetZmena(true);
    ASSERT_TRUE(doc.AutoSave());
    const QString autoName = dir.filePath(QStringLiteral("Stavba.~vdn"));
    EXPECT_EQ(tDataFile::CreateFromFile(autoName).ReadString(kObjektSekce, QStringLiteral("Nazev")),
              QStringLiteral("Rozpracovaná"));
    // An autosave is no save: the user's file keeps its bytes, the document still counts as
    // changed and keeps its lock, and no history copy is made. If it cleared the change flag,
    // closing would lose the work without a question.
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_TRUE(doc.Zmena);
    EXPECT_TRUE(doc.Locked());
    EXPECT_TRUE(historyCopies(path).isEmpty());

    // Closing without saving removes the copy.
    prompt.yesNoCancel << IDocumentPrompt::Answer::No;
    // Answering No gives up the changes, so the copy has to go too; left behind, it would be
    // offered for recovery at the next opening.
    EXPECT_TRUE(doc.Close());
    EXPECT_FALSE(QFileInfo::exists(autoName));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(ProjectFile, AutosaveOffWhenItsSettingIsZero)
{
    const QString path = small(QStringLiteral("a.vdn"));
    // Takes the test settings unaltered, where the test above sets 15 minutes, so no timer may
    // run.
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    EXPECT_FALSE(doc.TimerAutoSave.isActive());
}

// --- recovery ---------------------------------------------------------------------------

TEST_F(ProjectFile, RecoveryFromTheAutosaveCopyAsksFirst)
{
    // Both answers run with their own folder and prompt, so files or questions of the first round
    // can't reach into the second.
    for (const bool yes : {true, false}) {
        QTemporaryDir d;
        const QString path = d.filePath(QStringLiteral("a.vdn"));
        const QString autoName = d.filePath(QStringLiteral("a.~vdn"));
        const QByteArray saved = projectBytes({QStringLiteral("[\\Objekt\\]"), QStringLiteral("Nazev=Uložená")});
        const QByteArray autosaved = projectBytes({QStringLiteral("[\\Objekt\\]"), QStringLiteral("Nazev=Neuložená")});
        writeFile(path, saved);
        writeFile(autoName, autosaved);
        {
            // The copy is younger than the file, as an autosave is.
            QFile f(autoName);
            // Two files written one after the other may get the same time, so the copy's time is
            // moved 60 seconds ahead by hand. Opening for both reading and writing keeps the
            // content, where writing alone would empty the file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        }
        FakeDocumentPrompt p;
        p.yesNo << yes;
        ProjectDocument doc(&p, testSettings());
        doc.Open(path);
        ASSERT_EQ(p.questions.size(), 1);
        EXPECT_TRUE(p.questions.first().startsWith(QStringLiteral("Obnovení souboru: POZOR!!! Předchozí upravy")));
        EXPECT_EQ(doc.Data()->ReadString(kObjektSekce, QStringLiteral("Nazev")),
                  yes ? QStringLiteral("Neuložená") : QStringLiteral("Uložená"));
        // With Yes the file on disk is replaced at the opening itself, and not only the data in
        // memory. The copy is then used up, while after No it stays where it was, byte for byte.
        EXPECT_EQ(readFileBytes(path), yes ? autosaved : saved);
        EXPECT_EQ(QFileInfo::exists(autoName), !yes);
        if (yes) {
            // The file as it was, and as it became.
            const QStringList copies = historyCopies(path);
            // Two copies, sorted by name: the first must hold the file from before the recovery,
            // so that even a mistaken Yes can be taken back.
            ASSERT_EQ(copies.size(), 2);
            EXPECT_EQ(readFileBytes(d.filePath(QStringLiteral("__historie/")) + copies[0]), saved);
        } else {
            EXPECT_EQ(readFileBytes(autoName), autosaved);
        }
    }
}

TEST_F(ProjectFile, ABrokenAutosaveCopyIsNotRecovered)
{
    const QString path = small(QStringLiteral("a.vdn"), {QStringLiteral("Nazev=Uložená")});
    const QByteArray before = readFileBytes(path);
    // Ends in the middle of a line, as when the writing was interrupted.
    writeFile(dir.filePath(QStringLiteral("a.~vdn")), QByteArray("[\\Objekt\\]\r\nNazev=Neulo"));
    // The user agrees to the recovery, so it is the check of the copy that prevents it. The file
    // stays as it is, the reason is shown through the prompt, and Open doesn't throw.
    prompt.yesNo << true;
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(path);
    EXPECT_EQ(readFileBytes(path), before);
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors.first().contains(QStringLiteral("uprostřed řádku")));
}

// --- closing ----------------------------------------------------------------------------

TEST_F(ProjectFile, CloseQuestion)
{
    using A = IDocumentPrompt::Answer;
    struct Case { const char *what; QList<A> answers; QStringList saveAs; bool closes; bool saved; };
    const Case cases[] = {
        {"cancel keeps the window", {A::Cancel}, {}, false, false},
        {"no closes without saving", {A::No}, {}, true, false},
        {"yes saves and closes", {A::Yes}, {}, true, true},
    };
    for (const Case &c : cases) {
        // Written anew for each row with the value A, so what the row before saved doesn't matter.
        const QString path = small(QStringLiteral("c.vdn"), {QStringLiteral("Nazev=A")});
        FakeDocumentPrompt p;
        p.yesNoCancel = c.answers;
        ProjectDocument doc(&p, testSettings());
        doc.Open(path);
        doc.Data()->WriteString(kObjektSekce, QStringLiteral("Nazev"), QStringLiteral("B"));
        doc.SetZmena(true);
        EXPECT_EQ(doc.Close(), c.closes) << c.what;
        // Comparing the whole list shows that exactly one question was asked. The message has the
        // canonical path, which differs from the one opened when the temporary folder is reached
        // through a symbolic link.
        EXPECT_EQ(p.questions, QStringList({QStringLiteral("Pozor: Soubor \"%1\" není uložen, chcete jej uložit ?")
                                                .arg(QFileInfo(path).canonicalFilePath())}))
            << c.what;
        // The file on disk tells whether the change was saved: the document holds B in every row.
        EXPECT_EQ(tDataFile::CreateFromFile(path).ReadString(kObjektSekce, QStringLiteral("Nazev")),
                  c.saved ? QStringLiteral("B") : QStringLiteral("A"))
            << c.what;
        // The lock goes with the window: a cancelled close keeps it, or another window could take
        // over a file still being edited.
        EXPECT_EQ(doc.Locked(), !c.closes) << c.what;
        if (!c.closes) {
            EXPECT_TRUE(doc.Zmena);
            // After the cancel the document is closed for good with a No, so the file is free
            // again for the next row.
            p.yesNoCancel << A::No;
            EXPECT_TRUE(doc.Close());
        }
    }
}

TEST_F(ProjectFile, CancellingSaveAsAfterYesKeepsTheWindowAndItsChanges)
{
    ProjectDocument doc(&prompt, testSettings());
    doc.Open(dir.filePath(QStringLiteral("novy.vdn")));
    // The file was never on disk, so the Yes leads on to the question for a name. No name is
    // queued, which counts as a cancel, and this must stop the close as well.
    doc.SetZmena(true);
    prompt.yesNoCancel << IDocumentPrompt::Answer::Yes;
    EXPECT_FALSE(doc.Close());
    EXPECT_TRUE(doc.Zmena);
    EXPECT_EQ(prompt.saveAsProposed.size(), 1);
}

// --- the lock ---------------------------------------------------------------------------

TEST_F(ProjectFile, ASecondWindowOnTheSameFileByAnotherPathGetsItReadOnly)
{
    const QString path = small(QStringLiteral("a.vdn"), {QStringLiteral("Nazev=První")});
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("odkaz.vdn"))));
    // The folder has to exist for "sub/../a.vdn" to lead back to the file. The link and the detour
    // both name the same file by another text, so comparing paths as they are written wouldn't
    // recognise it.
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    const QStringList otherNames = {dir.filePath(QStringLiteral("odkaz.vdn")), dir.filePath(QStringLiteral("sub/../a.vdn"))};

    ProjectDocument first(&prompt, testSettings());
    first.Open(path);
    ASSERT_TRUE(first.Locked());
    for (const QString &other : otherNames) {
        // Declined: not opened at all.
        FakeDocumentPrompt p;
        p.yesNo << false;
        ProjectDocument declined(&p, testSettings());
        // Declining ends Open with EAbort and not with a document in a half-open state.
        EXPECT_THROW(declined.Open(other), EAbort) << other.toStdString();
        ASSERT_EQ(p.questions.size(), 1);
        EXPECT_TRUE(p.questions.first().contains(QStringLiteral("jen pro čtení")));

        // Accepted: read-only; its saves never reach the first window's file.
        p.yesNo << true;
        ProjectDocument second(&p, testSettings());
        second.Open(other);
        EXPECT_TRUE(second.OpenedReadOnly());
        second.Data()->WriteString(kObjektSekce, QStringLiteral("Nazev"), QStringLiteral("Druhé"));
        second.SetZmena(true);
        EXPECT_FALSE(second.AutoSave());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.~vdn"))));
        // The user picks the first window's file under its other name. The save has to see through
        // that and refuse, or it would overwrite what the first window holds.
        p.saveAsNames << other;
        EXPECT_FALSE(second.Save(false));
        EXPECT_TRUE(p.errors.last().contains(QStringLiteral("otevřen v jiném okně")));
        EXPECT_EQ(tDataFile::CreateFromFile(path).ReadString(kObjektSekce, QStringLiteral("Nazev")),
                  QStringLiteral("První"));
        // Under a free name it saves, and holds that file from then on; the
        // first window's autosave copy stays its own.
        writeFile(dir.filePath(QStringLiteral("a.~vdn")), QByteArray("[\\Objekt\\]\r\n"));
        const QString kopie = dir.filePath(QStringLiteral("kopie.vdn"));
        p.saveAsNames << kopie;
        // Saving under a free name turns the read-only window into an ordinary one: it takes the
        // new name and the lock on the new file.
        EXPECT_TRUE(second.Save(false));
        EXPECT_FALSE(second.OpenedReadOnly());
        EXPECT_EQ(second.FileName(), kopie);
        EXPECT_TRUE(second.Locked());
        // The successful save must not clear away the autosave copy beside the file it was opened
        // from, because that one belongs to the first window.
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a.~vdn"))));
        // Brings the folder back to its first state. The next round expects that there is no
        // autosave copy of "a.vdn" and saves under the same free name again.
        second.Close();
        QFile::remove(kopie);
        QFile::remove(dir.filePath(QStringLiteral("a.~vdn")));
    }
    // The symbolic link still is one, not a copy written over it.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("odkaz.vdn"))).isSymLink());
}

TEST_F(ProjectFile, TheLockHoldsAgainstAnotherProcess)
{
    const QString path = small(QStringLiteral("a.vdn"));
    // Starts the helper program on the file and returns the first line it prints, which says how
    // it got the file. The result is empty if the program doesn't start or stays silent for 30
    // seconds. The process is passed in and keeps running, and with it its hold on the file.
    const auto holder = [&](QProcess &p) {
        p.start(QStringLiteral(LOCK_HOLDER_PATH), {path});
        if (!p.waitForStarted() || !p.waitForReadyRead(30000))
            return QByteArray();
        return p.readLine().trimmed();
    };

    // Held by the other process: this one is told and may only read.
    {
        QProcess other;
        ASSERT_EQ(holder(other), "OPEN");
        prompt.yesNo << true;
        ProjectDocument doc(&prompt, testSettings());
        doc.Open(path);
        EXPECT_TRUE(doc.OpenedReadOnly());
        EXPECT_FALSE(doc.Locked());
        // Closing its input is the sign for the helper to finish. Waiting for its end matters
        // here: the document opened next expects the lock to be free.
        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(30000));
    }
    // Released when that process closed it.
    ProjectDocument doc(&prompt, testSettings());
    // The same path that could only be read a moment ago now opens with the lock, so nothing of
    // the other process's hold is left behind.
    doc.Open(path);
    EXPECT_TRUE(doc.Locked());
    EXPECT_FALSE(doc.OpenedReadOnly());
    // Held by this process: the other one gets it read-only.
    QProcess other;
    EXPECT_EQ(holder(other), "READONLY");
    other.closeWriteChannel();
    other.waitForFinished(30000);
    doc.Close();
}

TEST_F(ProjectFile, ToolsReadWithoutLockOrQuestion)
{
    const QString path = small(QStringLiteral("a.vdn"));
    // Puts an autosave copy beside the file, so that a tool could run into the question about
    // recovery as well as into the editor's lock.
    writeFile(dir.filePath(QStringLiteral("a.~vdn")), readFileBytes(path));
    ProjectDocument editor(&prompt, testSettings());
    prompt.yesNo << false;
    editor.Open(path);
    // Counted after the editor has opened, so that its own questions are not charged to the tool.
    const int asked = int(prompt.questions.size());

    ProjectDocument tool(&prompt, testSettings());
    // The Read mode takes no lock and asks nothing, so a tool can work while the file is open in
    // the editor. In return it can't save over it, and the editor's lock stays in place.
    tool.Open(path, ProjectDocument::OpenMode::Read);
    EXPECT_EQ(prompt.questions.size(), asked);
    EXPECT_FALSE(tool.Locked());
    EXPECT_FALSE(tool.SaveToFile(path, false));
    EXPECT_TRUE(editor.Locked());
}
