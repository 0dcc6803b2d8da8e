// Acceptance of the ČSN 73 0804 family: small projects under
// tests/data/vdcalc/04 computed by vdcalc, each output compared line by line
// with its golden file (same name, .golden). The golden files are written
// afresh with VELODAN_UPDATE_GOLDEN=1 (see GoldenFile.h); the values that
// follow by hand from the standard's formulas are checked apart below, so a
// regenerated golden file cannot quietly carry a wrong value.

#include "GoldenFile.h"
#include "QtPrinters.h"
#include "TestMain.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char *const kFixtures[] = {
    "vyroba",        // production compartment, two rooms
    "sklad",         // warehouse, full method
    "sklad_tauE45",  // warehouse, simplified method
    "garaz",         // collective garage
    "chyba",         // compartments that end with an error
    "cesty_odstupy", // escape routes and separation distances
};

QString fixture(const QString &name, const char *ext)
{
    return testDataPath(QStringLiteral("vdcalc/04/") + name + QLatin1String(ext));
}

ToolResult vdcalc(const QString &name)
{
    return runTool(QStringLiteral(VDCALC_TOOL_PATH), {fixture(name, ".vdn")});
}

QString guid(char kind, int n)
{
    return QStringLiteral("{") + QLatin1Char(kind) + QStringLiteral("0000000-0000-4000-8000-")
           + QStringLiteral("%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// The section of an item: its ID and the GUIDs of its owners and itself.
QString section(const char *id, const QStringList &guids)
{
    return u'\\' + QString::fromUtf8(id) + u'\\' + guids.join(u'\\') + u'\\';
}

// The output of one project, looked up by section and key.
class Output
{
public:
    explicit Output(const QString &name)
    {
        const ToolResult r = vdcalc(name);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u'\t');
            if (f.size() == 3)
                m_lines.append(f);
        }
    }

    bool has(const QString &sec, const QString &key) const
    {
        for (const QStringList &l : m_lines)
            if (l[0] == sec && l[1] == key)
                return true;
        return false;
    }

    QString text(const QString &sec, const QString &key) const
    {
        for (const QStringList &l : m_lines)
            if (l[0] == sec && l[1] == key)
                return l[2];
        return QStringLiteral("(chybí)");
    }

    double number(const QString &sec, const QString &key) const
    {
        bool ok = false;
        const double v = QString(text(sec, key)).replace(u',', u'.').toDouble(&ok);
        EXPECT_TRUE(ok) << sec.toStdString() << key.toStdString() << " " << text(sec, key).toStdString();
        return ok ? v : std::nan("");
    }

private:
    QList<QStringList> m_lines;
};

const QString U1 = section("Úsek", {guid('B', 1)});

// Bilinear reading of the τe table between the rows tau0/tau1 and the
// columns f0/f1, with the four corner values as printed in the table.
double tauE(double tau, double f, double tau0, double tau1, double f0, double f1, double v00, double v10, double v01,
            double v11)
{
    const double a = v00 + (v10 - v00) * (tau - tau0) / (tau1 - tau0);
    const double b = v01 + (v11 - v01) * (tau - tau0) / (tau1 - tau0);
    return a + (b - a) * (f - f0) / (f1 - f0);
}

// The gas temperature for F0 <= 0.04.
double teplotaMalyF0(double F0, double t)
{
    const double x = 0.04 - F0;
    const double A = 345 - 7070 * std::pow(x, 1.34) - 1.705e10 * std::pow(x, 5.68) + 2.333e12 * std::pow(x, 7.76);
    const double B = 150 * F0 + 2;
    return A * std::log10(B * t + 1) + 20;
}

double gama(double F0)
{
    return 2.92 * std::log10(4 / F0);
}

constexpr double kTol = 1e-9;

} // namespace

TEST(Vdcalc04Golden, OutputEqualsTheGoldenFile)
{
    for (const char *name : kFixtures) {
        const ToolResult r = vdcalc(QLatin1String(name));
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(golden::matchesGoldenFile(r.out, fixture(QLatin1String(name), ".golden")));
    }
}

