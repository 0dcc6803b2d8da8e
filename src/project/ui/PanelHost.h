#pragma once

#include "DataFile.h"
#include "items/ModelContext.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// A place in the project window into which the calculation windows move
// their input panels while an item is shown. When it goes, its guests go
// back to the windows that own them, so no panel dies with a host it was
// only lent to.
class TPanelHost : public QWidget
{
    Q_OBJECT

public:
    explicit TPanelHost(QWidget *parent = nullptr);
    ~TPanelHost() override;
};

// The binding of the model's items to the widgets: values through the
// control binding, panels lent to hosts and always given back to their owner
// (the window they were built in). A window's own implicit values are used
// when its controls are reset or read values an item lacks, so that two
// windows with controls of the same name keep their own defaults.
class TControlBinder : public IControlBinder
{
public:
    static TControlBinder &instance();

    void WorkControlsEx(tDataFile &data, tDataWork work, QObject *container, const QString &section) override;
    bool IsShownIn(QObject *panel, QObject *parent) override;
    void ShowIn(QObject *panel, QObject *parent) override;
    void HidePanel(QObject *panel) override;
    bool IsControlHidden(QObject *c) override;

    // Panel belongs to Owner (it returns there), and the owner's controls
    // reset to Implic.
    void Register(QWidget *panel, QWidget *owner, const QStringList *implic);
    // The panel back into its owner, hidden.
    void ReturnToOwner(QWidget *panel);
    QWidget *OwnerOf(QWidget *panel) const;

private:
    // The defaults of the window Container's controls were made in; null
    // for a container of no registered panel.
    const QStringList *implicOf(QWidget *container) const;

    struct Guest
    {
        QPointer<QWidget> owner;
        const QStringList *implic = nullptr;
    };
    QHash<QWidget *, Guest> m_guests;
};
