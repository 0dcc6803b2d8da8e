#pragma once

#include "EditInterfaces.h"

// A data source that answers nothing: tests override what they script.
class StubDataSource : public IDataSource
{
public:
    QString GetIncludeFileName(const QString &) override { return {}; }
    tTypeSection GetSectionType(const QString &d) override { return tDefine(d).TypeSection(); }
    tDataSectionPtr OpenSection(const QString &, const tDataSectionPtr &) override { return {}; }
    bool UpdateStyle(RichDocument *) override { return true; }
};
