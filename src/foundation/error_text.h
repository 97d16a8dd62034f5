#pragma once

#include <QString>

// Why something failed, in the interface language: our own words for the reasons people meet, the
// system's text for the rest.

// Why a tool could not start (the errno of the start).
QString launchErrorText(int error);

// Why a file could not be written, read, moved or deleted, or a folder made: the errno of the step
// that failed, and the system's own text for it when one came with it (shown when the error is none
// of ours).
QString fileErrorText(int error, const QString& systemText = {});

// The same for a folder other than the one the user acted in (a Trash that refused a move): the
// reason with that folder named, as `folder` gives it.
QString fileErrorTextIn(int error, const QString& folder, const QString& systemText = {});