TEST(Vdcalc04Golden, NoNumberFailureWhereAnErrorTextBelongs)
{
    static const QRegularExpression bad(QStringLiteral("(^|[^\\p{L}])([+-]?inf(inity)?|nan)([^\\p{L}]|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const char *name : kFixtures) {
        const QString out = vdcalc(QLatin1String(name)).out;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_FALSE(bad.match(line.section(u'\t', 2)).hasMatch()) << name << ": " << line.toStdString();
    }
}

TEST(Vdcalc04Golden, ProductionCompartmentByHand)
{
    const Output o(QStringLiteral("vyroba"));
    // Dílna 100 m2 (ps 10, pn 40), Sklad dílny 50 m2 (pn 60); kp1 = kp2 = 1.
    // p = Σ(ps + pn)·S / S = (50·100 + 60·50) / 150.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<p_>")), 8000.0 / 150, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<p>")), 8000.0 / 150, kTol);
    EXPECT_EQ(o.text(U1, QStringLiteral("<pn>")), QStringLiteral("46,67 [kg/m2]")); // 7000 / 150
    EXPECT_NEAR(o.number(U1, QStringLiteral("<S>")), 150, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Hs>")), 4, kTol);
    // Sk = (40·4 + 2·100 − 10) + (30·4 + 2·50) = 570; F0 = 10·√2 / 570;
    // K3 = 570/150; vv = γ·F0·K3; τ = c·p / vv with c = 1.
    const double F0 = 10 * std::sqrt(2.0) / 570;
    const double vv = gama(F0) * F0 * 570 / 150;
    const double tau = (8000.0 / 150) / vv;
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Tau>")), tau, 1e-9 * tau);
    // τe between the rows 85/90 and the columns F 0.02/0.025 (F2 = F0).
    const double taue = tauE(tau, F0, 85, 90, 0.02, 0.025, 51, 53, 60, 63);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TauE>")), taue, 1e-6);
    // One floor, K5 = K6 = 1, so K8 = 0.416: 61.3 · 0.416 = 25.5 is degree II.
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPB>")), QStringLiteral("II"));
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TG>")), teplotaMalyF0(F0, tau), 1e-6);
    // P1 = c·p1 = 0.6; P2 = p2·S·K5·K6·K7 = 150; Smax = (50000/(P1−0.1))^(2/3) / (p2·K5·K6·K7).
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P1>")), 0.6, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P2>")), 150, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Smax>")), std::pow(50000 / 0.5, 2.0 / 3), 1e-9);
    // te = 1.25·√(hs / p1).
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Te>")), 1.25 * std::sqrt(4 / 0.6), kTol);
    // Extinguishers 0.2·√(S·P1); p·S = 8000.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<PocetHPx>")), 0.2 * std::sqrt(150 * 0.6), kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<vodaPxS>")), 8000, 1e-9);
    EXPECT_EQ(o.text(U1, QStringLiteral("<OkVypocet>")), QStringLiteral("1"));
    // Without restrictions the list is there and empty, and so is the error.
    EXPECT_TRUE(o.has(U1, QStringLiteral("<OMEZENI>")));
    EXPECT_EQ(o.text(U1, QStringLiteral("<OMEZENI>")), QString());
    EXPECT_EQ(o.text(U1, QStringLiteral("<Error>")), QString());
    // The room: p = 10 + 40, Fo = 10·√2 / 350.
    EXPECT_EQ(o.text(section("Místnost", {guid('A', 1)}), QStringLiteral("GetResult")),
              QStringLiteral("Dílna: p=50,00, vp=0,00, Fo=0,04"));
}

TEST(Vdcalc04Golden, WarehouseFullMethodByHand)
{
    const Output o(QStringLiteral("sklad"));
    // Solid substances, Q = 0.15 (group 3) and pn = 100 (group 2): III.
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPS>")), QStringLiteral("III"));
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Q>")), 0.15, kTol);
    // c = 1 − 0.2 (fire brigade with alarm within 7 min); p1 of III = 0.7.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P1>")), 0.56, kTol);
    // p2 = 0.01·√7.5 + 0.07; k7 = 1.4 + 4.5·1.2/9 = 2.0; P2 = p2·S·k7.
    const double p2 = 0.01 * std::sqrt(7.5) + 0.07;
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P2>")), p2 * 200 * 2.0, 1e-9);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Smax>")), std::pow(50000 / 0.46, 2.0 / 3) / (p2 * 2.0), 1e-6);
    // Sk = 60·8 + 2·200 − 20 = 860; F0 = 20·√2/860; τ = c·p / (γ·F0·Sk/S).
    const double F0 = 20 * std::sqrt(2.0) / 860;
    const double tau = 0.8 * 100 / (gama(F0) * F0 * 860 / 200);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Tau>")), tau, 1e-9 * tau);
    const double taue = tauE(tau, F0, 90, 95, 0.03, 0.035, 72, 76, 82, 86);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TauE>")), taue, 1e-6);
    // 80.1 · 0.416 = 33.3 is degree II, raised to IV for a warehouse.
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPB>")), QStringLiteral("IV"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPBExt>")), QStringLiteral(" (II)"));
    // Type 600 m2, group III, 0.5 < c ≤ 0.8: limit 9 m, above the 7.5 m stored.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<HscMax>")), 9, kTol);
    EXPECT_EQ(o.text(U1, QStringLiteral("<OkVypocet>")), QStringLiteral("1"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<NutnoEPS>")), QStringLiteral("1"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<OMEZENI>")),
              QStringLiteral("\"Nutno použít elektrickou požární signalizaci (EPS)!\""));
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Te>")), 1.25 * std::sqrt(8 / 0.7), kTol);
}

