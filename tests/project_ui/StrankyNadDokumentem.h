#pragma once
// The pages of one project window over an open document, as the program
// makes them: a copy of a fixture opened by a ProjectDocument, its lists
// shown by the compartment and room pages.
#include "ProjectDocument.h"
#include "ProjectPages.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct TichyPrompt : IDocumentPrompt
{
    bool AskYesNo(const QString &, const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::No; }
    QString AskSaveAsFileName(const QString &) override { return QString(); }
    void ShowError(const QString &, const QString &text) override { errors << text; }
    QStringList errors;
};

// A document that neither recalculates when read nor saves itself: the
// tests decide when calculations and saves run.
inline DocumentSettings BezPrepoctuPriCteni()
{
    DocumentSettings s;
    s.RecalcOnRead = false;
    s.AutoSave = 0;
    return s;
}

// The pages of one project window over an open document, made from a copy
// of a fixture; the pages go before the document.
struct StrankyNadDokumentem
{
    // Uprav may add to what the pages are given; UpravSoubor edits the copy
    // before it is opened.
    StrankyNadDokumentem(const QString &fixture, const DocumentSettings &s,
                         const std::function<void(ProjektOknoHost &)> &uprav = {},
                         const std::function<void(tDataFile &)> &upravSoubor = {})
        : doc(&prompt, s)
    {
        path = dir.filePath(QStringLiteral("p.vdn"));
        EXPECT_TRUE(QFile::copy(testDataPath(fixture), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (upravSoubor) {
            tDataFile f = tDataFile::CreateFromFile(path);
            upravSoubor(f);
            f.SaveToFile(path);
        }
        doc.Open(path);
        root = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(root.get());
        auto *area = new QWidget;
        area->setObjectName(QStringLiteral("pnUseky"));
        l->addWidget(area);
        ProjektOknoHost h;
        h.data = doc.Data();
        h.dokument = &doc;
        h.usekyArea = area;
        if (uprav)
            uprav(h);
        p = std::make_unique<TProjektVypocty>(h);
        p->ReadData();
    }
    ~StrankyNadDokumentem() { zavriStranky(); }
    void zavriStranky()
    {
        p.reset();
        root.reset();
    }

    QTemporaryDir dir;
    QString path;
    TichyPrompt prompt;
    ProjectDocument doc;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<TProjektVypocty> p;
};

