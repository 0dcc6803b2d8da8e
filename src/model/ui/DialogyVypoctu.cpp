#include "DialogyVypoctu.h"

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
