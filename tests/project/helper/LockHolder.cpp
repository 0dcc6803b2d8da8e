// Opens a project as a window of another program instance would, prints
// "OPEN" (or "READONLY" when the file is in use) and holds it until its
// standard input ends.

#include "ProjectDocument.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

class NoQuestions : public IDocumentPrompt
{
public:
    bool AskYesNo(const QString &, const QString &) override { return true; }
    Answer AskYesNoCancel(const QString &, const QString &) override { return Answer::No; }
    QString AskSaveAsFileName(const QString &) override { return QString(); }
    void ShowError(const QString &, const QString &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    NoQuestions prompt;
    DocumentSettings settings;
    settings.RecalcOnRead = false;
    settings.AutoSave = 0;
    ProjectDocument doc(&prompt, settings);
    doc.Open(QString::fromLocal8Bit(argv[1]));
    std::puts(doc.OpenedReadOnly() ? "READONLY" : "OPEN");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    doc.Close();
    return 0;
}
