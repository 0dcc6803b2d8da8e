#pragma once

// The report fixture: "Sál" (ČSN 73 0802) in "Objekt A" and "Sklad" (code
// 342, a change of building) in "Objekt B", opened read-only with the
// tables of both standards, as the report and the protocol read a project.

#include "DocumentFixtures.h"

#include "KonstrukceProjektu.h"
#include "ReportData.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"
#include "usek/Usek.h"

#include <memory>

class TwoBuildingsProject : public ::testing::Test
{
protected:
    // Computed unless the test reads the results as the file holds them.
    void openProject(bool compute)
    {
        tabulky02 = std::make_unique<T_Tabulky02>();
        tabulky04 = std::make_unique<T_Tabulky04>();
        doc = std::make_unique<ProjectDocument>(&prompt, testSettings());
        doc->Open(testDataPath(QStringLiteral("report/dve_budovy.vdn")), ProjectDocument::OpenMode::Read);
        ASSERT_FALSE(doc->Partial());
        if (compute)
            doc->VypoctiVse();
    }
    // The report's data of the project, with the constructions when the test
    // made them, and its root section open.
    void openReport()
    {
        source = std::make_unique<tReportSource>(*doc, doc->FileName());
        source->Konstrukce = konstrukce.get();
        source->UpdateBudovy();
        root = source->OpenSection(QString(), nullptr);
        root->Open();
    }

    tUsek *usek(int i) { return static_cast<tUsek *>(doc->Useky()->rPol(i)); }
    static QString define(const QString &name, const QString &keys) { return name + u'\t' + keys; }
    tDataSectionPtr open(const QString &name, const QString &keys, const tDataSectionPtr &owner)
    {
        tDataSectionPtr s = source->OpenSection(define(name, keys), owner);
        s->Open();
        return s;
    }

    FakeDocumentPrompt prompt;
    std::unique_ptr<T_Tabulky02> tabulky02;
    std::unique_ptr<T_Tabulky04> tabulky04;
    std::unique_ptr<ProjectDocument> doc;
    std::unique_ptr<tKonstrukceProjektu> konstrukce;
    std::unique_ptr<tReportSource> source;
    tDataSectionPtr root;
};
