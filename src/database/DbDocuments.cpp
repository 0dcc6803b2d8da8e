// The database's text blobs as documents of the rich-text layer.

#include "Tdm.h"

#include "Errors.h"
#include "NativeFormat.h"

LoadStatus Tdm::LoadDbDocument(const QString &iName, RichDocument &document)
{
    return NativeFormat::Load(document, LoadDbTextStream(iName));
}

LoadStatus Tdm::LoadPopisDocument(const QVariant &ID, RichDocument &document)
{
    return NativeFormat::Load(document, LoadPopis(ID));
}

void Tdm::SaveDbDocument(const QString &iName, const RichDocument &document)
{
    const QByteArray bytes = NativeFormat::Save(document);
    const tDataBackup backup = SaveDataSet(LiteTexty);
    try {
        LiteTexty->SetFiltered(false);
        if (LiteTexty->Locate(QStringLiteral("ControlName"), iName)) {
            LiteTexty->Edit();
        } else {
            LiteTexty->Append();
            LiteTexty->SetValue(QStringLiteral("ControlName"), iName);
            LiteTexty->SetValue(QStringLiteral("Name"), iName);
        }
        LiteTexty->SetValue(QStringLiteral("Text"), SaveStreamToBlob(bytes));
        LiteTexty->Post();
    } catch (...) {
        LiteTexty->Cancel();
        RestoreDataSet(backup);
        throw;
    }
    RestoreDataSet(backup);
}
