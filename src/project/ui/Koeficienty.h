#pragma once

#include "HelpDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class TEditN;
class TRadioGroup;

// The frame of the coefficient dialogs: their controls above, "OK" (default)
// and "Storno" below, as far from the right edge as OK from the left one.
// Controls carry the names under which the compartment (or the room) keeps
// the choice, so the window loads and stores them by name.
class T_KoeficientDlg : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_KoeficientDlg(const QString &caption, QWidget *parent = nullptr);

    // The description of the current choice for the input's hint.
    virtual QString GetHint() const = 0;

    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    // Centred on the screen.
    void showEvent(QShowEvent *e) override;
    QVBoxLayout *obsah() const { return m_obsah; }
    TRadioGroup *skupina(const QString &name, const QString &caption, const QStringList &items, int def);
    QCheckBox *zaskrtnuti(const QString &name, const QString &caption);

private:
    QVBoxLayout *m_obsah;
};

// Coefficient c after ČSN 73 0802: the measure ("Cx"), the arrival of the fire
// brigade ("c2t"), EPS ("cEps"), the reduction of c4 ("CSHZ") and the two
// kinds of buildings of ČSN 73 0875.
class T_KoeficientC02 : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_KoeficientC02(QWidget *parent = nullptr);
    QString GetHint() const override;

    TRadioGroup *Cx, *c2t, *CSHZ;
    QCheckBox *cEps, *ShromazdovaciProstor, *ZdravotnickaZarizeni;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CxClick();
    void updateOk();

    bool m_shown = false;
    int m_predchozi = -1;
    int m_c2tPred = -1;
};

// Coefficient c after ČSN 73 0804: the parts c1 to c3 the compartment model
// computes c from.
class T_KoeficientC04 : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_KoeficientC04(QWidget *parent = nullptr);
    QString GetHint() const override;

    TRadioGroup *c2t, *DC2xx;
    QCheckBox *dC1x, *dC2x, *dC3x, *ZdravotnickaZarizeni, *ShromazdovaciProstor;

private:
    void update();
};

// k4 of ČSN 73 0804 by the type of the walls and of the roof and floor.
class T_KoeficientK4 : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_KoeficientK4(QWidget *parent = nullptr);
    QString GetHint() const override;
    float K4() const;
    static float K4(int stena, int strecha);

    TRadioGroup *rgTypSteny, *rgTypPodlahyAStropu;
};

// k7 of ČSN 73 0804 by the character of consequential damage and the row of
// the standard's table used.
class T_KoeficientK7 : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_KoeficientK7(QWidget *parent = nullptr);
    QString GetHint() const override;
    float K7() const;
    static float K7(int hodnoty, int skody);

    TRadioGroup *rgSkody, *PouzitZK7;
};

// kp1 of ČSN 73 0804 from the water content of the combustibles.
class T_KoeficientKp1 : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_KoeficientKp1(QWidget *parent = nullptr);
    QString GetHint() const override;
    double Procento() const;
    void SetProcento(double p);
    double Kp1() const;
    static double Kp1(double procento);

    TEditN *ProcentoVodyProKp1;
    QSlider *tbProcento;
    QLabel *Vysledek;

private:
    bool m_inSync = false;
};

// The contents dialog of a ČSN 73 0804 room asks this dialog for its kp1: the
// hook of the calculation dialogs is set to it once at start-up.
void InstallDialogKp1();

// Tau e of freely stored substances after ČSN 73 0804 (15, 50 or 120 min).
class T_SkladLatky : public T_KoeficientDlg
{
    Q_OBJECT

public:
    explicit T_SkladLatky(QWidget *parent = nullptr);
    QString GetHint() const override { return QString(); }
    // The value of the item chosen, and the item of a value (else the first).
    double Tau() const;
    void SetTau(double tau);

    TRadioGroup *Zatizeni;
};

// Runs the dialog with Tau preselected; on OK Tau becomes the chosen value.
bool VyberSkladLatky(double &Tau, QWidget *parent = nullptr);
