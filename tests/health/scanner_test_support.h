#pragma once

#include "health/health_scanner.h"
#include "test_support.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <memory>

// Recorded tool outputs, keyed by the tool's first argument (a system-profiler data type, or
// "status" for fdesetup). A tool without a recording does not exist. Every call is noted.
struct FakeTools {
    QHash<QString, QByteArray> outputs;
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();

    FakeTools& record(const char* firstArg, const QByteArray& out)
    {
        outputs.insert(QString::fromLatin1(firstArg), out);
        return *this;
    }
    FakeTools& recordFile(const char* firstArg, const char* fixture)
    {
        return record(firstArg, readAll(fixturePath(QStringLiteral("profiler/") + QLatin1String(fixture))));
    }

    ToolRunner runner() const
    {
        return
            [outputs = outputs, calls = calls](const QString& path, const QStringList& args, double timeout) {
                calls->append(
                    QStringLiteral("%1 %2 %3").arg(QFileInfo(path).fileName(), args.join(u' ')).arg(timeout));
                const auto it = outputs.constFind(args.value(0));
                if (it == outputs.constEnd())
                    return ToolResult{-1, {}, QStringLiteral("No such file or directory")};
                return ToolResult{0, QString::fromUtf8(*it), {}};
            };
    }
};

inline QDateTime scanClock()
{
    return QDateTime(QDate(2025, 3, 1), QTime(9, 30));
}

// A scan of `root` with recorded tools, a fixed S.M.A.R.T. record (the devices asked for are
// noted), a volume of 500 GB with 60 GB free and a fixed clock.
inline ScanSources scanSources(const QString& root, const FakeTools& tools = {}, kv_nvme_smart smart = {},
                               std::shared_ptr<QStringList> devices = std::make_shared<QStringList>())
{
    ScanSources s;
    s.root = root;
    s.run = tools.runner();
    s.smartLog = [smart, devices](const QString& device) {
        devices->append(device);
        return smart;
    };
    s.space = [](const QString&) { return DiskSpace{500'000'000'000, 60'000'000'000}; };
    s.now = scanClock;
    return s;
}

inline QString linuxTree(const char* name)
{
    return fixturePath(QStringLiteral("linux/") + QLatin1String(name));
}
