#include "HeatFluxTable.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Prints the separation-distance table F; with --porovnani it prints the
// quoted rows against the derived ones and the limit heat flux instead.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool compare = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--porovnani")) {
            compare = true;
        } else {
            std::fprintf(stderr, "Použití: tabulkaf [--porovnani]\n");
            return 2;
        }
    }
    const double limit = tabulkaf::LimitFlux();
    const QString text = compare ? tabulkaf::ComparisonText(limit) : tabulkaf::TableText(limit);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}
