// Feeds arbitrary bytes to the reader of project files, which come by mail:
// the project is opened as vdreport opens it, computed, and its protocol
// printed. Nothing may crash, and what a file lists (rooms that do not
// exist, a room in thousands of compartments) must cost what the file's own
// items cost: such inputs show up as timeouts (-timeout=10).

#include "Errors.h"
#include "PlainProtocol.h"
#include "ProjectDocument.h"
#include "RichDocument.h"
#include "items/ModelContext.h"
#include "markup/Tisk.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Nobody sits at a fuzzer: every question is answered no, every message dropped.
struct Silent : IPrompt, IDocumentPrompt
{
    bool ZadejNazevPolozky(const QString &, const QString &, QString &, bool &) override { return false; }
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    QString AskSaveAsFileName(const QString &) override { return {}; }
    void ShowError(const QString &, const QString &) override {}
};

struct Setup
{
    QTemporaryDir dir;
    T_Tabulky02 t02;
    T_Tabulky04 t04;
    Silent prompt;
};

Setup *setup = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The protocol is laid out as text, which needs the GUI side of Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static Setup s;
    setup = &s;
    SetPrompt(&s.prompt);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = setup->dir.filePath(QStringLiteral("projekt.vdn"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    DocumentSettings settings;
    settings.RecalcOnRead = false;
    try {
        ProjectDocument projekt(&setup->prompt, settings);
        projekt.Open(path, ProjectDocument::OpenMode::Read);
        if (projekt.Partial())
            return 0;
        projekt.VypoctiVse();
        RichDocument doc;
        tTisk prn(&doc);
        tProtokol protokol(projekt, prn, tProtokolNastaveni());
        protokol.PrintObjekt();
    } catch (const Exception &) {
        // A file the program refuses with a message.
    }
    return 0;
}
