// The long descriptions of the database as documents of the rich-text layer.

#include "Tdm.h"

#include "NativeFormat.h"

LoadStatus Tdm::LoadPopisDocument(const QVariant &ID, RichDocument &document)
{
    return NativeFormat::Load(document, LoadPopis(ID));
}
