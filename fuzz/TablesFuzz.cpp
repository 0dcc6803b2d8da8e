// Feeds arbitrary text to the readers of table texts: a damaged table may be
// refused with an exception, but never crash, hang or read out of bounds.

#include "Errors.h"
#include "TabFile.h"
#include "Tabulka.h"

#include <cstddef>
#include <cstdint>

namespace {

void fuzzTwoWayTable(const QStringList &lines)
{
    try {
        const tTabulka3 t(lines);
        // Each value serves as both row and column, giving 100 lookups, among them negatives,
        // fractions between whole numbers, huge magnitudes and NoValue.
        const double probes[] = {-1e300, -1, 0, 0.5, 1, 2.5, 3, 10, 1e300, NoValue};
        for (double s : probes) {
            for (double r : probes) {
                (void)t.Hodnota(s, r);
                (void)t.Plati(s, r);
            }
        }
    } catch (const Exception &) {
    }
}

// Only a conversion error from Get is tolerated here; an exception from the constructor,
// AddInteger or AddFloat goes uncaught and ends the run as a crash.
void fuzzCursor(const QStringList &lines)
{
    tTabulka t(lines);
    // Runs one step past the end: with 3 lines, aLine finally becomes 3, where no line exists.
    for (int i = 0; i <= lines.size(); ++i) {
        (void)t.AddInteger();
        t.aLine = i;
        (void)t.AddFloat();
    }
    for (const QString &line : lines) {
        t.Radek = line;
        for (int k = 0; k < 4; ++k) {
            // Caught inside the loop, so a failed Get does not stop the later calls on the same
            // Radek.
            try {
                (void)t.Get();
            } catch (const EConvertError &) {
            }
        }
    }
}

void fuzzDefinition(const QStringList &lines)
{
    try {
        TTabFile t(lines);
        (void)t.TypTab();
        (void)t.Nadpis();
        (void)t.PocSloup();
        // Fixed indexes from -1 to 3, whatever the table's real column count.
        for (int i = -1; i < 4; ++i) {
            (void)t.rPopisSloupce(i);
            (void)t.rSirkaSloupce(i);
            (void)t.rPoznamka(i);
            (void)t.IDPoznamky(i);
        }
        for (int i = 0; i < t.Poznamky->size(); ++i)
            (void)t.IDPoznamky(i);
        (void)t.Multiselect();
        (void)t.PovinneZadani();
    } catch (const Exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Empty input still yields one empty line, never an empty list.
    const QStringList lines = text.split(u'\n');
    fuzzTwoWayTable(lines);
    fuzzCursor(lines);
    fuzzDefinition(lines);
    return 0;
}
