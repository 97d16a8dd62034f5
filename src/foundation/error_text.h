#pragma once

#include <QString>

// Why something failed, in the interface language: our own words for the reasons people meet, the
// system's text for the rest.

// Why a tool could not start (the errno of the start).
QString launchErrorText(int error);

// Why a file could not be written or a folder made: the errno of the step that failed, and the
// system's own text for it when one came with it (shown when the error is none of ours).
QString writeErrorText(int error, const QString& systemText = {});
