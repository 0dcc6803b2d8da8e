#pragma once

// A compartment whose window lacks the variants' list boxes and panels, and
// helpers that add sub-items to variants the way a project file lists them.

#include "ModelFakes.h"

#include "RichDocument.h"
#include "markup/Tisk.h"

#include <gtest/gtest.h>

#include <memory>

struct VariantFixture : ::testing::Test
{
    void SetUp() override
    {
        f.WriteInteger(QStringLiteral("\\Desktop\\"), QStringLiteral("verze"), 5);
        project = std::make_unique<FakeProject>(&f);
        usek.reset(NewPol<tUsek>(QStringLiteral("Úsek"), project.get()));
    }
    void TearDown() override
    {
        usek.reset();
        project.reset();
    }

    // Adds a member to a sub-item list as if the file had listed it.
    template <class T = tPol>
    static T *add(tVarianta *v, const QString &name)
    {
        tPol *p = v->CreatePol(name);
        v->Polozky->Obj.append({name, p});
        return static_cast<T *>(p);
    }

    // The markup lines one print function adds.
    template <class F>
    static QStringList printed(F fn)
    {
        RichDocument doc;
        tTisk tisk(&doc);
        tisk.BeginDoc();
        const qsizetype before = tisk.Markup().size();
        fn(&tisk);
        return tisk.Markup().mid(before);
    }

    tDataFile f;
    std::unique_ptr<FakeProject> project;
    std::unique_ptr<tUsek> usek;
};
