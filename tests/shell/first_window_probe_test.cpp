/*
 * Tests FirstWindowProbe::mappedFiles over a text laid out like a Linux process memory map, one
 * mapping per line with the path last.
 */
#include "shell/first_window_probe.h"

#include <gtest/gtest.h>

TEST(FirstWindowProbe, MappedFilesAreTheLibrariesPlugInsAndFontsOnceEach)
{
    const QString maps = QStringLiteral(
        "55d0c0a00000-55d0c0a4f000 r--p 00000000 fe:01 1234 /work/build/bin/kelvaro\n"
        "7f1c00000000-7f1c00021000 rw-p 00000000 00:00 0 \n"
        "7f1c10000000-7f1c10200000 r--p 00000000 fe:01 2001 /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2\n"
        "7f1c10200000-7f1c10600000 r-xp 00200000 fe:01 2001 /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2\n"
        "7f1c20000000-7f1c20010000 r--p 00000000 fe:01 3001 "
        "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so\n"
        "7f1c30000000-7f1c30100000 r--s 00000000 fe:01 4001 /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf\n"
        "7f1c40000000-7f1c40100000 r--p 00000000 fe:01 5001 /usr/lib/locale/locale-archive\n"
        "7f1c50000000-7f1c50001000 rw-s 00000000 00:01 6001 /memfd:wayland-shm (deleted)\n"
        "7f1c60000000-7f1c60001000 r--p 00000000 fe:01 7001 /usr/lib/x86_64-linux-gnu/libfoo.so.1 (deleted)\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0 [stack]\n"
        "7f1c70000000-7f1c70001000 r--p 00000000 fe:01 8001 /lib/x86_64-linux-gnu/libc.so.6");
    // Kept: the shared libraries, including versioned .so names, the platform plug-in and the
    // font, in first-seen order. A library mapped by two lines appears once. Dropped: the
    // executable, anonymous and stack mappings, the locale archive, and memfd and deleted entries.
    EXPECT_EQ(FirstWindowProbe::mappedFiles(maps),
              (QStringList{QStringLiteral("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2"),
                           QStringLiteral("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so"),
                           QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"),
                           QStringLiteral("/lib/x86_64-linux-gnu/libc.so.6")}));
}
