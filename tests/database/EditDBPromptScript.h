#pragma once

// The record editor's questions answered from a script, every question
// recorded, for the editor's tests with and without windows.

#include "RecordEditorCore.h"

#include <QList>
#include <QStringList>

class tScriptedPrompt : public tEditDBPrompt
{
public:
    struct Input
    {
        bool ok = true;
        QStringList values;
    };
    struct Type
    {
        bool ok = true;
        QString text;
        bool uzaver = false;
        quint64 mask = 0;
    };

    // Answers, taken in order; when a list runs out: Cancel, No, cancel.
    QList<tAnswer> yesNoCancel;
    QList<bool> yesNo;
    QList<Input> inputs;
    QList<Type> types;
    QString usesAnswer;
    bool usesOk = false;

    QStringList asked, messages, captions, inputCaptions, opened;
    // Whether the input box's check let each offered value through.
    QList<bool> accepted;

    tAnswer AskYesNoCancel(const QString &text, const QString &caption, tIcon) override
    {
        asked << text;
        captions << caption;
        return yesNoCancel.isEmpty() ? Cancel : yesNoCancel.takeFirst();
    }
    bool AskYesNo(const QString &text, const QString &caption, tIcon) override
    {
        asked << text;
        captions << caption;
        return !yesNo.isEmpty() && yesNo.takeFirst();
    }
    void ShowMessage(const QString &text, const QString &caption, tIcon) override
    {
        messages << text;
        captions << caption;
    }
    // Offers the scripted values one after another until the box's own
    // check accepts one, as a user retyping a refused name.
    bool InputQuery(const QString &caption, const QStringList &, QStringList &values,
                    const std::function<bool(const QStringList &)> &accept) override
    {
        inputCaptions << caption;
        while (!inputs.isEmpty()) {
            const Input in = inputs.takeFirst();
            if (!in.ok)
                return false;
            const bool ok = !accept || accept(in.values);
            accepted << ok;
            if (ok) {
                values = in.values;
                return true;
            }
        }
        return false;
    }
    bool EditType(QString &text, bool &uzaver, quint64 &mask) override
    {
        inputCaptions << QStringLiteral("Typ konstrukce");
        if (types.isEmpty())
            return false;
        const Type t = types.takeFirst();
        if (!t.ok)
            return false;
        text = t.text;
        uzaver = t.uzaver;
        mask = t.mask;
        return true;
    }
    bool ChooseUses(QString &ids, bool) override
    {
        if (usesOk)
            ids = usesAnswer;
        return usesOk;
    }
    void OpenUrl(const QString &url) override { opened << url; }
};
