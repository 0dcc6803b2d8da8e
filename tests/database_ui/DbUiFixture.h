#pragma once

// A construction database with a handful of constructions for the windows'
// tests.

#include "DbFixture.h"

#include <QApplication>
#include <QTest>

class DbUiFixture : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createAndOpen(150);
    }
    // Inserts a construction of author zdroj with the triggers on (so it gets
    // a local negative number) and returns that number.
    qint64 addKonstrukce(const QString &nazev, int odolnost, const QString &stavy, qint64 mask = 0,
                         int zdroj = 150)
    {
        sql(QStringLiteral("INSERT INTO Konstrukce (Nazev, Odolnost, MezniStavy, LzePouzitPro, Zdroj, GUID) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {nazev, odolnost, stavy, mask, zdroj, Tdm::NewGUID()});
        return count(QStringLiteral("SELECT MIN(ID) FROM Konstrukce"));
    }
    // An author row (status 0: read-only here, 1: editable).
    void addZdroj(int id, const QString &name, int status)
    {
        sql(QStringLiteral("INSERT INTO Zdroje (ID, Name, Email, Phone, Status, Aktivni) VALUES (?, ?, ?, ?, ?, 1)"),
            {id, name, QStringLiteral("%1@example.invalid").arg(id), QStringLiteral("+420 1%1").arg(id), status});
    }
};
