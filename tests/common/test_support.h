#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// A scratch folder that tests fill with small files and folders.
class TempTree {
public:
    TempTree();
    QString root() const { return dir_.path(); }
    QString path(const QString& rel) const;
    QString write(const QString& rel, const QByteArray& bytes) const;
    QString mkdir(const QString& rel) const;

private:
    QTemporaryDir dir_;
};

// A file under tests/fixtures.
QString fixturePath(const QString& rel);
QByteArray readAll(const QString& path);

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
