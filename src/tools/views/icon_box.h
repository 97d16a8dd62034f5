#pragma once

#include <QIcon>
#include <QWidget>

// An icon drawn at a fixed square size, scaled to fit.
class IconBox : public QWidget {
    Q_OBJECT
public:
    explicit IconBox(int side, QWidget* parent = nullptr);
    void setIcon(const QIcon& icon);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QIcon icon_;
};
