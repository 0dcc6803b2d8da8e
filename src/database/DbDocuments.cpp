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
    SaveDbTextStream(iName, NativeFormat::Save(document));
}
