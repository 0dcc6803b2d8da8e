#pragma once

#include <QComboBox>
#include <QTabWidget>

#include <functional>

// A drop-down list that reports the highlighted entry while it is open
// (OnSelChage, spelled as the windows know it) and shows the control's hint
// beside that entry, so a list of types can explain each one before it is
// chosen.
class TMyComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TMyComboBox(QWidget *parent = nullptr);

    using tOnSelChange = std::function<void(QObject *sender, int index)>;
    tOnSelChange OnSelChage;
    std::function<void()> fOnCloseUp;
    bool inDrop() const { return m_inDrop; }
    // Where the hint shows for the highlighted entry (screen coordinates).
    QPoint TopHint;

    void showPopup() override;
    void hidePopup() override;

private:
    void zvyrazneno(int index);

    bool m_inDrop = false;
};

// A page control whose pages fill it: no tabs show, the program turns the
// pages itself.
class TPageControlEx : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPageControlEx(QWidget *parent = nullptr);
};
