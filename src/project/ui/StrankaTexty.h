#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSplitter;
class QTabWidget;
class QWidget;
class TSkladTextuPanel;
class tDataFile;
class tSkladTextu;

// The page "Texty pro PBŘ" of a project window: the report texts on the left
// (the chapter editor docks into `pnTexty`) and the text store `pnTools` on
// the right, behind the splitter `Splitter5`. Every rich-text description
// editor of the window, including those of the calculation windows lent to
// it, is registered with the store when it first gets the focus.
class TStrankaTexty : public QObject
{
    Q_OBJECT
public:
    // Without a store (no database) the page has no store panel.
    TStrankaTexty(QWidget *window, QTabWidget *pcStavba, tSkladTextu *sklad, QObject *parent = nullptr);
    ~TStrankaTexty() override;

    QWidget *tsTEXTY() const;
    QWidget *pnTexty() const;
    TSkladTextuPanel *pnTools() const;

    // The width of the text store "pnTools" in "\Desktop\" of the project
    // file: written, or read and applied. A hidden store keeps the width
    // stored before.
    void StoreDesktop(tDataFile &data, bool write);

    // The text store is shown.
    bool CheckBoxSekce() const;
    void SetCheckBoxSekce(bool shown);

    // "Naplnit editační okna náhodnými daty" (the menu of the page
    // "Informace o stavbě"): after the question every rich-text editor of the
    // window gets one line of its name repeated 50 times. False when the
    // user said no.
    bool NaplnEditory();
    // The question; the program's message box unless replaced.
    std::function<int(const QString &caption, const QString &text, unsigned style)> Ask;

private:
    void focusChanged(QWidget *now);

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_page;
    QPointer<QSplitter> m_splitter;
    QPointer<QWidget> m_texty;
    QPointer<TSkladTextuPanel> m_tools;
};