TEST(Vdcalc04Golden, WarehouseSimplifiedMethodByHand)
{
    const Output o(QStringLiteral("sklad_tauE45"));
    // hsc 4 m and group III (Q 0.15): τe = 120 from the table of 5.1 a.
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPS>")), QStringLiteral("III"));
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TauE>")), 120, kTol);
    // K8 = √2/2.4: 120·0.589 = 70.7 is degree III with two floors, raised to IV.
    EXPECT_EQ(o.text(U1, QStringLiteral("<SPB>")), QStringLiteral("IV"));
    // Type 300 m2, group III, c = 0.8 (fire units within 7 min and alarm
    // system: Δc1 0.2, chosen in the dialog, so the field C holds nothing):
    // limit 6 m. The c used is stored for the protocol.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<HscMax>")), 6, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("*DC1*")), 0.2, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("*C*")), 0.8, kTol);
    // Without rooms, te takes p1 of group III (0.7) and the storage height
    // for the clear height: 1.25·√(4/0.7); the extinguishers the area and
    // p1: 0.2·√(1500·0.8·0.7) = 5.80, six of them, 36 units.
    EXPECT_NEAR(o.number(U1, QStringLiteral("*Te*")), 1.25 * std::sqrt(4 / 0.7), 1e-9);
    EXPECT_EQ(o.text(U1, QStringLiteral("<PocetHJx>")), QStringLiteral("36"));
    EXPECT_EQ(o.text(U1, QStringLiteral("GetResult")),
              QStringLiteral("Skupina provozu skladů=III\\r\\nHsc max=6,00\\r\\nTaue=120,00\\r\\n\\r\\nSPB=IV (III)\\r\\n"
                             "te=2,99 [min]\\r\\n\\r\\nhasicí přístroje=6 (5,80)\\r\\npož. hasicí jednotky=36"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<Error>")), QString());
}

TEST(Vdcalc04Golden, GarageByHand)
{
    const Output o(QStringLiteral("garaz"));
    // Built-in collective garage of group 1, non-combustible: 135 places;
    // open (F0 at the 0.14 cap): X = 1.3, no sprinklers, no sections: ⌈175.5⌉.
    EXPECT_EQ(o.text(U1, QStringLiteral("<MaxPocetStani>")), QStringLiteral("176"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<Garaze>")), QStringLiteral("1"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<NePHM>")), QStringLiteral("1"));
    // k7 raised to 2.0 for a built-in collective garage: P2 = 0.8·500·2.0.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P2>")), 800, kTol);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<P1>")), 0.8, kTol); // c 0.8 · p1 1.0
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Smax>")), std::pow(50000 / 0.7, 2.0 / 3) / (0.8 * 2.0), 1e-6);
    // 50 places, more than a fifth of the 135 of the table: the garage's
    // rule requires detection (the garage has it, so no warning).
    EXPECT_EQ(o.text(U1, QStringLiteral("<NutnoEPSstr>")), QStringLiteral("vyžadováno"));
    EXPECT_EQ(o.text(U1, QStringLiteral("<OMEZENI>")),
              QStringLiteral("\"Nutno použít elektrickou požární signalizaci (EPS)!\",\"Podle I.3.13 v PU nesmí být uloženy "
                             "pohonné hmoty!\""));
    EXPECT_EQ(o.text(U1, QStringLiteral("<OkVypocet>")), QStringLiteral("1"));
    // F0 = 150·√2.5 / 1150 is cut to 0.14, where γ = 4.25; K3 = 1150/500;
    // τ = 0.8·15 / (4.25·0.14·2.3), and τe in the column 0.14 between the
    // rows 5 and 10 (6 and 18).
    const double tau = 0.8 * 15 / (4.25 * 0.14 * 2.3);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Tau>")), tau, 1e-9);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TauE>")), 6 + 12 * (tau - 5) / 5, 1e-6);
    // The gas temperature above F0 0.04, with y = F0 − 0.04.
    const double y = 0.1;
    const double A = 387 - 1050 * 0.14;
    const double B = 1950 * std::pow(y, 1.25) + 8 + 6430000 * std::pow(y, 4.05) + 2.124e14 * std::pow(y, 11.659);
    EXPECT_NEAR(o.number(U1, QStringLiteral("<TG>")), A * std::log10(B * tau + 1) + 20, 1e-6);
}

