// One large-file walk as a whole process, for file_tools.sh: linked with the walk's own sources only
// and run without an application object, so that its time is the walk's and the program's start.
//
//   walk_once TREE    walks TREE as the large-file list does; prints what it found and
//                     "elapsed_ms: X", the walk alone
#include "tools/file_tools.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "walk_once TREE\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const auto [scan, candidates] = FileTools(QFile::decodeName(argv[1])).walk();
    std::printf("%d files, %lld large, %lld candidates\nelapsed_ms: %lld\n", scan.scannedFiles,
                static_cast<long long>(scan.large.size()), static_cast<long long>(candidates.size()),
                static_cast<long long>(clock.elapsed()));
    return 0;
}
