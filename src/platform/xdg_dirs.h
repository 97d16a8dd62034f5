#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The user's folders as the XDG base-directory and user-dirs conventions name them.
struct XdgDirs {
    QString home;
    QString cacheHome;      // $XDG_CACHE_HOME, else ~/.cache
    QString dataHome;       // $XDG_DATA_HOME, else ~/.local/share
    QString configHome;     // $XDG_CONFIG_HOME, else ~/.config
    QString stateHome;      // $XDG_STATE_HOME, else ~/.local/state
    QStringList configDirs; // $XDG_CONFIG_DIRS (absolute ones, most important first), else /etc/xdg
    // "DESKTOP", "DOWNLOAD", "DOCUMENTS", "MUSIC", "PICTURES", "VIDEOS", "TEMPLATES",
    // "PUBLICSHARE" → absolute folder; the conventional default where user-dirs.dirs is silent.
    QHash<QString, QString> userDirs;

    // Reads the variables from env and user-dirs.dirs from the config folder.
    static XdgDirs read(const QString& home, const QProcessEnvironment& env);
    static XdgDirs forThisUser();
    // The folders of the given home: this user's (the environment's) when it is this user's home,
    // the conventional defaults below it otherwise.
    static XdgDirs forHome(const QString& home);
};

// The entries of a user-dirs.dirs file: XDG_NAME_DIR="$HOME/…" or an absolute path.
QHash<QString, QString> parseUserDirs(const QByteArray& text, const QString& home);
