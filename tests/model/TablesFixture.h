#pragma once

#include "tables/TableTexts.h"
#include "tables/Tabulky02.h"
#include "tables/Tabulky04.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// Both holders built once from the shipped texts, with an empty data folder
// so that nothing on the machine replaces them. A fixture with a base of its
// own calls these from its SetUpTestSuite and TearDownTestSuite.
struct ShippedTablesOnce
{
    static void Build()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        SetTablesDataFolder(s_folder->path());
        s_02 = std::make_unique<T_Tabulky02>();
        s_04 = std::make_unique<T_Tabulky04>();
    }

    static void Release()
    {
        s_04.reset();
        s_02.reset();
        SetTablesDataFolder(QString());
        s_folder.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline std::unique_ptr<T_Tabulky02> s_02;
    static inline std::unique_ptr<T_Tabulky04> s_04;
};

class ShippedTables : public ::testing::Test, public ShippedTablesOnce
{
protected:
    static void SetUpTestSuite() { ShippedTablesOnce::Build(); }
    static void TearDownTestSuite() { ShippedTablesOnce::Release(); }
};

// The value a table cell holds: the single-precision number nearest to v.
inline double cell(double v)
{
    return double(float(v));
}
