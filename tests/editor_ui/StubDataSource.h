#pragma once

#include "EditInterfaces.h"

// A data source that answers nothing: tests override what they script.
class StubDataSource : public IDataSource
{
public:
    bool AddVariable(QString &, QString &, const QString &) override { return false; }
    bool EditVariable(QString &, QString &, const QString &) override { return false; }
    bool AddIncludeFile(QString &, QString &, const QString &) override { return false; }
    QString GetIncludeFileName(const QString &) override { return {}; }
    bool EditSection(QString &, QString &, const QString &) override { return false; }
    bool AddSection(QString &, QString &, const QString &) override { return false; }
    tTypeSection GetSectionType(const QString &d) override { return tDefine(d).TypeSection(); }
    tDataSectionPtr OpenSection(const QString &, const tDataSectionPtr &) override { return {}; }
    void OpenTemplate(const QString &) override {}
    void SaveTemplate(const QString &) override {}
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString &) override {}
    void SetOptions(QStringList &) override {}
    void ShowPreview() override {}
    QByteArray GetInsertStream(const QString &, RichDocument *) override { return {}; }
    bool FillDataProperty(RichDocument *, const QString &) override { return true; }
    bool OkDataProperty(RichDocument *) override { return true; }
    bool UpdateStyle(RichDocument *) override { return true; }
};
