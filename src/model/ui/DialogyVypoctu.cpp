#include "DialogyVypoctu.h"

#include "FormPlacement.h"
#include "Ini.h"

#include <QWidget>

namespace {

tKalkulacka &kalkulacka()
{
    static tKalkulacka k;
    return k;
}

tDialogKp1 &dialogKp1()
{
    static tDialogKp1 d;
    return d;
}

} // namespace

void SetKalkulacka(tKalkulacka k)
{
    kalkulacka() = std::move(k);
}

void SpustKalkulacku(QWidget *focused)
{
    if (kalkulacka())
        kalkulacka()(focused);
}

void SetDialogKp1(tDialogKp1 d)
{
    dialogKp1() = std::move(d);
}

tDialogKp1 DialogKp1()
{
    return dialogKp1();
}

namespace {

TFormDesc popis(const QWidget *w)
{
    TFormDesc d;
    d.name = w->objectName();
    d.bounds = w->geometry();
    d.position = poScreenCenter;
    d.sizeable = true;
    d.visible = w->isVisible();
    return d;
}

} // namespace

void NactiVelikost(QWidget *w)
{
    if (!_Ini || !_Ini->Ini)
        return;
    TFormDesc d = popis(w);
    _Ini->ReadForm(&d);
    if (d.bounds.width() > 0 && d.bounds.height() > 0)
        w->resize(d.bounds.size());
}

void UlozVelikost(const QWidget *w)
{
    if (!_Ini || !_Ini->Ini)
        return;
    const TFormDesc d = popis(w);
    _Ini->WriteForm(&d);
}
