/*
 * Tests the file-backed registry: keys and typed values kept in a text file, the hive, which
 * several readers may share. The fixture redirects the process-wide user hive into a temporary
 * folder and puts the old path back afterwards, so most tests go through user(), while others
 * build their own RegistryHive on a chosen path. They follow values through writing, rereading,
 * lookup in any letter case, deletion and damage to the file. The last group copies key trees with
 * CopyRegistryTree, which works on the user hive and therefore depends on that redirection.
 */
#include "Registry.h"

#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh per-user hive in its own folder.
class RegistryTest : public ::testing::Test
{
protected:
    // The old path is saved before the new one is set, because Registry() hands out one shared
    // hive per root and a path left behind would carry over into later tests.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = Registry(RegRoot::CurrentUser).filePath();
        Registry(RegRoot::CurrentUser).setFilePath(hivePath());
    }
    void TearDown() override { Registry(RegRoot::CurrentUser).setFilePath(previous); }

    // The velodan folder does not exist yet at this point; the first successful write has to
    // create it along with the file.
    QString hivePath() const { return dir.filePath(QStringLiteral("velodan/registry.conf")); }
    RegistryHive &user() { return Registry(RegRoot::CurrentUser); }

    QTemporaryDir dir;
    QString previous;
};

// One row of the round-trip table; the label names the row when a check fails.
struct ValueCase
{
    const char *label;
    RegValue value;
};

// The rows are picked to strain the text format: names and texts with quotes, backslashes, line
// breaks or brackets that could be taken for syntax, the largest integers, and empty contents. The
// value with an empty name is the key's default value.
const ValueCase kValues[] = {
    {"plain text", RegValue::string(QStringLiteral("Name"), QStringLiteral("Velodan"))},
    {"empty text", RegValue::string(QStringLiteral("Empty"), QString())},
    {"czech text", RegValue::string(QStringLiteral("Připomínka"), QStringLiteral("Úsek č. 1 – ŽLUŤOUČKÝ"))},
    {"quotes and backslashes",
     RegValue::string(QStringLiteral("Path \"x\""), QStringLiteral("C:\\Data\\\"quoted\"\\"))},
    {"line breaks and controls",
     RegValue::string(QStringLiteral("Multi\nline"), QStringLiteral("a\r\nb\tc") + QChar(1) + QChar(0x2028))},
    {"default value", RegValue::string(QString(), QStringLiteral("default"))},
    {"text that looks like a key", RegValue::string(QStringLiteral("[Program]"), QStringLiteral("[x]"))},
    {"expandable", {QStringLiteral("Exp"), RegValueType::ExpandString, QStringLiteral("%TEMP%\\x")}},
    {"multi", {QStringLiteral("List"), RegValueType::MultiString, QStringList{QStringLiteral("a"), QString(), QStringLiteral("\"b\"")}}},
    {"dword zero", RegValue::dword(QStringLiteral("Zero"), 0)},
    {"dword max", RegValue::dword(QStringLiteral("Max"), 0xFFFFFFFFu)},
    {"qword max", {QStringLiteral("Q"), RegValueType::QWord, QVariant::fromValue(quint64(~0ull))}},
    {"binary all bytes", RegValue::binary(QStringLiteral("Bin"), [] {
         // Bytes 0 to 255 in order, so zero bytes and values above 127 are covered as well.
         QByteArray b;
         for (int i = 0; i < 256; ++i)
             b.append(char(i));
         return b;
     }())},
    {"empty binary", RegValue::binary(QStringLiteral("NoBytes"), QByteArray())},
};

TEST_F(RegistryTest, EveryValueTypeSurvivesTheFile)
{
    const QString key = QStringLiteral("Software\\Tarmek Software\\Velodan 2020\\Program");
    for (const ValueCase &c : kValues)
        ASSERT_TRUE(user().setValue(key, c.value)) << c.label;

    // A second reader of the same file stands for another process.
    RegistryHive other(hivePath(), true);
    // Name, type and data are compared separately, since a value may keep its data and still lose
    // its type, as an expandable text read back as a plain one would.
    for (const ValueCase &c : kValues) {
        const auto v = other.value(key, c.value.name);
        ASSERT_TRUE(v.has_value()) << c.label;
        EXPECT_EQ(v->name, c.value.name) << c.label;
        EXPECT_EQ(int(v->type), int(c.value.type)) << c.label;
        EXPECT_EQ(v->data, c.value.data) << c.label;
    }
    // The count shows that no two rows were merged under one name and that nothing extra was read.
    // The default value counts as a name too.
    EXPECT_EQ(other.valueNames(key).size(), std::size(kValues));
}

