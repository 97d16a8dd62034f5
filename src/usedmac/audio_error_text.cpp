/*
 * Turns an audio device error into a short message in the interface language for the user; NoError
 * leaves the switch and yields an empty string.
 */
#include "usedmac/audio_error_text.h"

#include "foundation/lang.h"

QString audioErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError:
        break;
    case QAudio::OpenError:
        return L("không mở được thiết bị âm thanh");
    case QAudio::IOError:
        return L("lỗi đọc ghi thiết bị âm thanh");
    case QAudio::UnderrunError:
        return L("thiết bị âm thanh bị ngắt quãng");
    case QAudio::FatalError:
        return L("thiết bị âm thanh gặp lỗi");
    }
    return {};
}
