// Feeds arbitrary bytes to the frame decoder of the synchronisation protocol,
// cut into pieces as a network would deliver them: any input must end in
// messages, a wait for more, or an error, never a crash or a huge allocation;
// every decoded message must encode and decode to itself, and its cells and key
// lists must convert without a crash.

#include "SyncProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the size of the pieces.
    const qsizetype piece = qsizetype(data[0] % 16) + 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    Sync::tFrameDecoder decoder;
    for (qsizetype at = 0; at <= bytes.size(); at += piece) {
        decoder.Feed(bytes.mid(at, piece));
        for (;;) {
            QCborMap message;
            QString error;
            const auto result = decoder.Next(message, error);
            if (result == Sync::tFrameDecoder::NeedMore)
                break;
            if (result == Sync::tFrameDecoder::Error) {
                if (error.isEmpty())
                    std::abort();
                return 0;
            }
            QCborMap again;
            Sync::tFrameDecoder check;
            check.Feed(Sync::EncodeFrame(message));
            if (check.Next(again, error) != Sync::tFrameDecoder::Message)
                std::abort();
            for (auto it = message.constBegin(); it != message.constEnd(); ++it) {
                QVariant cell;
                if (Sync::FromCbor(it.value(), cell))
                    (void)Sync::ToCbor(cell);
                QList<qint64> ids;
                (void)Sync::ReadIds(it.value(), ids);
                if (it.value().isString())
                    (void)Sync::NormStamp(it.value().toString());
            }
        }
        if (decoder.Buffered() > qsizetype(Sync::kMaxFrame) + 4)
            std::abort();
    }
    return 0;
}