TEST_F(RegistryTest, KeysAndValuesAreFoundInAnyLetterCase)
{
    ASSERT_TRUE(user().setValue(QStringLiteral("Software\\Tarmek\\Připomínky"),
                                RegValue::string(QStringLiteral("Count"), QStringLiteral("1"))));
    // The Czech capitals need Unicode case folding; folding ASCII alone would miss the second row.
    // The last row shows that backslashes at either end of a path are ignored.
    const struct { const char *key; const char *value; } lookups[] = {
        {"Software\\Tarmek\\Připomínky", "Count"},
        {"SOFTWARE\\TARMEK\\PŘIPOMÍNKY", "COUNT"},
        {"software\\tarmek\\připomínky", "count"},
        {"\\Software\\Tarmek\\Připomínky\\", "Count"},
    };
    for (const auto &l : lookups) {
        const QString key = QString::fromUtf8(l.key);
        EXPECT_TRUE(user().keyExists(key)) << l.key;
        EXPECT_TRUE(user().valueExists(key, QString::fromUtf8(l.value))) << l.key;
    }

    // Writing under another spelling replaces the value and keeps the first spelling.
    ASSERT_TRUE(user().setValue(QStringLiteral("SOFTWARE\\TARMEK\\PŘIPOMÍNKY"),
                                RegValue::string(QStringLiteral("COUNT"), QStringLiteral("2"))));
    // One name in the list proves that COUNT did not become a second value beside Count.
    EXPECT_EQ(user().valueNames(QStringLiteral("software\\tarmek\\připomínky")), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(user().value(QStringLiteral("Software\\Tarmek\\Připomínky"), QStringLiteral("Count"))->data.toString(),
              QStringLiteral("2"));
    EXPECT_EQ(user().subKeyNames(QStringLiteral("software\\TARMEK")), QStringList{QStringLiteral("Připomínky")});
}

TEST_F(RegistryTest, WritesOfOneReaderAreSeenByAnotherAtOnce)
{
    // Two writable hives on the same file, each with its own memory, play two running programs.
    RegistryHive first(hivePath(), false);
    RegistryHive second(hivePath(), false);
    const QString key = QStringLiteral("Software\\Tarmek Software\\Velodan 2020\\Program");
    // Each reads before the other writes, so a stale cache would show.
    EXPECT_FALSE(second.valueExists(key, QStringLiteral("A")));
    ASSERT_TRUE(first.setValue(key, RegValue::string(QStringLiteral("A"), QStringLiteral("1"))));
    EXPECT_TRUE(second.valueExists(key, QStringLiteral("A")));
    // Even rounds write through second and read through first, odd rounds the other way about.
    // Each writer must therefore take in the other's last change before it saves, or it would
    // write back an old tree and drop the other's R value.
    for (int round = 0; round < 20; ++round) {
        RegistryHive &writer = round % 2 ? first : second;
        ASSERT_TRUE(writer.setValue(key, RegValue::string(QStringLiteral("A"), QString::number(round))));
        ASSERT_TRUE(writer.setValue(key, RegValue::string(QStringLiteral("R%1").arg(round), QStringLiteral("x"))));
        RegistryHive &reader = round % 2 ? second : first;
        EXPECT_EQ(reader.value(key, QStringLiteral("A"))->data.toString(), QString::number(round));
    }
    // Neither writer lost the other's values.
    EXPECT_EQ(first.valueNames(key).size(), 21);
    EXPECT_EQ(second.valueNames(key).size(), 21);
}

TEST_F(RegistryTest, SubkeysAndDeletion)
{
    const QString root = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");
    ASSERT_TRUE(user().createKey(root + QStringLiteral("\\Forms\\Main")));
    ASSERT_TRUE(user().setValue(root + QStringLiteral("\\Program"), RegValue::string(QStringLiteral("X"), QStringLiteral("1"))));
    // Program B begins with the name of its sibling Program, so the listing must tell keys apart
    // by whole path parts and not by a common beginning.
    ASSERT_TRUE(user().setValue(root + QStringLiteral("\\Program B"), RegValue::string(QStringLiteral("X"), QStringLiteral("1"))));

    // Parents are created with their children; only direct children are listed.
    EXPECT_TRUE(user().keyExists(root + QStringLiteral("\\Forms")));
    QStringList names = user().subKeyNames(root);
    // Sorted so that the test does not depend on the order in which subkeys are listed.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Forms"), QStringLiteral("Program"), QStringLiteral("Program B")}));

    // The lower-case spelling must find Forms, and the deletion must take Forms\Main along with
    // it.
    ASSERT_TRUE(user().deleteKey(root + QStringLiteral("\\forms")));
    EXPECT_FALSE(user().keyExists(root + QStringLiteral("\\Forms\\Main")));
    EXPECT_TRUE(user().keyExists(root + QStringLiteral("\\Program B")));

    // Removing the last value leaves an empty key behind; a key goes away through deleteKey and
    // not for want of values.
    ASSERT_TRUE(user().deleteValue(root + QStringLiteral("\\Program"), QStringLiteral("x")));
    EXPECT_TRUE(user().valueNames(root + QStringLiteral("\\Program")).isEmpty());
    EXPECT_TRUE(user().keyExists(root + QStringLiteral("\\Program")));

    // The root of the hive is never removed.
    EXPECT_FALSE(user().deleteKey(QStringLiteral("\\")));
}

TEST_F(RegistryTest, MachineHiveIsReadButNeverWritten)
{
    // The second argument opens the hive read-only. The lookups below are spelled in mixed letter
    // case and cover integers, bytes, a list with an empty item, the default value and a text with
    // escaped quotes and a tab.
    RegistryHive machine(testDataPath(QStringLiteral("platform/machine.conf")), true);
    const QString key = QStringLiteral("software\\tarmek software\\velodan 2020\\program");
    EXPECT_EQ(machine.value(key, QStringLiteral("databasedir"))->data.toString(), QStringLiteral("/srv/velodan/db"));
    EXPECT_EQ(machine.value(key, QStringLiteral("Interval"))->data.value<quint32>(), 60u);
    EXPECT_EQ(machine.value(key, QStringLiteral("Big"))->data.value<quint64>(), ~0ull);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(machine.value(key, QStringLiteral("Raw"))->data.toByteArray(), QByteArray("\x00\xFF\x10", 3));
    EXPECT_EQ(machine.value(key, QStringLiteral("Lines"))->data.toStringList(),
              (QStringList{QStringLiteral("první"), QString(), QStringLiteral("třetí")}));
    EXPECT_EQ(machine.value(key, QString())->data.toString(), QStringLiteral("default value"));
    EXPECT_EQ(machine.value(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                            QStringLiteral("RegisteredOrganization"))->data.toString(),
              QStringLiteral("HZS \"Kraj\"\tjih"));

    // Comparing the bytes shows more than the refusals do: a call could return false and still
    // have touched the file.
    const QByteArray before = readFileBytes(machine.filePath());
    EXPECT_FALSE(machine.setValue(key, RegValue::string(QStringLiteral("X"), QStringLiteral("1"))));
    EXPECT_FALSE(machine.createKey(QStringLiteral("New")));
    EXPECT_FALSE(machine.deleteKey(key));
    EXPECT_EQ(readFileBytes(machine.filePath()), before);
}

// Both hives are found through the XDG folders, the machine's in the first
// system folder even before it holds one; the test main points those into its
// own folder, so a developer's own settings never reach a test.
TEST(RegistryHives, LieInTheXdgConfigFolders)
{
    // Uses no fixture on purpose, as the fixture replaces the user hive's path and this test needs
    // the default one. That works because TearDown puts the path back.
    const QString user = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The variable holds a list parted by colons; section() takes the first entry, so /a:/b gives
    // /a.
    const QString system = qEnvironmentVariable("XDG_CONFIG_DIRS").section(u':', 0, 0);
    ASSERT_FALSE(user.isEmpty());
    ASSERT_FALSE(system.isEmpty());
    ASSERT_FALSE(QFile::exists(system + QStringLiteral("/velodan/registry.conf")));
    EXPECT_EQ(Registry(RegRoot::CurrentUser).filePath(), user + QStringLiteral("/velodan/registry.conf"));
    EXPECT_EQ(Registry(RegRoot::LocalMachine).filePath(), system + QStringLiteral("/velodan/registry.conf"));
}

TEST_F(RegistryTest, WriteThatCannotReachTheDiskFails)
{
    // A file stands where the hive's folder should be.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryHive hive(dir.filePath(QStringLiteral("blocked/registry.conf")), false);
    EXPECT_FALSE(hive.setValue(QStringLiteral("Software"), RegValue::string(QStringLiteral("A"), QStringLiteral("1"))));
    // The value that could not be saved must not linger in memory either, or this program would
    // see a setting that is lost at its end.
    EXPECT_FALSE(hive.valueExists(QStringLiteral("Software"), QStringLiteral("A")));
}

TEST(RegistryText, MalformedLinesAreReported)
{
    const char *bad[] = {
        "[K]\n\"Name\" string \"x\"\n",     // no "="
        "[K]\n\"Name\" = dword -1\n",       // negative double word
        "[K]\n\"Name\" = binary 0G\n",      // not hexadecimal
        "[K]\n\"Name\" = binary 012\n",     // half a byte
        "[K]\n\"Name\" = string \"open\n",  // unterminated text
        "[K]\n\"Name\" = string \"\\q\"\n", // unknown escape
        "[K]\n\"Name\" = float 1\n",        // unknown type
        "[K]\nName = string \"x\"\n",       // unquoted name
    };
    for (const char *text : bad) {
        // A fresh tree for every text, so that key k cannot be left over from an earlier round.
        RegistryHive::Tree tree;
        QString error;
        EXPECT_FALSE(ParseRegistryText(QString::fromUtf8(text), tree, &error)) << text;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 2"))) << text;
        // Parsing keeps what it read before the bad line. The tree is indexed by the folded name,
        // hence k for the key written as K.
        EXPECT_TRUE(tree.contains(QStringLiteral("k"))) << text;
    }
}

TEST_F(RegistryTest, DamagedFileKeepsEverySoundLineAndACopyOfItself)
{
    // Made by hand because the file is written here directly and not through the hive, which would
    // create the folder itself.
    QDir().mkpath(dir.filePath(QStringLiteral("velodan")));
    QFile file(hivePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bad line stands between two good ones, so reading must go on after it and not just stop
    // there.
    const QByteArray damaged = "[Program]\n\"A\" = string \"1\"\n\"B\" = garbage\n\"C\" = string \"3\"\n";
    file.write(damaged);
    file.close();
    EXPECT_TRUE(user().valueExists(QStringLiteral("Program"), QStringLiteral("A")));
    EXPECT_FALSE(user().valueExists(QStringLiteral("Program"), QStringLiteral("B")));
    EXPECT_TRUE(user().valueExists(QStringLiteral("Program"), QStringLiteral("C")));

    ASSERT_TRUE(user().setValue(QStringLiteral("Program"), RegValue::string(QStringLiteral("D"), QStringLiteral("4"))));
    // Checked after a write, because saving replaces the file with the values that could be read.
    // The copy must hold the old bytes exactly, so that the line for B is not lost for good.
    EXPECT_EQ(readFileBytes(hivePath() + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(user().valueNames(QStringLiteral("Program")),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
}

// Copying a key tree.

TEST_F(RegistryTest, CopyTreeIntoItsOwnSubkeyLeavesThatSubkeyOut)
{
    // The destination lies inside the source, as when settings of one version are taken over from
    // the common parent key.
    const QString src = QStringLiteral("Software\\Tarmek Software");
    ASSERT_TRUE(user().setValue(src, RegValue::string(QStringLiteral("Top"), QStringLiteral("t"))));
    ASSERT_TRUE(user().setValue(src + QStringLiteral("\\Velodan 2016\\Program"),
                                RegValue::string(QStringLiteral("Flat"), QStringLiteral("1"))));
    ASSERT_TRUE(user().setValue(src + QStringLiteral("\\Velodan 2016\\Program\\Deep"),
                                RegValue::dword(QStringLiteral("N"), 7)));
    ASSERT_TRUE(user().setValue(src + QStringLiteral("\\Velodan 2020"),
                                RegValue::string(QStringLiteral("Own"), QStringLiteral("o"))));

    // The destination is spelled in capitals, so leaving it out of the copy depends on a
    // comparison that ignores letter case. Without that the copy would take in its own target and
    // nest Velodan 2020 inside itself.
    CopyRegistryTree(src, src + QStringLiteral("\\VELODAN 2020"));

    const QString dst = src + QStringLiteral("\\Velodan 2020");
    EXPECT_EQ(user().value(dst, QStringLiteral("Top"))->data.toString(), QStringLiteral("t"));
    // Copying adds to the destination; a value that was there and has no counterpart in the source
    // stays.
    EXPECT_EQ(user().value(dst, QStringLiteral("Own"))->data.toString(), QStringLiteral("o"));
    EXPECT_EQ(user().value(dst + QStringLiteral("\\Velodan 2016\\Program"), QStringLiteral("Flat"))->data.toString(),
              QStringLiteral("1"));
    EXPECT_EQ(user().value(dst + QStringLiteral("\\Velodan 2016\\Program\\Deep"), QStringLiteral("N"))->data.value<quint32>(),
              7u);
    EXPECT_FALSE(user().keyExists(dst + QStringLiteral("\\Velodan 2020")));
}

TEST_F(RegistryTest, CopyTreeKeepsStringsAndIntegersAndTurnsOtherTypesIntoBinary)
{
    const QString src = QStringLiteral("Software\\Tarmek Software\\Velodan 2016");
    const QString dst = QStringLiteral("Software\\Tarmek Software\\Velodan 2020");
    const QList<RegValue> values = {
        RegValue::string(QStringLiteral("S"), QStringLiteral("text")),
        {QStringLiteral("E"), RegValueType::ExpandString, QStringLiteral("%HOME%")},
        RegValue::dword(QStringLiteral("D"), 123456),
        RegValue::binary(QStringLiteral("B"), QByteArray("\x01\x02", 2)),
        {QStringLiteral("Q"), RegValueType::QWord, QVariant::fromValue(quint64(0x0102030405060708ull))},
        {QStringLiteral("M"), RegValueType::MultiString, QStringList{QStringLiteral("a")}},
    };
    for (const RegValue &v : values)
        ASSERT_TRUE(user().setValue(src + QStringLiteral("\\Program"), v));
    // The destination already holds s as a double word while the source has S as text, so the copy
    // meets a value of the same name in another case and of another type.
    ASSERT_TRUE(user().setValue(dst + QStringLiteral("\\Program"), RegValue::dword(QStringLiteral("s"), 1)));

    CopyRegistryTree(src, dst);

    const QString key = dst + QStringLiteral("\\Program");
    const auto s = user().value(key, QStringLiteral("S"));
    EXPECT_EQ(int(s->type), int(RegValueType::String)); // replaced the older double word
    // The older spelling of the name survives, as it does with setValue.
    EXPECT_EQ(s->name, QStringLiteral("s"));
    EXPECT_EQ(int(user().value(key, QStringLiteral("E"))->type), int(RegValueType::ExpandString));
    EXPECT_EQ(user().value(key, QStringLiteral("D"))->data.value<quint32>(), 123456u);
    EXPECT_EQ(user().value(key, QStringLiteral("B"))->data.toByteArray(), QByteArray("\x01\x02", 2));
    const auto q = user().value(key, QStringLiteral("Q"));
    EXPECT_EQ(int(q->type), int(RegValueType::Binary));
    // The eight bytes of the number come out lowest first: 0x0102030405060708 starts with 08 and
    // ends with 01.
    EXPECT_EQ(q->data.toByteArray(), QByteArray("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    const auto m = user().value(key, QStringLiteral("M"));
    EXPECT_EQ(int(m->type), int(RegValueType::Binary));
    // The list is laid out as UTF-16 text, low byte first: 61 00 for the letter a, 00 00 to end
    // the item and 00 00 to end the list, six bytes in all.
    EXPECT_EQ(m->data.toByteArray(), QByteArray("a\0\0\0\0\0", 6));
    // The source is untouched.
    EXPECT_EQ(int(user().value(src + QStringLiteral("\\Program"), QStringLiteral("Q"))->type), int(RegValueType::QWord));
}

TEST_F(RegistryTest, CopyOfAMissingKeyWritesNothing)
{
    CopyRegistryTree(QStringLiteral("Software\\Nothing"), QStringLiteral("Software\\Target"));
    EXPECT_FALSE(user().keyExists(QStringLiteral("Software\\Target")));
    // Not even an empty hive file may appear, so the destination key must not be created before
    // the source is known to exist.
    EXPECT_FALSE(QFile::exists(hivePath()));
}

} // namespace
