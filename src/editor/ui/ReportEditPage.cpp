/*
 * Ties the chapter editor to a project file: its read and write procedures go to m_data, in the
 * section of the chosen building or the common one. The project's combo boxes filter the chapters,
 * and changing tabs stores the text on leaving and loads it on entering. m_edit is null when no
 * tab widget was given or the editor went with its parent, so the public methods that use it test
 * it first. Text must be stored before the building changes, since the section is worked out at
 * the moment of writing.
 */
#include "ReportEditPage.h"

#include "DataFile.h"
#include "ReportEdit.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

TReportEditPage::TReportEditPage(QTabWidget *pcStavba, QWidget *host, tDataFile &data, const QString &templateFile,
                                 std::function<void()> changed)
    : m_data(data)
{
    if (!pcStavba)
        return;
    m_edit = new TReportEdit(
        templateFile, [this](const QString &name, bool perBuilding) { return m_data.ReadString(section(perBuilding), name); },
        [this, changed](const QString &name, bool perBuilding, const QString &text) {
            m_data.WriteString(section(perBuilding), name, text);
            if (changed)
                changed();
        });
    // A typed text is an unsaved change at once, not only once the chapter is left.
    if (changed)
        QObject::connect(m_edit, &TReportEdit::textEdited, m_edit, changed);
    if (host) {
        m_edit->setObjectName(QStringLiteral("ReportEdit"));
        auto *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
        layout->addWidget(m_edit);
    } else {
        m_edit->setObjectName(QStringLiteral("tsTEXTY"));
        pcStavba->addTab(m_edit, QStringLiteral("Texty pro PBŘ"));
    }
    // No GUID, or one the template lacks, leaves the first chapter selected.
    m_edit->SetLastEditor(m_data.ReadString(kDesktop, QStringLiteral("LastEditor")));
    // The project's report settings filter the chapters.
    m_filter = [this, pcStavba] {
        const auto item = [pcStavba](const char *name) {
            // A box that is not on the page counts as -1, the same as one with nothing chosen.
            const auto *c = pcStavba->findChild<QComboBox *>(QLatin1String(name));
            return c ? c->currentIndex() : -1;
        };
        m_edit->UpdateEditor(item("StupenDokumentace"), item("RozsahVystupu"), item("TypVypoctu"), item("TypObjektuStavby"));
    };
    // The editor is the context of these connections, so they end with it.
    for (const char *name : {"StupenDokumentace", "RozsahVystupu", "TypVypoctu", "TypObjektuStavby"})
        if (auto *c = pcStavba->findChild<QComboBox *>(QLatin1String(name)))
            QObject::connect(c, &QComboBox::currentIndexChanged, m_edit, [this] { m_filter(); });
    m_filter();
    QObject::connect(pcStavba, &QTabWidget::currentChanged, m_edit, [this, pcStavba](int index) {
        QWidget *page = pcStavba->widget(index);
        if (page && (page == m_edit || page->isAncestorOf(m_edit)))
            m_edit->LoadEditor();
        else
            m_edit->SaveEditor();
    });
}

TReportEditPage::~TReportEditPage()
{
    // The editor's procedures point to this object, so it must not outlive it. If its parent has
    // deleted it already, the pointer is null and nothing happens.
    delete m_edit.data();
}

QString TReportEditPage::section(bool perBuilding) const
{
    return perBuilding && !m_budovaGuid.isEmpty() ? QStringLiteral("\\Budova\\%1\\").arg(m_budovaGuid) : kObjekt;
}

void TReportEditPage::SetBudova(const QString &name, const QString &guid)
{
    if (!m_edit)
        return;
    // Stored while m_budovaGuid still names the old building; later the text would land in the new
    // one's section.
    m_edit->SaveEditor();
    m_budovaGuid = guid;
    m_edit->SetBudova(name);
    m_edit->LoadEditor();
}

void TReportEditPage::WriteData()
{
    if (!m_edit)
        return;
    m_edit->SaveEditor();
    m_data.WriteString(kDesktop, QStringLiteral("LastEditor"), m_edit->LastEditor());
}

void TReportEditPage::SaveTexts(const QStringList &buildingSections)
{
    if (!m_edit)
        return;
    m_edit->SaveEditor();
    m_edit->SaveEmptyData([&](const QString &name, bool perBuilding) {
        const QStringList sections = perBuilding && !buildingSections.isEmpty() ? buildingSections : QStringList{kObjekt};
        for (const QString &s : sections)
            if (m_data.DataType(s, name) == dtNone && m_data.ReadString(s, name).isEmpty())
                m_data.WriteString(s, name, QString());
    });
}

void TReportEditPage::SetTemplate(const QString &templateFile)
{
    if (!m_edit)
        return;
    m_edit->SaveEditor();
    const QString last = m_edit->LastEditor();
    m_edit->InitEditor(templateFile);
    // The new template's items are all visible at first, so the filter runs again.
    m_filter();
    // A chapter both templates have stays the one shown.
    m_edit->SetLastEditor(last);
}

TReportEdit *TReportEditPage::Edit() const
{
    return m_edit;
}
