#pragma once

class HandlerRegistry;
class T_Vypocet;

// The room page's dialogs behind the handlers of the control table.
void RegisterMistnostDialogy(T_Vypocet *w, HandlerRegistry &r);
// What the table cannot say: the openings' button, menu and keys.
void PripojMistnostDialogy(T_Vypocet *w);
#include <Qt>

// The role of an opening line's count ("%2d ks"), drawn right-aligned.
constexpr int kRolePoctuOtvoru = Qt::UserRole + 1;
// The openings' list of the room shown, from the window's openings.
void NaplnOtvory(T_Vypocet *w);
