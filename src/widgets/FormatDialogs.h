#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QColor;
class QWidget;
class TFindReplaceDialog;
class TFormatTools;
class TRichEditor;
class TStyleInspector;

// The format tools' actions that ask the user first: text and background
// colour, find and replace, symbol, hyperlink, file, picture, and the style
// inspector. Each acts on the editor the tools are bound to and changes
// nothing in a read-only one; find and the inspector only read.
class TRichDialogs : public QObject
{
    Q_OBJECT
public:
    // Adds its actions to the tools' lists; dialogs open over Parent.
    TRichDialogs(TFormatTools &tools, QWidget *parent);
    ~TRichDialogs() override;

    // The open windows, if any.
    TFindReplaceDialog *FindDialog() const;
    TStyleInspector *Inspector() const;

private:
    TRichEditor *editor() const;
    TRichEditor *writableEditor() const;
    void chooseColor(QAction *action, bool background);
    void showFind(bool replace);
    void insertSymbol();
    void editHyperlink();
    void insertFile();
    void insertPicture();
    void toggleInspector(bool on);

    TFormatTools &m_tools;
    QWidget *m_parent;
    QPointer<TFindReplaceDialog> m_find;
    QPointer<TStyleInspector> m_inspector;
};

class QIcon;

// A small square of the colour; with the letter "A" above a bar of the colour
// (the text colour) or behind the letter (the background).
QIcon ColorSwatchIcon(const QColor &color, bool letter = false, bool background = false);
