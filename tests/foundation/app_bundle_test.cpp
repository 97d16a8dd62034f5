/*
 * Checks where AppBundle::resource looks for a relative file, given the executable's folder. A
 * copy beside the executable is preferred over one under the installed prefix's share/kelvaro.
 * When neither exists it still answers the place beside the executable.
 */
#include "foundation/app_bundle.h"
#include "test_support.h"

#include <gtest/gtest.h>

// The build folder holds the files beside the executable; an installed prefix under share/kelvaro.
TEST(AppBundle, FindsFilesBesideTheExecutableOrInTheInstalledPrefix)
{
    const QString table = QStringLiteral("translations/en.strings");
    const struct {
        const char* name;
        bool beside;
        bool installed;
        const char* expected; // relative to the temporary folder
    } cases[] = {
        {"build folder", true, false, "p/bin/translations/en.strings"},
        {"installed", false, true, "p/share/kelvaro/translations/en.strings"},
        {"both: the build folder's", true, true, "p/bin/translations/en.strings"},
        {"neither: the place beside", false, false, "p/bin/translations/en.strings"},
    };
    // Each case gets a fresh TempTree, so a file written for one case cannot be found by the next.
    for (const auto& c : cases) {
        TempTree t;
        t.mkdir(QStringLiteral("p/bin"));
        if (c.beside)
            t.write(QStringLiteral("p/bin/") + table, "\"a\" = \"b\";");
        if (c.installed)
            t.write(QStringLiteral("p/share/kelvaro/") + table, "\"a\" = \"b\";");
        // The executable folder passed is p/bin, so the installed prefix is its parent p.
        EXPECT_EQ(AppBundle::resource(t.path(QStringLiteral("p/bin")), table),
                  t.path(QString::fromUtf8(c.expected)))
            << c.name;
    }
}
