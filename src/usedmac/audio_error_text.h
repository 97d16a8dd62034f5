#pragma once

#include <QAudio>
#include <QString>

// The reason an audio device failed, in the interface language.
QString audioErrorText(QAudio::Error error);
