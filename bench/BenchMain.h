#pragma once

// The main of the benchmarks that lay documents out: a QGuiApplication (a
// QApplication for widgets) on the offscreen platform, for the fonts of the
// pages without a screen.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

template <typename Application = QGuiApplication>
int RunGuiBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
