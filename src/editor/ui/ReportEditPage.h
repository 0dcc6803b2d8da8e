#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTabWidget;
class QWidget;
class TReportEdit;
class tDataFile;

// The chapter editor on a project window's page "Texty pro PBŘ": its texts
// are values of "\Objekt\" (or of the chosen building's section) in the
// project file, and the chapter last used is "\Desktop\"/"LastEditor".
class TReportEditPage
{
public:
    // Host: where the editor sits (the text page's left side); without one
    // the editor is a page of PcStavba of its own. changed runs when the
    // user types into a chapter.
    TReportEditPage(QTabWidget *pcStavba, QWidget *host, tDataFile &data, const QString &templateFile,
                    std::function<void()> changed);
    ~TReportEditPage();
    // Stores the shown text and the last chapter into the project file.
    void WriteData();
    // Before a report run: stores the shown text, and gives every chapter
    // without a key an empty one, in "\Objekt\" or, for a chapter written
    // per building, in each of buildingSections (none: "\Objekt\"). Keys
    // already there are left alone.
    void SaveTexts(const QStringList &buildingSections);
    // The section of a building's texts ("\Budova\<GUID>\"); empty: "\Objekt\".
    void SetBudova(const QString &name, const QString &guid);
    QString BudovaGuid() const { return m_budovaGuid; }
    // The project took another template: its chapters are shown, the text
    // being typed is stored first.
    void SetTemplate(const QString &templateFile);
    TReportEdit *Edit() const;

private:
    QString section(bool perBuilding) const;
    tDataFile &m_data;
    QPointer<TReportEdit> m_edit;
    QString m_budovaGuid;
    // Hides the chapters the project's report settings leave out.
    std::function<void()> m_filter;
};
