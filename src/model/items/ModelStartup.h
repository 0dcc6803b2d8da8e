#pragma once

// Loads, on the interface thread at start-up, what the model would otherwise
// load on its first use: the print substitutions, the fire-resistance
// requirement tables and the table of extinguisher types (with the user's own
// types once the settings exist). After it, nothing a calculation on a worker
// thread reads is created on demand. The coefficient tables of the two
// standard families (T_Tabulky02, T_Tabulky04) are built by their owner
// before it; the application frees everything at its end.
void LoadModelData();
