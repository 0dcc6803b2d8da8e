/*
 * Tests a 64-bit use mask against a restriction and installs that test on a dataset. With M = 6 a
 * mask of 7 passes, while 5 fails because 5 & 6 is 4.
 */
#include "UseRestriction.h"

#include "LiteDataSet.h"

bool LzePouzitPro(qint64 lzePouzitPro, qint64 M)
{
    return (lzePouzitPro & M) == M;
}

QString OmezeniFilterText(qint64 M)
{
    return QStringLiteral("[LzePouzitPro] & %1=%1").arg(M);
}

void SetOmezeni(tLiteDataSet *dataSet, qint64 M)
{
    const QString name = QStringLiteral("Omezeni");
    if (M == 0) {
        dataSet->SetRowTest(name, {});
        return;
    }
    dataSet->SetRowTest(name, [M](const tLiteDataSet &ds, const QVariantList &row) {
        // A dataset without the field fails every row as long as M is not 0.
        const int i = ds.FieldIndex(QStringLiteral("LzePouzitPro"));
        return i >= 0 && LzePouzitPro(row.value(i).toLongLong(), M);
    });
}
