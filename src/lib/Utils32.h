#pragma once

#include <QString>

// A running instance of the program is found through the per-user channel of
// its main window class (see InstanceChannel, which the running instance
// keeps listening).

// True when an instance of WindowClass runs; it is remembered for
// ActivatePrevInstance.
bool FindPrevInstance(const QString &WindowClass);

// Asks the instance found by FindPrevInstance to restore its main window and
// come to the front; with Terminate the current process then ends with exit
// code 255. Nothing happens when none was found.
void ActivatePrevInstance(bool Terminate);

// Path followed by "\" unless it already ends with one or holds 255
// characters; an empty Path gives "\".
QString AddBackslashShort(const QString &Path);

// Colour depth of the primary screen in bits per pixel; 0 without a screen.
int GetDisplayBitsPerPixel();
