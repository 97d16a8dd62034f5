#pragma once

#include "clean/junk_kind.h"
#include "platform/trash.h"
#include "platform/xdg_dirs.h"

#include <QString>
#include <QStringList>

#include <array>

// Where one kind of junk lives.
struct JunkRoot {
    enum class State {
        ok,
        unavailable, // this system keeps no such folder
        unsafe,      // not strictly inside home, home itself, inside or above a protected folder, or
                     // holding the data or state folder
    };
    QString path; // absolute; empty when unavailable
    State state = State::unavailable;
    QString overlaps; // for `unsafe`: the other junk root it lies inside or above, if that is why
};

// What a root is on disk at this moment.
struct RootProbe {
    enum class State { ok, missing, link, unreadable };
    State state = State::missing;
    QString linkName; // the component that is a link, for `link`
};

// The junk folders of one home, the folders that must never be touched, and the Trash that
// takes what is cleaned. Home is resolved once (realpath), so every path built on it is free
// of links up to the home folder itself.
struct JunkLayout {
    QString home;
    std::array<JunkRoot, 5> roots; // indexed by JunkKind
    QStringList forbidden;         // absolute, each with a trailing "/"
    Trash trash;

    const JunkRoot& root(JunkKind kind) const { return roots[static_cast<std::size_t>(kind)]; }

    // Library/Caches, Downloads, Library/Logs, .Trash and the iPhone backups, relative to home,
    // with the personal-data folders of that layout.
    static JunkLayout forMacHome(const QString& home);
    // The XDG cache folder, the XDG download folder and the freedesktop.org Trash; no logs, no
    // iPhone backups. Each root is checked against home, the protected folders, the data and state
    // folders (no root may hold them, links resolved) and the other roots: of two roots that lie
    // inside or above one another (links resolved), the Trash is kept over the downloads and the
    // downloads over the caches.
    static JunkLayout forXdg(const XdgDirs& dirs);
    static JunkLayout forThisUser();

    // Walks from home down to the root of `kind` without following links.
    RootProbe probe(JunkKind kind) const;
};
