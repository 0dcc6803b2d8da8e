#pragma once

#include "FormPlacement.h"
#include "IniFiles.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>

// A font as the settings keep it: the face, size and style of a QFont, plus
// the colour and the character set a stored font carries.
struct FontSetting
{
    QFont font;
    QColor color = Qt::black;
    int charset = 1; // the default character set
};

// The program's per-user settings under "Software\Tarmek Software\<application>"
// of the registry. Every value is text; a section is a subkey of the root.
class tMyIni : public TRegIniFile
{
public:
    // Opens the root key of the application, creating it when missing.
    static tMyIni *CreateApp(const QString &iAppName);
    explicit tMyIni(const QString &keyPath);

    // Placement of a window in the section named after it without trailing
    // digits ("DPI", "Stav", "Styl", "X", "Y", "Sirka", "Vyska", "Zapnuty",
    // "Viditelny"). A window whose name has nothing but digits is left alone.
    TFormDesc *ReadForm(TFormDesc *Form);
    void WriteForm(const TFormDesc *Form);

    // Widths of the sections of a header ("TabCount", "Tab0", "Tab1", …).
    QList<int> &ReadHeader(const QString &Section, QList<int> &H);
    void WriteHEader(const QString &Section, const QList<int> &H);

    // A list of lines ("Count", "0", "1", …). Reading leaves the list as it is
    // when nothing is stored; writing replaces the whole section.
    QStringList &ReadStrings(const QString &Section, QStringList &H);
    void WriteStrings(const QString &Section, const QStringList &H);

    // A font ("Font", "Size", "Color", "Charset", "Bold", "Italic",
    // "Underline", "StrikeOut"); what is not stored keeps Font's value.
    FontSetting ReadFont(const QString &Sekce, const FontSetting &Font = FontSetting());
    void WriteFont(const QString &Sekce, const FontSetting &Font);

    // Non-zero: every font read gets this character set.
    int DefaultFontCharset = 0;
    // ReadForm restores the size in every position mode and then switches the
    // window to its designed position.
    bool ReadFormPosition = false;
    // ReadForm also restores whether the window is visible.
    bool ReadFormVisible = false;
};

// The section in which a window of that name keeps its placement; empty for a
// name made of digits only.
QString FormSection(const QString &formName);
