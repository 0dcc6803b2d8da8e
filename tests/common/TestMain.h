#pragma once

#include <QString>

// Folder of the small fixtures under tests/data.
QString testDataPath(const QString &relative);

// Reads a whole fixture or any other file as bytes; empty when it is missing.
QByteArray readFileBytes(const QString &path);

// Marks a test suite whose results cannot depend on the process's locale:
// nothing it runs formats, parses, compares or lays out text or numbers
// through the C library, the system QLocale or fonts, so the pass of
// scripts/test in the Czech locale (VELODAN_LOCALE_FREE=skip) leaves it out
// after the C pass ran it. Each use says why at its place.
bool RegisterLocaleFreeSuite(const char *suite);
#define VELODAN_LOCALE_FREE_SUITE(suite) \
    [[maybe_unused]] static const bool velodan_locale_free_##suite = RegisterLocaleFreeSuite(#suite)
