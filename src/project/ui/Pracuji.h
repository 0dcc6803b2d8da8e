#pragma once

#include "AppHint.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The busy window's animation: sheets flying from one folder into another.
// It steps on its timer while the event loop runs and on every text the
// window shows, since a long run seldom lets the loop run.
class TBusyAnimation : public QWidget
{
    Q_OBJECT

public:
    // Opening a file: many sheets on their way; generating: one at a time.
    enum Kind { CopyFiles, CopyFile };
    explicit TBusyAnimation(QWidget *parent = nullptr);

    void SetKind(Kind kind) { m_kind = kind; }
    Kind CurrentKind() const { return m_kind; }
    void Start();
    void Stop();
    bool Running() const;
    // One step on and drawn at once.
    void Step();
    int Frame() const { return m_frame; }
    static constexpr int kFrames = 16;

    QSize sizeHint() const override { return {260, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    Kind m_kind = CopyFiles;
    int m_frame = 0;
};

// The busy window shown while a file opens or a protocol is generated. It
// repaints itself at once on every change and never runs the event loop, so
// nothing can be edited or closed under the work it announces. Nested uses
// keep the outer texts and restore them.
class T_Pracuji : public QWidget
{
    Q_OBJECT

public:
    explicit T_Pracuji(QWidget *parent = nullptr);
    ~T_Pracuji() override;

    void ShowInfo(const QString &iCaption, const QString &fileName,
                  TBusyAnimation::Kind kind = TBusyAnimation::CopyFiles);
    void HideInfo();
    void IncShow();
    void DecShow();
    // The program's current hint, shown under the file name. While the
    // window is shown every hint of the program comes here.
    void HintInfo(const QString &hint);

    // A run that can be stopped shows "Storno"; pressing it (or Escape)
    // marks the window cancelled until the next SetCancellable.
    void SetCancellable(bool on);
    bool Cancelled() const { return m_cancelled; }

    // The one window in use, or null.
    static T_Pracuji *Instance();

    QLabel *Info;
    QLabel *Soubor;
    TBusyAnimation *Ani;
    // The decorative picture on the right.
    QLabel *Obrazek;
    QPushButton *btStorno;
    int ShowCount = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Questions asked during the work the window announces, which it steps
    // aside for: it stays on top and would hide them.
    QList<QPointer<QWidget>> m_otazky;
    bool m_ukryto = false;
    QStringList OldC;
    // The program's hint handler before this window took the hints over.
    tHintHandler Old;
    bool m_hinty = false;
    bool m_cancelled = false;
};

void ShowOpening(const QString &fileName);
void ShowGenerating(const QString &fileName);
void HideWorking();
// The user pressed "Storno" in the busy window of the current run.
bool WorkingCancelled();
// A message box of a run: over the busy window while that is up, since the
// busy window stays on top and a box under it would leave the program
// looking hung; over the active window otherwise.
int ShowWorkingMessage(const QString &caption, const QString &text, unsigned style);