TEST(Vdcalc04Golden, ErrorsAreCzechTexts)
{
    const Output o(QStringLiteral("chyba"));
    const struct
    {
        int usek;
        QString error;
    } cases[] = {
        {1, QStringLiteral("\"Koeficient P2\" je rovno 0,00 !")},
        {2, QStringLiteral("\"Počet místností\" je rovno 0")},
        {3, QStringLiteral("\"Plocha místnosti\" je rovno 0,00 !")},
        // k7 = 0 gives P2 = 0, whose limits would be infinite.
        {4, QStringLiteral("Hodnota P2 je mimo povolený rozsah (0,00<=0,00).")},
    };
    for (const auto &c : cases) {
        const QString u = section("Úsek", {guid('B', c.usek)});
        EXPECT_EQ(o.text(u, QStringLiteral("<Error>")), c.error) << c.usek;
        EXPECT_EQ(o.text(u, QStringLiteral("GetResult")), c.error) << c.usek;
        EXPECT_EQ(o.text(u, QStringLiteral("<OkVypocet>")), QStringLiteral("0")) << c.usek;
        // An error leaves no computed duration behind.
        EXPECT_FALSE(o.has(u, QStringLiteral("<TauE>"))) << c.usek;
    }
}

TEST(Vdcalc04Golden, EscapeRoutesAndDistancesByHand)
{
    const Output o(QStringLiteral("cesty_odstupy"));
    // te = 1.25·√(2.56 / 1) = 2 min.
    EXPECT_NEAR(o.number(U1, QStringLiteral("<Te>")), 2, kTol);

    const QString V = guid('C', 1);
    const QString c1 = section("Cesta", {guid('B', 1), V, guid('C', 2)});
    const QString s1 = section("Úsek cesty", {guid('B', 1), V, guid('C', 2), guid('C', 3)});
    // Unprotected, group 1, two routes: tumax = 5. 100 persons on 20 m of
    // level floor 1.7 m wide (3 units): vu = 30, K = 40;
    // tu = 100/(40·3) + 0.75·20/30 = 1.333…
    EXPECT_NEAR(o.number(c1, QStringLiteral("*Tu*")), 100.0 / 120 + 0.5, kTol);
    EXPECT_NEAR(o.number(c1, QStringLiteral("*Tumax*")), 5, kTol);
    // a = 100/((5 − 0.5)·40) = 0.56 → 0.5 units, raised to 1 (unprotected): 0.55 m.
    EXPECT_NEAR(o.number(c1, QStringLiteral("*MinSirka*")), 0.55, kTol);
    EXPECT_EQ(o.text(c1, QStringLiteral("*Vyhovuje*")), QStringLiteral("ano"));
    // The length the section allows: (5 − 100/120)·30/0.75.
    EXPECT_NEAR(o.number(s1, QStringLiteral("*MaxDelka*")), (5 - 100.0 / 120) * 30 / 0.75, 1e-9);
    EXPECT_NEAR(o.number(s1, QStringLiteral("*te*")), 2, kTol);

    // 20 persons down 10 m of stairs of 37.3° (1.1 m, 2 units): k = 2, so
    // K = 30 − 3 and vu = 25 − 2.
    const QString c2 = section("Cesta", {guid('B', 1), V, guid('C', 4)});
    EXPECT_NEAR(o.number(c2, QStringLiteral("*Tu*")), 20.0 / (27 * 2) + 0.75 * 10 / 23, kTol);
    EXPECT_EQ(o.text(c2, QStringLiteral("*Vyhovuje*")), QStringLiteral("ano"));

    // A wall of 10 × 5 m, 4 m2 fully and 10 m2 partly open at τe 15 min
    // (K10 1.00): 14 m2 of 50 m2 is 28 %.
    const QString D = guid('D', 1);
    const QString d1 = section("Odstup", {guid('B', 1), D, guid('D', 2)});
    EXPECT_NEAR(o.number(d1, QStringLiteral("*Pvyp*")), 15, kTol);
    EXPECT_TRUE(o.text(d1, QStringLiteral("GetResult")).endsWith(QStringLiteral(",  28,00% požárně otevřených ploch")))
        << o.text(d1, QStringLiteral("GetResult")).toStdString();
    // The same wall at 7.5 min (K10 1.57, K11 2.27) with 40 m2 of cladding:
    // 4 + 15.7 + 90.8 exceeds the wall, so Spo = 15.7/2.27 + 4/2.27 + 40
    // = 48.68 m2, that is 97.36 %.
    const QString d2 = section("Odstup", {guid('B', 1), D, guid('D', 3)});
    EXPECT_TRUE(o.text(d2, QStringLiteral("GetResult")).endsWith(QStringLiteral(",  97,36% požárně otevřených ploch")))
        << o.text(d2, QStringLiteral("GetResult")).toStdString();
}
