#pragma once

// The fire-risk record: a room's own values, or the sums and means of a fire
// compartment over its rooms. The last two groups belong to the two standard
// families; each family fills only its own.
struct rRiziko
{
    double pn = 0;
    double ps = 0;
    double p = 0;
    double pvoda = 0;
    double Hs = 0;
    double Sop = 0;
    double So = 0;
    double Ho = 0;
    double S = 0;
    bool JeSchodiste = false;
    bool JeOtvor = false;
    double an = 0;
    double SumaPsS = 0;
    double SumaPnS = 0;
    double SumaAnS = 0;
    double SumaSHs = 0;
    double sumaSoHo2 = 0;
    double SumaSoHo = 0;
    double SumaSo = 0;

    // ČSN 73 0802
    double a = 0;
    double a_s = 0;
    double ov = 0;
    double SumaPn_Ps_S = 0;
    double SumaPnAn_PsAs_S = 0;
    double SumaPnS_PsS = 0;
    double pa = 0;

    // ČSN 73 0804
    double K1S = 0;
    double K1N = 0;
    double sumaPnSk1 = 0;
    double sumaPsSk1 = 0;
    double sumaK_S = 0;
    double sumaP1S = 0;
    double sumaP2S = 0;
    double Sk = 0;
};
