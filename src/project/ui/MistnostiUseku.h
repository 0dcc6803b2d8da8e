#pragma once

class QListWidget;
class QMenu;
class T_Vypocet;

// The further commands of the compartment's own room list and its drop of
// rooms from the project's room list.
void PridejPrikazyMistnostiU(T_Vypocet *v, QMenu *mn, QListWidget *lb);
// The rooms selected in the compartment's own list move to the line Cil:
// behind it when they come from above, before it when from below.
void PresunVybraneMistnosti(T_Vypocet *v, int cil);
// The rooms selected in the project's room list join the shown compartment.
void Prijmi(T_Vypocet *v, QListWidget *source);
