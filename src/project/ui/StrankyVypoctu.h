#pragma once

#include "ControlBuilder.h"
#include "ListBoxAdapter.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QTableWidget;
class QWidget;
class T_Vypocet;
class TEditN;
class tPol;
class tSeznam;

// The escape-route, separation-distance, smoke-venting and extinguisher
// pages of a calculation window and the item lists 3 to 10 on them: the
// list boxes the model's variant lists are bound to, their commands and
// menus, and the pages' rules. The window owns one; its controls come from
// the window's table.
class TStrankyVypoctu : public QObject
{
    Q_OBJECT

public:
    explicit TStrankyVypoctu(T_Vypocet *w);
    ~TStrankyVypoctu() override;

    // Binds the list boxes, builds the menus and sets what the tables cannot
    // say (hidden tabs, double clicks, the grid's editing); once, after the
    // window's controls are built.
    void init();

    // The list box of a list identifier 3 to 10, null outside.
    TListBoxAdapter *lb(int id) const;
    // The model list the box shows now and the item its panel shows; null
    // when there is none.
    tSeznam *Seznam(int id) const;
    tPol *Akt(int id) const;
    // The list identifier of a sender (its tag), 0 when it has none.
    static int IdOf(QObject *sender);
    int LastJLB = 0;

    // --- the list commands ---
    // A new variant after the new-variant dialog; VytvorVariantu makes it
    // with its name and type (and its first members).
    void NovaVarianta(int id);
    void VytvorVariantu(int id, const QString &jmeno, int typ);
    void NovaPolozka(int id);
    void NovyUsekCesty();
    void NovaSekce();
    void Smaz(int id);
    void Prejmenuj(int id);
    void PoPrejmenovani(int id);
    void Kopie(int id);
    void Vyber(int id);
    void PoSmazani(int id);
    void CreateAllPol(tPol *pol);
    void InitButtons();
    void Presunuto(int id, int from, int to);

    // --- the escape-route page ---
    void TypCestyClick();
    void TypPavlaceClick();
    void UnikPoClick();
    void AzVypoctuClick();
    // The gallery's a as the route's calculation takes it, shown without a
    // change of the project.
    void UkazAzVypoctu();
    void OsobyZMistnosti();
    void SetObrCesty();

    // --- the distance page ---
    void OdstupProClick();
    void zProcentaPoClick();
    void ProcentaPoChange();
    void VyskaOtvoruChange();
    void VyberOtvoru(const QString &key, TEditN *edit);
    void VyskaHUBtnClick();
    void zadanoIzcelaClick();

    // --- the venting page ---
    void TypVetraniClick();
    void DobaRozvojeClick();
    void CprivodChange();
    void HCKUChange(QWidget *sender);
    void TypObjektuClick();
    void TabulkyNFS();
    void SkupinaClick(QWidget *sender);

    // --- the extinguisher page ---
    void PocitatPHPClick();
    void TypPozaruPHPClick();
    // A garage's kind and places, shown on the extinguisher page as the
    // calculation takes them from the garage, and not to be entered there.
    void PHPZGaraze();
    void VyberBunkyPHP(int row, int column);
    void ZmenaBunkyPHP(int row, int column);
    void PridejPHP();
    void SmazPHP();
    void UpravPHP();
    int ARow = -1;

    // The item picker of the pages (a caption, columns, single choice, the
    // choice and all lines; true on OK). Tests replace it.
    std::function<bool(const QString &, int, bool, QStringList &, const QStringList &)> Vyber_;

private:
    void initCesty();
    void initOdstupy();
    void initOdvetrani();
    void initHasicaky();

    T_Vypocet *w;
    std::array<std::unique_ptr<TListBoxAdapter>, 11> m_lb;
    std::array<QPointer<QMenu>, 11> m_menu;
    bool m_inCanSelect = false;

    void buildMenu(int id, const QStringList &captions);
    void menuPopup(int id);
public:
    // Shows or hides an input with its label.
    void ukaz(const QString &name, bool on);

private:
    // The label of a labelled input; a warning turns it red with the
    // warning as its hint.
    QLabel *popisek(const QString &name) const;
    void varuj(const QString &name, const QString &text);
    // The openings of the project's rooms, each line with its opening; D+
    // puts the opening before the room, Stara builds the older form.
    struct tOtvorRadek
    {
        QString text;
        double vyska = 0, sirka = 0, plocha = 0;
        int pocet = 0;
    };
    QList<tOtvorRadek> otvory(bool otvorPrvni) const;
    QTableWidget *grid() const;
    QString typPHP(int row) const;
    // The row names a type the table no longer holds.
    bool chybiTyp(int row) const;
    // The full name of the user's type the row names; empty for another.
    QString typUzivatele(int row) const;
    // "-" and "E" serve the row: a user type, or a type that is gone.
    bool radekUpravitelny(int row) const;
    void poZmeneTypu();
};

// The handlers of the pages by name (W may be null when they are only
// listed).
void RegisterStrankyHandlers(T_Vypocet *w, int rodina, HandlerRegistry &r);
