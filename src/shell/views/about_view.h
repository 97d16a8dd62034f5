#pragma once

#include "shell/views/outlined_box.h"

#include <functional>

class QAbstractButton;

// The about window's content: the logo, name and by-line, version, a description, the web-site
// and chat buttons, the privacy statement, the catalogue link and the rights notice.
class AboutView : public FilledBackground {
    Q_OBJECT
public:
    // openShopChat opens the chat with the shop; links open in the default browser through
    // openUrl (QDesktopServices when empty).
    explicit AboutView(const std::function<void()>& openShopChat,
                       std::function<void(const QUrl&)> openUrl = {}, QWidget* parent = nullptr);

    static constexpr int kWidth = 420;
    static constexpr int kHeight = 520;

    QAbstractButton* siteButton() const { return site_; }
    QAbstractButton* chatButton() const { return chat_; }
    QAbstractButton* catalogLink() const { return catalog_; }

private:
    QAbstractButton* site_;
    QAbstractButton* chat_;
    QAbstractButton* catalog_;
};
